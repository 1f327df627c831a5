#pragma once

#include "Screen.h"
#include "visuals/MenuItem.h"

#include <QColor>
#include <QList>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>

// The app's main navigation: a panel that slides in from the left over its owner screen, with the
// settings, the account entries, the unread company news and the followed companies. Entries raise their
// screen events on the owner, so the owner's event map governs them. The item's `state` is
// MenuConstants::STATE_CLOSED or STATE_OPEN; it changes when an animation starts. While closed, the view
// draws the panel from one cached image (`flattened`).
class LeftMenu : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The screen whose events the entries raise.
    Q_PROPERTY(Screen* owner READ owner WRITE setOwner NOTIFY ownerChanged)
    // The width of screen left uncovered beside the open panel; 50 × s unless set.
    Q_PROPERTY(double rightGap READ rightGap WRITE setRightGap NOTIFY rightGapChanged)
    Q_PROPERTY(int stageWidth READ stageWidth CONSTANT)
    Q_PROPERTY(int stageHeight READ stageHeight CONSTANT)
    Q_PROPERTY(double panelWidth READ panelWidth NOTIFY rightGapChanged)
    // s, the display scale.
    Q_PROPERTY(double unit READ unit CONSTANT)
    // As the frame's header: 60 × s, plus the status bar the app runs under (iOS), whose content sits below it.
    Q_PROPERTY(int headerHeight READ headerHeight CONSTANT)
    Q_PROPERTY(int headerOffset READ headerOffset CONSTANT)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor CONSTANT)
    Q_PROPERTY(QColor hiderColor READ hiderColor CONSTANT)
    // The column of entries, each a map: textureName, title, message, header, width.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    // The strip beside the open panel: shown when the opening ends, hidden as closing starts.
    Q_PROPERTY(bool hiderVisible READ hiderVisible NOTIFY hiderVisibleChanged)
    Q_PROPERTY(bool flattened READ flattened NOTIFY flattenedChanged)

public:
    static constexpr int kOpenMs = 400;
    static constexpr int kCloseMs = 200;

    explicit LeftMenu(QQuickItem* parent = nullptr);
    ~LeftMenu() override;

    Screen* owner() const { return m_owner; }
    void setOwner(Screen* owner);
    double rightGap() const { return m_rightGap; }
    void setRightGap(double rightGap);
    int stageWidth() const;
    int stageHeight() const;
    double panelWidth() const { return stageWidth() - m_rightGap; }
    double unit() const;
    int headerHeight() const;
    int headerOffset() const;
    QColor backgroundColor() const;
    QColor hiderColor() const;
    QVariantList entries() const;
    const QList<MenuItem>& items() const { return m_items; }
    QString versionText() const;
    bool hiderVisible() const { return m_hiderVisible; }
    bool flattened() const { return m_flattened; }

    Q_INVOKABLE void open();
    Q_INVOKABLE void close();
    Q_INVOKABLE void toggle();
    // The view's tap on entry `index`.
    Q_INVOKABLE void entryTapped(int index);

    // Builds the column of entries for the current session, news and followed companies.
    void setMenuButtons();
    // Caches the panel's drawing as one image.
    void flattenMenu();

signals:
    void ownerChanged();
    void rightGapChanged();
    void entriesChanged();
    void hiderVisibleChanged();
    void flattenedChanged();

protected:
    void componentComplete() override;

private:
    void addEntry(const QString& textureName, const QString& title, const QString& message,
                  MenuItem::Callback callback, bool header);
    void addAccountEntries();
    void addNewsEntries();
    void addFollowedEntries();
    MenuItem::Callback raising(const QString& screen);
    MenuItem::Callback openingDetail();
    void raise(const QString& screen);
    void logOutFromMenu();
    void animateTo(double x, double opacity, int duration);
    void setHiderVisible(bool visible);
    void setFlattened(bool flattened);
    void animationFinished();

    QPointer<Screen> m_owner;
    double m_rightGap;
    QList<MenuItem> m_items;
    bool m_hiderVisible = false;
    bool m_flattened = false;
    QParallelAnimationGroup m_animation;
};
