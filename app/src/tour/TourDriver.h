#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QPointer>
#include <QString>
#include <functional>

class QQuickWindow;
class QQuickItem;
class Main;

// Drives the running app through its main flows and writes one screenshot per step (NN-name.png) and a
// tour.txt naming each step and the screen shown. A step that does not reach the screen it expects ends
// the tour with a non-zero exit code. TourFlows holds the tour's steps; the end-to-end tests drive the app
// with the same driver.
class TourDriver : public QObject {
    Q_OBJECT

public:
    struct Step {
        QString name;
        QString expectedScreen;
        std::function<void(TourDriver&)> action; // may be empty: just look
        int settleMs = 900;                      // time for transitions and loads to finish drawing
    };

    TourDriver(QQuickWindow* window, QString outputDir, QObject* parent = nullptr);

    void setSteps(QList<Step> steps) { m_steps = std::move(steps); }
    void start();
    // Ends the tour at the running step, with `why` in the log and a non-zero exit code.
    void fail(const QString& why);

    // Helpers for the steps.
    Main* main() const;
    // The shown screen.
    QQuickItem* screen() const;
    QQuickItem* find(const QString& objectName) const;
    // The screen a company's detail shows on: its own, or the home screen's pane on a tablet.
    static QString detailScreen();
    // The logged-in owner's company with premium running and the lowest id; 0 without one.
    static int ownPremiumCompany();
    // Runs a script in the map page (as a tap on it would act).
    void runOnMapPage(const QString& script);
    // Taps the middle of the item (or a point in its own coordinates).
    void tap(QQuickItem* item);
    void tap(QQuickItem* item, QPointF point);
    void scrollIntoView(QQuickItem* item, QPointF point);
    // Drags a finger across the item from `from` by `delta` (its own coordinates); with `hold` the finger
    // stays down until release(), so a step can look at the screen mid-gesture.
    void drag(QQuickItem* item, QPointF from, QPointF delta, bool hold = false);
    // Moves the held finger on by `delta` (stage pixels) and keeps it down.
    void moveHeld(QPointF delta);
    void release();
    void pressBackKey();
    // Types `text` into the item with the keyboard focus, a key press and release per letter.
    void typeText(const QString& text);
    // Taps the first company of the home list whose detail has what the detail steps look at (an offer
    // picture, its text and a description), scrolling the list to it first; the first row if none has.
    void tapCompanyWithOffer(QQuickItem* list);

    // Answers the open photo library dialog with `file`, as the owner choosing it would; false when no
    // dialog is open.
    bool choosePhoto(const QString& file);
    // Writes a photo-like JPEG of `size` (sky, sun, hills) to `path`: the picture the owner picks.
    static bool writeTestPhoto(const QString& path, QSize size);

signals:
    void finished(int exitCode);

private:
    void runStep();
    void awaitScreen();
    void capture();
    void writeLog(const QString& line);
    // Input as the window system delivers it, in scene coordinates, with the left button; its time is
    // `afterMs` after the event before.
    void sendMouse(QEvent::Type type, QPointF scenePoint, Qt::MouseButtons buttons, int afterMs);

    QPointer<QQuickWindow> m_window;
    QDir m_dir;
    QList<Step> m_steps;
    int m_index = -1;
    QElapsedTimer m_waiting;
    quint64 m_timestamp = 0; // of the last input event, in ms
    QPointer<QQuickItem> m_heldItem;
    QPointF m_heldPoint; // in the held item's coordinates
    bool m_holding = false;
    QString m_log;
};
