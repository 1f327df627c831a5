/*
 * Plays a list of steps against the live window: a step's action sends synthetic input or sets
 * state, then its expected screen is awaited and a picture is saved. Control runs from start()
 * through runStep(), awaitScreen() and capture(), which calls runStep() again for the next step;
 * timers in between let the app load and draw. Failures go through fail(), which logs the reason
 * and emits finished(1), while running out of steps emits finished(0). setSteps() has to come
 * before start(), because an empty list finishes at once with success.
 */
#include "tour/TourDriver.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/types/Company.h"
#include "platform/QtPhotoSource.h"
#include "screen/browsing/DetailScreen.h"

#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QEventLoop>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>

Q_LOGGING_CATEGORY(lcTour, "velmora.tour")

namespace {

// Counted from the end of the step's action, and checked only while another screen is shown, so
// settling time is not part of it.
constexpr int kStepTimeoutMs = 30000;
constexpr int kPollMs = 100;
// Between two moves of a dragging finger.
constexpr int kMoveMs = 20;

// Depth-first search of the visual tree in which the first visible match wins. A hidden item with
// the same name is passed over, so names may repeat on screens that are not shown.
QQuickItem* findIn(QQuickItem* root, const QString& objectName)
{
    if (!root)
        return nullptr;
    if (root->objectName() == objectName && root->isVisible())
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findIn(child, objectName))
            return found;
    }
    return nullptr;
}

// Lets the app run for `ms` as a finger would take between two moves.
void wait(int ms)
{
    // A nested event loop keeps timers and animations running, so items can be destroyed before
    // this returns. Callers have to check their item pointers again afterwards.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TourDriver::TourDriver(QQuickWindow* window, QString outputDir, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_dir(std::move(outputDir))
{
}

void TourDriver::sendMouse(QEvent::Type type, QPointF scenePoint, Qt::MouseButtons buttons, int afterMs)
{
    if (!m_window)
        return;
    // Qt reports the button that changed separately from those held down: a move changes none, so
    // the held one appears only in buttons.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, scenePoint, scenePoint, m_window->mapToGlobal(scenePoint), button, buttons,
                      Qt::NoModifier);
    // Flicks take their speed from the events' times: a steady finger, however busy the machine is.
    m_timestamp += afterMs;
    event.setTimestamp(m_timestamp);
    QCoreApplication::sendEvent(m_window, &event);
}

Main* TourDriver::main() const
{
    return m_window ? m_window->findChild<Main*>() : nullptr;
}

QQuickItem* TourDriver::screen() const
{
    Main* navigator = main();
    return navigator ? navigator->currentScreenItem() : nullptr;
}

QQuickItem* TourDriver::find(const QString& objectName) const
{
    return m_window ? findIn(m_window->contentItem(), objectName) : nullptr;
}

bool TourDriver::choosePhoto(const QString& file)
{
    // The dialog is looked up by its object name among the QObject children, since a dialog is not
    // a visual item that findIn() could reach.
    QObject* dialog = m_window ? m_window->contentItem()->findChild<QObject*>(QtPhotoSource::DIALOG_NAME) : nullptr;
    if (!dialog)
        return false;
    // The file as the dialog's choice, then its acceptance as the owner's tap on "Open" reports it.
    const QUrl chosen = QUrl::fromLocalFile(file);
    dialog->setProperty("selectedFile", chosen);
    // Reading the value back detects a dialog that did not take the file, before its acceptance is
    // reported.
    if (dialog->property("selectedFile").toUrl() != chosen)
        return false;
    return QMetaObject::invokeMethod(dialog, "accepted");
}

bool TourDriver::writeTestPhoto(const QString& path, QSize size)
{
    QImage photo(size, QImage::Format_RGB32);
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::Antialiasing);
    // Shapes are placed as fractions of the width and height, so portrait and landscape sizes both
    // show the whole scene.
    const double w = size.width();
    const double h = size.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x2f, 0x80, 0xc8));
    sky.setColorAt(0.6, QColor(0xf6, 0xc8, 0x8a));
    // A new QImage holds undefined pixels; this fill covers all of them.
    painter.fillRect(photo.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xe0, 0x6a));
    painter.drawEllipse(QPointF(w * 0.7, h * 0.35), std::min(w, h) * 0.12, std::min(w, h) * 0.12);
    const QColor hills[] = {QColor(0x4c, 0x8c, 0x4a), QColor(0x2e, 0x66, 0x34)};
    for (int i = 0; i < 2; ++i) {
        QPainterPath hill;
        hill.moveTo(0, h);
        hill.lineTo(0, h * (0.62 + 0.1 * i));
        // The second hill starts lower and is painted over the first: its left edge is at 0.72 of
        // the height against 0.62.
        hill.cubicTo(w * 0.3, h * (0.5 + 0.1 * i), w * 0.6, h * (0.8 - 0.05 * i), w, h * (0.6 + 0.12 * i));
        hill.lineTo(w, h);
        painter.setBrush(hills[i]);
        painter.drawPath(hill);
    }
    // The painter has to let go of the image before it is saved.
    painter.end();
    return photo.save(path, "JPEG", 92);
}

void TourDriver::tap(QQuickItem* item)
{
    if (item)
        tap(item, QPointF(item->width() / 2, item->height() / 2));
    else
        fail(QStringLiteral("nothing to tap"));
}

void TourDriver::tap(QQuickItem* item, QPointF point)
{
    if (!item) {
        fail(QStringLiteral("nothing to tap"));
        return;
    }
    // Scrolling comes before the mapping to the scene, because it moves the item and an earlier
    // position would miss it.
    scrollIntoView(item, point);
    const QPointF at = item->mapToScene(point);
    sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, 1);
    sendMouse(QEvent::MouseButtonRelease, at, Qt::NoButton, 1);
}

// As a user scrolls a form's or an editor's page to a control under its fold (a small phone, larger text)
// before tapping it. Lists are left as they stand: their steps pick rows that show.
void TourDriver::scrollIntoView(QQuickItem* item, QPointF point)
{
    QQuickItem* page = item->parentItem();
    while (page && page->objectName() != QLatin1String("editorScroller"))
        page = page->parentItem();
    if (!page)
        return;
    // Measured in the page's visible area, not its content, so it can be compared with the page's
    // height directly.
    const double y = item->mapToItem(page, point).y();
    const double margin = item->height();
    const double contentY = page->property("contentY").toDouble();
    const double highest = std::max(0.0, page->property("contentHeight").toDouble() - page->height());
    // A point within one item height of an edge is brought to the middle, as far as the content
    // allows. With a page of 600, content of 1000, an item of 50 and contentY 0, a point at 580
    // gives 280 and lands at 300; one at 820 would need 520 and stops at 400.
    if (y > page->height() - margin)
        page->setProperty("contentY", std::min(highest, contentY + y - page->height() / 2));
    else if (y < margin)
        page->setProperty("contentY", std::max(0.0, contentY + y - page->height() / 2));
}

void TourDriver::drag(QQuickItem* item, QPointF from, QPointF delta, bool hold)
{
    if (!item) {
        fail(QStringLiteral("nothing to drag"));
        return;
    }
    sendMouse(QEvent::MouseButtonPress, item->mapToScene(from), Qt::LeftButton, 1);
    m_heldItem = item;
    m_heldPoint = from;
    m_holding = true;
    moveHeld(delta);
    if (!hold)
        release();
}

void TourDriver::moveHeld(QPointF delta)
{
    // Without a held finger this does nothing, so drag() sets the held state before calling it.
    if (!m_holding || !m_heldItem)
        return;
    constexpr int kMoves = 16;
    const QPointF from = m_heldPoint;
    // Sixteen moves of 20 ms make a drag of about 320 ms; a delta of 160 advances 10 per move, and
    // the last move lands exactly on the full delta.
    for (int i = 1; i <= kMoves; ++i) {
        wait(kMoveMs);
        // The item may have been destroyed during the wait; the finger then stays down until
        // release().
        if (!m_heldItem)
            return;
        sendMouse(QEvent::MouseMove, m_heldItem->mapToScene(from + delta * (double(i) / kMoves)), Qt::LeftButton,
                  kMoveMs);
    }
    m_heldPoint = from + delta;
}

void TourDriver::release()
{
    if (!m_holding)
        return;
    // Cleared before the wait, so a second release() arriving from the nested event loop sends
    // nothing.
    m_holding = false;
    // If the item is gone, the release is sent at the scene's origin, so that the press still gets
    // its end.
    const QPointF at = m_heldItem ? m_heldItem->mapToScene(m_heldPoint) : QPointF();
    wait(kMoveMs);
    sendMouse(QEvent::MouseButtonRelease, at, Qt::NoButton, kMoveMs);
}

void TourDriver::typeText(const QString& text)
{
    if (!m_window)
        return;
    for (const QChar letter : text) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // The letter travels as the event's text with no real key code, so text inputs accept
            // it while handlers looking for a particular key do not react.
            QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, QString(letter));
            QCoreApplication::sendEvent(m_window, &event);
        }
    }
}

void TourDriver::pressBackKey()
{
    if (!m_window)
        return;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &event);
    }
}

void TourDriver::tapCompanyWithOffer(QQuickItem* list)
{
    if (!list) {
        fail(QStringLiteral("no company list"));
        return;
    }
    const QVariantList rows = list->property("model").toList();
    // Stays at the first row when no company qualifies.
    int chosen = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const int id = rows[i].toMap().value(QStringLiteral("id")).toInt();
        const Company* company = CompanyDataContainer::defaultInstance().getCompany(id);
        if (company && DetailScreen::showsOfferPicture(company->offerUrl()) && !company->offerText().isEmpty()
            && !company->info().isEmpty()) {
            chosen = i;
            break;
        }
    }
    // A list view creates items only around its visible part, so the row has to be scrolled in
    // before itemAtIndex can return it. An empty list also ends in the failure below, as row 0.
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, chosen), Q_ARG(int, 1 /* Center */));
    QQuickItem* row = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, chosen));
    if (!row) {
        fail(QStringLiteral("row %1 is not laid out").arg(chosen));
        return;
    }
    tap(row);
}

QString TourDriver::detailScreen()
{
    return AppState::twoPane() ? Main::HOME_SCREEN : Main::DETAIL_SCREEN;
}

int TourDriver::ownPremiumCompany()
{
    QList<int> ids = AppState::getUserCompanyIDs();
    // Sorting the local copy makes the first match the lowest id, whatever order the ids came in.
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
        const Company* company = CompanyDataContainer::defaultInstance().find(id);
        if (company && company->premiumActive())
            return id;
    }
    return 0;
}

void TourDriver::runOnMapPage(const QString& script)
{
    QObject* view = AppState::mapView();
    // Success means that the call was delivered; an error inside the script does not fail the step
    // here.
    if (!view || !QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, script)))
        fail(QStringLiteral("no map page to run a script on"));
}
void TourDriver::start()
{
    // Creates the output folder itself with any missing parents, and also succeeds if it already
    // exists.
    if (!m_dir.mkpath(QStringLiteral("."))) {
        fail(QStringLiteral("cannot create ") + m_dir.path());
        return;
    }
    runStep();
}

void TourDriver::runStep()
{
    // The index starts at -1, so the first call runs step 0.
    ++m_index;
    if (m_index >= m_steps.size()) {
        qCInfo(lcTour) << "tour done:" << m_steps.size() << "steps in" << m_dir.path();
        emit finished(0);
        return;
    }
    const Step& step = m_steps[m_index];
    qCInfo(lcTour) << "step" << m_index + 1 << step.name;
    if (step.action)
        step.action(*this);
    // Started after the action, so the time a drag spends in its waits is not counted.
    m_waiting.start();
    awaitScreen();
}

void TourDriver::awaitScreen()
{
    const Step& step = m_steps[m_index];
    Main* navigator = main();
    // Checked right after the action, so a step that expects the screen already shown passes
    // immediately, and its settleMs alone has to cover what the action changes.
    if (navigator && navigator->currentScreen() == step.expectedScreen) {
        // Without settling, the picture is taken in this same event: a screen that lasts only until the
        // start-up loads answer (the waiting screen of a fast start) may be gone after one more.
        if (step.settleMs == 0)
            capture();
        else
            QTimer::singleShot(step.settleMs, this, &TourDriver::capture);
        return;
    }
    if (m_waiting.elapsed() > kStepTimeoutMs) {
        fail(QStringLiteral("expected %1, shown %2")
                 .arg(step.expectedScreen,
                      navigator ? navigator->currentScreen() : QStringLiteral("nothing")));
        return;
    }
    QTimer::singleShot(kPollMs, this, &TourDriver::awaitScreen);
}

void TourDriver::capture()
{
    const Step& step = m_steps[m_index];
    Main* navigator = main();
    // The screen may have moved on while the step settled.
    if (!navigator || navigator->currentScreen() != step.expectedScreen) {
        fail(QStringLiteral("left %1 while settling").arg(step.expectedScreen));
        return;
    }
    QString slug = step.name;
    slug.replace(QLatin1Char(' '), QLatin1Char('-'));
    // The third step, named "home again", becomes 03-home-again.png; the number keeps pictures
    // apart when step names repeat.
    const QString file = QStringLiteral("%1-%2.png").arg(m_index + 1, 2, 10, QLatin1Char('0')).arg(slug);
    if (!m_window->grabWindow().save(m_dir.filePath(file))) {
        fail(QStringLiteral("cannot write ") + file);
        return;
    }
    writeLog(QStringLiteral("%1\t%2\t%3").arg(step.name, step.expectedScreen, file));
    runStep();
}

void TourDriver::fail(const QString& why)
{
    // fail() can be called before the first step, when start() cannot create the folder; the name
    // is then empty and the logged number 00.
    const QString name = m_index >= 0 && m_index < m_steps.size() ? m_steps[m_index].name : QString();
    qCCritical(lcTour) << "tour failed at step" << m_index + 1 << name << ":" << why;
    writeLog(QStringLiteral("%1\tFAILED: %2").arg(name, why));
    emit finished(1);
}

// One line a step: number, name, screen id and picture (or the failure).
void TourDriver::writeLog(const QString& line)
{
    m_log += QStringLiteral("%1\t").arg(m_index + 1, 2, 10, QLatin1Char('0')) + line + QLatin1Char('\n');
    QFile out(m_dir.filePath(QStringLiteral("tour.txt")));
    // The whole log is written anew for each line, so the file is complete up to the latest step
    // even if the app ends early.
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(m_log.toUtf8());
}
