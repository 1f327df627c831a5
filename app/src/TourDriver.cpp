/*
 * Walks the running app through a list of steps, feeding it mouse and key events, and saves one
 * picture of the window per step. Each step has a name, an optional action, the screen expected
 * afterwards and a settling time. runStep performs the action, awaitScreen polls until the
 * expected screen is current, capture saves the picture and calls runStep for the next one; a
 * problem ends in fail, which reports exit code 1. The flow functions only build step lists, and
 * their order matters, because each step starts from the state the one before left behind. Timers
 * within an action run while the driver is already waiting or settling, so their delays and the
 * settling times have to fit together.
 */
#include "TourDriver.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/service/ServiceHosts.h"
#include "data/types/Company.h"
#include "platform/QtPhotoSource.h"
#include "screen/DetailScreen.h"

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
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>

Q_LOGGING_CATEGORY(lcTour, "velmora.tour")

namespace {

// The longest wait for a step's expected screen. At one look every 100 ms this allows about 300
// looks; the settling time comes on top.
constexpr int kStepTimeoutMs = 30000;
constexpr int kPollMs = 100;
// Between two moves of a dragging finger.
constexpr int kMoveMs = 20;

// Searches depth first and returns the first visible match, so with a repeated name the earliest
// in the item tree wins. Visibility in Qt Quick includes the parents', which keeps items on hidden
// pages from matching.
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
    // A nested event loop: timers, animations and deletions all happen during the wait, so callers
    // have to test item pointers again afterwards.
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

// Delivers one mouse event straight to the window. `buttons` is what is held after the event: the
// left button for a press or move, none for a release. `afterMs` is how far the event's own clock
// moves on, independent of real time.
void TourDriver::sendMouse(QEvent::Type type, QPointF scenePoint, Qt::MouseButtons buttons, int afterMs)
{
    if (!m_window)
        return;
    // Qt expects the button that caused the event here; a move is caused by none.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, scenePoint, scenePoint, m_window->mapToGlobal(scenePoint), button, buttons,
                      Qt::NoModifier);
    // Flicks take their speed from the events' times: a steady finger, however busy the machine is.
    m_timestamp += afterMs;
    event.setTimestamp(m_timestamp);
    QCoreApplication::sendEvent(m_window, &event);
}

// Looked up anew on each call, since the root object may not exist yet or the window may be gone;
// both give nullptr.
Main* TourDriver::main() const
{
    return m_window ? m_window->findChild<Main*>() : nullptr;
}

// Null as well between screens or when the shown item is no Screen.
QQuickItem* TourDriver::screen() const
{
    Main* navigator = main();
    return navigator ? navigator->currentScreenItem() : nullptr;
}

// Null when nothing visible has the name. Passing that result on to tap or drag fails the step, so
// the actions need no check of their own.
QQuickItem* TourDriver::find(const QString& objectName) const
{
    return m_window ? findIn(m_window->contentItem(), objectName) : nullptr;
}

// Plays the system's photo dialog without opening a native window: the dialog object is found by
// name, given the file and made to emit its acceptance. Returns false if any of this is not
// possible.
bool TourDriver::choosePhoto(const QString& file)
{
    QObject* dialog = m_window ? m_window->contentItem()->findChild<QObject*>(QtPhotoSource::DIALOG_NAME) : nullptr;
    if (!dialog)
        return false;
    // The file as the dialog's choice, then its acceptance as the owner's tap on "Open" reports it.
    const QUrl chosen = QUrl::fromLocalFile(file);
    dialog->setProperty("selectedFile", chosen);
    // Read back, because setting a property does not show whether the dialog took the value.
    if (dialog->property("selectedFile").toUrl() != chosen)
        return false;
    return QMetaObject::invokeMethod(dialog, "accepted");
}

// Paints a landscape with all positions relative to the size, so portrait and landscape photos
// both get a recognisable picture in which a crop can be seen. Returns false if the file could not
// be written.
bool TourDriver::writeTestPhoto(const QString& path, QSize size)
{
    QImage photo(size, QImage::Format_RGB32);
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x2f, 0x80, 0xc8));
    sky.setColorAt(0.6, QColor(0xf6, 0xc8, 0x8a));
    painter.fillRect(photo.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xe0, 0x6a));
    // The radius follows the shorter side, which keeps the sun round and inside: at 1500 x 2000 it
    // is 180 pixels around (1050, 700).
    painter.drawEllipse(QPointF(w * 0.7, h * 0.35), std::min(w, h) * 0.12, std::min(w, h) * 0.12);
    const QColor hills[] = {QColor(0x4c, 0x8c, 0x4a), QColor(0x2e, 0x66, 0x34)};
    // The back hill is painted first and the darker front one over it. At a height of 2000 their
    // left edges start at 1240 and 1440.
    for (int i = 0; i < 2; ++i) {
        QPainterPath hill;
        hill.moveTo(0, h);
        hill.lineTo(0, h * (0.62 + 0.1 * i));
        hill.cubicTo(w * 0.3, h * (0.5 + 0.1 * i), w * 0.6, h * (0.8 - 0.05 * i), w, h * (0.6 + 0.12 * i));
        hill.lineTo(w, h);
        painter.setBrush(hills[i]);
        painter.drawPath(hill);
    }
    // Ends the painting before the image is encoded.
    painter.end();
    return photo.save(path, "JPEG", 92);
}

// Taps the middle of the item.
void TourDriver::tap(QQuickItem* item)
{
    if (item)
        tap(item, QPointF(item->width() / 2, item->height() / 2));
    else
        fail(QStringLiteral("nothing to tap"));
}

// Presses and releases at a point given in the item's own coordinates.
void TourDriver::tap(QQuickItem* item, QPointF point)
{
    if (!item) {
        fail(QStringLiteral("nothing to tap"));
        return;
    }
    // Has to come before the mapping below, since scrolling changes where the point lies in the
    // window.
    scrollIntoView(item, point);
    const QPointF at = item->mapToScene(point);
    // Both events hit the same spot one millisecond apart on the event clock, which makes them a
    // click and not a drag or a long press.
    sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, 1);
    sendMouse(QEvent::MouseButtonRelease, at, Qt::NoButton, 1);
}

// As a user scrolls a form's or an editor's page to a control under its fold (a small phone, larger text)
// before tapping it. Lists are left as they stand: their steps pick rows that show.
void TourDriver::scrollIntoView(QQuickItem* item, QPointF point)
{
    // Looks upwards for the enclosing editor page; an item outside of one is tapped where it is.
    QQuickItem* page = item->parentItem();
    while (page && page->objectName() != QLatin1String("editorScroller"))
        page = page->parentItem();
    if (!page)
        return;
    // Measured against the page's visible area, not its content. Example: a page 600 high with
    // 1000 of content at position 0, and a control 40 high at y 580. Since 580 is more than 560,
    // the page moves to min(400, 0 + 580 - 300) = 280, and the control ends up in the middle at
    // 300.
    const double y = item->mapToItem(page, point).y();
    const double margin = item->height();
    const double contentY = page->property("contentY").toDouble();
    // The furthest scroll position; 0 when the content is shorter than the page.
    const double highest = std::max(0.0, page->property("contentHeight").toDouble() - page->height());
    if (y > page->height() - margin)
        page->setProperty("contentY", std::min(highest, contentY + y - page->height() / 2));
    else if (y < margin)
        page->setProperty("contentY", std::max(0.0, contentY + y - page->height() / 2));
}

// Presses at `from` and moves by `delta`. With `hold` the finger stays down after the return, so
// that one step can show the pull and a later one continue it with moveHeld and release.
void TourDriver::drag(QQuickItem* item, QPointF from, QPointF delta, bool hold)
{
    if (!item) {
        fail(QStringLiteral("nothing to drag"));
        return;
    }
    sendMouse(QEvent::MouseButtonPress, item->mapToScene(from), Qt::LeftButton, 1);
    // The grip is kept in the item's coordinates, which the later moves and the release start
    // from.
    m_heldItem = item;
    m_heldPoint = from;
    m_holding = true;
    moveHeld(delta);
    if (!hold)
        release();
}

// Moves the held finger in 16 equal parts, each 20 ms after the last; a delta of 160 pixels
// becomes steps of 10. A single jump would give the app no gradual pull to follow. Does nothing
// when no finger is down.
void TourDriver::moveHeld(QPointF delta)
{
    if (!m_holding || !m_heldItem)
        return;
    constexpr int kMoves = 16;
    const QPointF from = m_heldPoint;
    for (int i = 1; i <= kMoves; ++i) {
        wait(kMoveMs);
        // The wait ran the event loop, so the held item is tested again before its coordinates are
        // used.
        if (!m_heldItem)
            return;
        sendMouse(QEvent::MouseMove, m_heldItem->mapToScene(from + delta * (double(i) / kMoves)), Qt::LeftButton,
                  kMoveMs);
    }
    // The next moveHeld goes on from here, so the deltas of several calls add up.
    m_heldPoint = from + delta;
}

void TourDriver::release()
{
    if (!m_holding)
        return;
    // Cleared before the wait, so a second release arriving meanwhile sends nothing.
    m_holding = false;
    // If the item has gone, the release still goes out, at the window's corner, so the window does
    // not keep a pressed button.
    const QPointF at = m_heldItem ? m_heldItem->mapToScene(m_heldPoint) : QPointF();
    wait(kMoveMs);
    sendMouse(QEvent::MouseButtonRelease, at, Qt::NoButton, kMoveMs);
}

// Sends a press and a release for each letter. The letter travels as the event's text with an
// unknown key code, so accented letters need no key of their own. The window passes the events to
// its focused item, so a field has to be focused first.
void TourDriver::typeText(const QString& text)
{
    if (!m_window)
        return;
    for (const QChar letter : text) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, QString(letter));
            QCoreApplication::sendEvent(m_window, &event);
        }
    }
}

// Escape, because Screen treats it as the device's back key and takes it before the focused
// control does.
void TourDriver::pressBackKey()
{
    if (!m_window)
        return;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &event);
    }
}

// Taps the first company in the list that has an offer picture, an offer text and an info text, so
// the following pictures have all three to show. If no row has them, the first row is taken.
void TourDriver::tapCompanyWithOffer(QQuickItem* list)
{
    if (!list) {
        fail(QStringLiteral("no company list"));
        return;
    }
    const QVariantList rows = list->property("model").toList();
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
    // A list view keeps items only for rows near its visible part, so the row has to be scrolled
    // in before itemAtIndex can return it. An empty list fails below, at row 0.
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, chosen), Q_ARG(int, 1 /* Center */));
    QQuickItem* row = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, chosen));
    if (!row) {
        fail(QStringLiteral("row %1 is not laid out").arg(chosen));
        return;
    }
    tap(row);
}

// The steps of a first start. They count on the tutorial being open, so on an installation that
// has already dismissed it there is no close button to tap.
QList<TourDriver::Step> TourDriver::startFlows()
{
    return {
        // The waiting screen lasts only as long as the start-up loads: take it at once.
        {QStringLiteral("waiting screen"), Main::WAITING_SCREEN, nullptr, 0},
        // A fresh installation: the tutorial covers the first home screen.
        {QStringLiteral("tutorial's first page"), Main::HOME_SCREEN, nullptr, 2500},
        {QStringLiteral("home list"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("tutorialClose"))); }, 1500},
    };
}

// The visitor's round: list, detail, pulls, map, lost service, menu, search and account. The list
// getter is copied into the actions because they run long after this function has returned.
QList<TourDriver::Step> TourDriver::mainFlows()
{
    auto list = [](TourDriver& t) { return t.find(QStringLiteral("companyList")); };
    // A tablet shows a company beside the list, on the home screen.
    const QString detail = detailScreen();
    QList<Step> steps = startFlows();
    steps += {
        {QStringLiteral("home scrolled"), Main::HOME_SCREEN,
         [list](TourDriver& t) {
             // From 80 % of the list's height up to 30 %, which scrolls by about half a page.
             QQuickItem* l = list(t);
             t.drag(l, QPointF(l->width() / 2, l->height() * 0.8), QPointF(0, -l->height() * 0.5));
         }},
        // A company with an offer picture, so the full-screen step has something to open on every device.
        {QStringLiteral("company opened"), detail,
         [list](TourDriver& t) { t.tapCompanyWithOffer(list(t)); }, 2500},
        {QStringLiteral("detail scrolled to map and news"), detail,
         [](TourDriver& t) {
             QQuickItem* column = t.find(QStringLiteral("detailColumn"));
             QQuickItem* map = t.find(QStringLiteral("map"));
             // The map's place within the content is the scroll position that brings it to the
             // top. On a screen without a column or a map the step just takes its picture.
             if (column && map)
                 column->setProperty(
                     "contentY",
                     map->mapToItem(column->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y());
         },
         1200},
        {QStringLiteral("full-screen offer picture"), detail,
         [](TourDriver& t) {
             // Back to the top first, as the step before left the page at the map and the plus
             // button has to be in view.
             if (QQuickItem* column = t.find(QStringLiteral("detailColumn")))
                 column->setProperty("contentY", 0);
             t.tap(t.find(QStringLiteral("offerPlus")));
         },
         1500},
        {QStringLiteral("full-screen picture closed"), detail,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("fullScreenImage"))); }, 800},
        {QStringLiteral("home restored"), Main::HOME_SCREEN, [](TourDriver& t) { t.pressBackKey(); }, 1500},
        // A pull shows its bar growing; past 100 × s (150 × s at the end) the list reloads or grows.
        {QStringLiteral("pull to reload"), Main::HOME_SCREEN,
         [list](TourDriver& t) {
             QQuickItem* l = list(t);
             // Pulled 70 × s and held, so the picture shows the bar below its threshold. The next
             // step adds 60 × s, and the 130 × s together pass the 100 × s needed before the
             // release.
             QMetaObject::invokeMethod(l, "positionViewAtBeginning");
             t.drag(l, QPointF(l->width() / 2, l->height() * 0.2), QPointF(0, 70 * AppState::getScale()),
                    true);
         },
         200},
        {QStringLiteral("reloaded"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             t.moveHeld(QPointF(0, 60 * AppState::getScale()));
             t.release();
         },
         2000},
        {QStringLiteral("pull to extend"), Main::HOME_SCREEN,
         [list](TourDriver& t) {
             QQuickItem* l = list(t);
             // The same at the end of the list: 110 × s held here and 80 × s in the next step make
             // 190 × s, past the threshold of 150 × s.
             QMetaObject::invokeMethod(l, "positionViewAtEnd");
             t.drag(l, QPointF(l->width() / 2, l->height() * 0.8), QPointF(0, -110 * AppState::getScale()),
                    true);
         },
         200},
        {QStringLiteral("extended"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             t.moveHeld(QPointF(0, -80 * AppState::getScale()));
             t.release();
         },
         2500},
        // Beside a tablet's list the map is always there, without a footer.
        {QStringLiteral("map from the footer"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             if (!AppState::twoPane())
                 t.tap(t.find(QStringLiteral("rightHalf")));
         },
         4000},
        // A tap on a badge of overlapping pins zooms in until they stand apart.
        {QStringLiteral("map zoomed into a cluster"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.runOnMapPage(QStringLiteral("document.querySelector('.cluster').click()")); },
         2500},
    };
    // Placed here because these steps start from the map opened above and end on the list.
    steps.append(offlineFlows());
    steps += {
        {QStringLiteral("left menu open"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("menuButton"))); }, 1200},
        {QStringLiteral("left menu closed"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("backArrow"))); }, 800},
        {QStringLiteral("search overlay with results"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             // The tap opens the search; typing starts 700 ms later, when the box can take the
             // letters. The timers name the driver as their context, so they do not fire once it
             // is destroyed.
             t.tap(t.find(QStringLiteral("searchBox")));
             // Typed as a user types, so the picture shows the word and what it finds.
             QTimer::singleShot(700, &t, [&t] {
                 t.typeText(QStringLiteral("kav"));
                 t.tap(t.find(QStringLiteral("searchButton")));
             });
         },
         3000},
        {QStringLiteral("search result opened"), detail,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("searchResult1"))); }, 2500},
        {QStringLiteral("back to the search"), Main::HOME_SCREEN, [](TourDriver& t) { t.pressBackKey(); },
         2500},
    };
    // The order of these three is fixed by what each leaves open: nothingFoundFlows ends in the
    // search, which accountFlows closes with the back key; accountFlows ends with the menu open,
    // which mapFlows closes first.
    steps.append(nothingFoundFlows());
    steps.append(accountFlows());
    steps.append(mapFlows());
    return steps;
}

// The screen to expect when a company is opened. With two panes Main::showScreen keeps home as the
// current screen, so waiting for the detail screen there would time out.
QString TourDriver::detailScreen()
{
    return AppState::twoPane() ? Main::HOME_SCREEN : Main::DETAIL_SCREEN;
}

// Starts a script in the map's web page without waiting for it. The step fails if there is no view
// or the call cannot be made; an error within the script is not noticed here.
void TourDriver::runOnMapPage(const QString& script)
{
    QObject* view = AppState::mapView();
    if (!view || !QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, script)))
        fail(QStringLiteral("no map page to run a script on"));
}

QList<TourDriver::Step> TourDriver::nothingFoundFlows()
{
    return {
        {QStringLiteral("search finds nothing"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             // An open search's cross empties the box and closes it.
             QQuickItem* close = t.find(QStringLiteral("searchClose"));
             if (close && close->isVisible())
                 t.tap(close);
             // Closing, opening and typing are spread over 1400 ms so that each animation can end.
             // The step settles for 3500 ms, which leaves about 2100 ms for the answer.
             QTimer::singleShot(700, &t, [&t] { t.tap(t.find(QStringLiteral("searchBox"))); });
             QTimer::singleShot(1400, &t, [&t] {
                 t.typeText(QStringLiteral("xyzq"));
                 t.tap(t.find(QStringLiteral("searchButton")));
             });
         },
         3500},
        {QStringLiteral("search finds nothing with job offers only"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             t.tap(t.find(QStringLiteral("jobsOnlySwitch")));
             t.tap(t.find(QStringLiteral("searchButton")));
         },
         2000},
    };
}

QList<TourDriver::Step> TourDriver::mapFlows()
{
    // From the open menu of the steps before.
    QList<Step> steps = nothingFoundFlows();
    // The first step is reused with another beginning: the menu is closed, and the original action
    // follows 800 ms later. Its settling time grows by the same 800 ms, from 3500 to 4300, so the
    // picture still shows the finished search.
    const auto search = steps.front().action;
    steps.front().action = [search](TourDriver& t) {
        t.tap(t.find(QStringLiteral("backArrow")));
        QTimer::singleShot(800, &t, [&t, search] { search(t); });
    };
    steps.front().settleMs += 800;
    steps += {
        // The search closes; the map shows (beside a tablet's list it already does) and a pin is tapped.
        {QStringLiteral("map with a company's card"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             t.tap(t.find(QStringLiteral("searchClose")));
             // The timers count from the start of the action: the map is opened at 600 ms and has
             // until 4000 ms to load its pins, and the card has the rest of the 5500 ms to appear.
             QTimer::singleShot(600, &t, [&t] {
                 if (!AppState::twoPane())
                     t.tap(t.find(QStringLiteral("rightHalf")));
             });
             // The company's pin nearest the middle, so the picture shows it outlined beside its card.
             QTimer::singleShot(4000, &t, [&t] {
                 // Sorts the clickable, titled markers by the distance of their corner from the
                 // middle of the page and clicks the nearest.
                 t.runOnMapPage(QStringLiteral(
                     "const off = (e) => { const r = e.getBoundingClientRect();"
                     " return Math.hypot(r.x - innerWidth / 2, r.y - innerHeight / 2); };"
                     "[...document.querySelectorAll('.leaflet-marker-icon.leaflet-interactive[title]')]"
                     ".sort((a, b) => off(a) - off(b))[0].click()"));
             });
         },
         5500},
        {QStringLiteral("company opened on the map"), detailScreen(),
         [](TourDriver& t) { t.runOnMapPage(QStringLiteral("document.getElementById('card').click()")); },
         2500},
        // Back from there the map shows again, at the view the user left.
        {QStringLiteral("map again after the company"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.pressBackKey(); }, 3500},
    };
    return steps;
}

QList<TourDriver::Step> TourDriver::offlineFlows()
{
    // The service goes away as far as the app can tell: its requests go to a loopback port nobody serves.
    const auto service = std::make_shared<QString>();
    // Both helpers share the remembered address through the shared pointer, as they run after this
    // function has returned. It is noted at the first call only, so going away a second time keeps
    // the same address to come back to.
    const auto away = [service] {
        if (service->isEmpty())
            *service = ServiceHosts::service();
        ServiceHosts::setService(QStringLiteral("http://127.0.0.1:1"));
    };
    // Relies on `away` having run before; each step that uses it follows one that did.
    const auto back = [service] { ServiceHosts::setService(*service); };
    return {
        // From the map of the footer (beside a tablet's list it always is); back to the list at the end.
        {QStringLiteral("map without the service"), Main::HOME_SCREEN,
         [away](TourDriver& t) {
             away();
             // Asks the home screen to load the map's position again, so that the lost service is
             // noticed without a tap.
             QMetaObject::invokeMethod(t.screen(), "loadMapPosition");
         },
         3000},
        // Nobody taps: the map loads again by itself.
        {QStringLiteral("map back with the service"), Main::HOME_SCREEN, [back](TourDriver&) { back(); }, 5000},
        {QStringLiteral("company without the service"), detailScreen(),
         [away](TourDriver& t) {
             away();
             // A phone first has to switch from the map back to the list; the company is tapped
             // 600 ms later, when the list is there.
             if (!AppState::twoPane())
                 t.tap(t.find(QStringLiteral("leftHalf")));
             QTimer::singleShot(600, &t, [&t] { t.tapCompanyWithOffer(t.find(QStringLiteral("companyList"))); });
         },
         2500},
        {QStringLiteral("company after the retry"), detailScreen(),
         [back](TourDriver& t) {
             // The address has to be restored before the retry is tapped, or the new request would
             // fail as well.
             back();
             t.tap(t.find(QStringLiteral("offlineRetry")));
         },
         2500},
        {QStringLiteral("home after the company"), Main::HOME_SCREEN, [](TourDriver& t) { t.pressBackKey(); },
         1500},
    };
}

QList<TourDriver::Step> TourDriver::accountFlows()
{
    // Taps the menu button, then (once the menu has slid in) the menu's entry `index`.
    auto viaMenu = [](int index) {
        // The driver polls for the expected screen meanwhile, so the settling time of such a step
        // starts only when that screen has appeared.
        return [index](TourDriver& t) {
            t.tap(t.find(QStringLiteral("menuButton")));
            QTimer::singleShot(900, &t, [&t, index] { t.tap(t.find(QStringLiteral("entry%1").arg(index))); });
        };
    };
    // Sets properties of the current screen by name instead of typing into its fields. The values
    // are copied into the action, and the screen is looked up when the action runs.
    auto fill = [](const QVariantMap& values) {
        return [values](TourDriver& t) {
            for (auto it = values.begin(); it != values.end(); ++it)
                t.screen()->setProperty(it.key().toUtf8(), it.value());
        };
    };
    // Moves the tutorial's pager to a page by position: page 4 lies four widths after the origin.
    // Page 5 is one beyond the last, which is how the steps below swipe the tutorial away.
    auto swipeTutorialTo = [](int page) {
        return [page](TourDriver& t) {
            if (QQuickItem* pager = t.find(QStringLiteral("tutorialPager")))
                pager->setProperty("contentX", pager->property("originX").toDouble() + page * pager->width());
        };
    };
    QList<Step> steps{
        {QStringLiteral("login"), Main::LOGIN_SCREEN,
         [](TourDriver& t) {
             // The search of the step before is closed first.
             t.pressBackKey();
             // Nested, not parallel: the search gets 600 ms to close, then the menu 900 ms to
             // open, so the entry is tapped after about 1500 ms.
             QTimer::singleShot(600, &t, [&t] {
                 t.tap(t.find(QStringLiteral("menuButton")));
                 QTimer::singleShot(900, &t, [&t] { t.tap(t.find(QStringLiteral("entry1"))); });
             });
         },
         1200},
        {QStringLiteral("registration"), Main::REGISTRATION_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("registrationButton"))); }},
        {QStringLiteral("registration terms alert"), Main::REGISTRATION_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("registrationButton"))); }},
        {QStringLiteral("registration filled in"), Main::REGISTRATION_SCREEN,
         [fill](TourDriver& t) {
             // The alert of the step before has to be closed first, as it lies over the form.
             t.tap(t.find(QStringLiteral("alertButton0")));
             fill({{QStringLiteral("email"), QStringLiteral("jana.nova@email.cz")},
                   {QStringLiteral("firstName"), QStringLiteral("Jana")},
                   {QStringLiteral("surname"), QStringLiteral("Nová")},
                   {QStringLiteral("termsAgreed"), true}})(t);
         }},
        {QStringLiteral("login again"), Main::LOGIN_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("backArrow"))); }},
    };
    // The demo owner that ./dev tour passes ("EMAIL PASSWORD"); without one the owner's steps are left out.
    const QStringList owner = qEnvironmentVariable("VELMORA_TOUR_LOGIN").split(QLatin1Char(' '));
    // Exactly two words are needed. An unset variable splits into one empty string and leaves
    // these steps out, as does a password with a space in it.
    if (owner.size() == 2) {
        steps += {
            {QStringLiteral("login filled in"), Main::LOGIN_SCREEN,
             fill({{QStringLiteral("email"), owner[0]}, {QStringLiteral("password"), owner[1]}})},
            {QStringLiteral("owner logged in"), Main::HOME_SCREEN,
             [](TourDriver& t) { t.tap(t.find(QStringLiteral("loginButton"))); }, 2500},
            {QStringLiteral("owner's menu"), Main::HOME_SCREEN,
             [](TourDriver& t) { t.tap(t.find(QStringLiteral("menuButton"))); }, 1200},
            {QStringLiteral("change password"), Main::CHANGE_PASS_SCREEN,
             [](TourDriver& t) { t.tap(t.find(QStringLiteral("entry3"))); }},
            {QStringLiteral("change password filled in"), Main::CHANGE_PASS_SCREEN,
             fill({{QStringLiteral("currentPassword"), owner[1]},
                   {QStringLiteral("newPassword"), QStringLiteral("nove-heslo-42")},
                   {QStringLiteral("newPasswordRepeat"), QStringLiteral("nove-heslo-4")}})},
            {QStringLiteral("new passwords differ"), Main::CHANGE_PASS_SCREEN,
             [](TourDriver& t) { t.tap(t.find(QStringLiteral("changeButton"))); }},
        };
    }
    steps += {
        // After the alert of the step before, which keeps its touches.
        {QStringLiteral("home before the settings"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             // The arrow is tapped after 3200 ms, when the alert has gone; until then the driver
             // just polls for the home screen.
             QTimer::singleShot(3200, &t, [&t] { t.tap(t.find(QStringLiteral("backArrow"))); });
         },
         1500},
        {QStringLiteral("settings"), Main::SETTINGS_SCREEN, viaMenu(0), 1200},
        {QStringLiteral("settings, English picked"), Main::SETTINGS_SCREEN,
         fill({{QStringLiteral("languageIndex"), 1}})},
        {QStringLiteral("tutorial again"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("tutorialButton"))); }, 1500},
        {QStringLiteral("tutorial's last page"), Main::HOME_SCREEN, swipeTutorialTo(4)},
        {QStringLiteral("tutorial swiped away"), Main::HOME_SCREEN, swipeTutorialTo(5)},
        {QStringLiteral("settings again"), Main::SETTINGS_SCREEN, viaMenu(0), 1200},
        {QStringLiteral("home in English"), Main::HOME_SCREEN,
         [fill](TourDriver& t) {
             // Picked again before saving, since the screen is built anew and the earlier choice
             // was never saved.
             fill({{QStringLiteral("languageIndex"), 1}})(t);
             t.tap(t.find(QStringLiteral("saveButton")));
         },
         2500},
        {QStringLiteral("menu in English"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("menuButton"))); }, 1200},
    };
    return steps;
}

// The owner's editors, each opened from the hub and left again. They need the login made in
// accountFlows, so without the owner's variable the list is empty.
QList<TourDriver::Step> TourDriver::ownerFlows()
{
    if (qEnvironmentVariable("VELMORA_TOUR_LOGIN").split(QLatin1Char(' ')).size() != 2)
        return {};
    // The action keeps the bare pointer, so the name has to be a string literal or otherwise
    // outlive the tour.
    const auto tile = [](const char* action) {
        return [action](TourDriver& t) { t.tap(t.find(QStringLiteral("tile_") + QLatin1String(action))); };
    };
    const auto back = [](TourDriver& t) { t.tap(t.find(QStringLiteral("backArrow"))); };
    QList<Step> steps{
        {QStringLiteral("edit hub"), Main::EDIT_ITEM_HUB_SCREEN,
         [](TourDriver& t) {
             const QList<int> ids = AppState::getUserCompanyIDs();
             if (ids.isEmpty()) {
                 t.fail(QStringLiteral("the owner has no company"));
                 return;
             }
             // The company has to be chosen before the hub is built for it. AppState::showScreen
             // goes straight to the navigator, past the event list of the current screen.
             AppState::setEditedId(ids.first());
             AppState::showScreen(Main::EDIT_ITEM_HUB_SCREEN);
         },
         2000},
    };
    const QList<QPair<const char*, QString>> editors{
        {"setCompany", Main::EDIT_BASIC_INFO_SCREEN},       {"setContact", Main::EDIT_CONTACTS_SCREEN},
        {"selectSocial", Main::EDIT_SOCIAL_SCREEN},         {"setGeo", Main::EDIT_COMPANY_ADDRESS_SCREEN},
        {"showOpeningHours", Main::EDIT_OPENING_HOURS_SCREEN},
    };
    // Two steps per editor, one to open it and one to return, which makes ten for the five above.
    // The screen id also serves as the step's name; pictures of equal names stay apart by their
    // number.
    for (const auto& [action, screen] : editors) {
        steps.append({screen, screen, tile(action), 1500});
        steps.append({QStringLiteral("hub again"), Main::EDIT_ITEM_HUB_SCREEN, back, 1000});
    }
    // A save as it ends: back on the hub, which says what was saved.
    steps.append({QStringLiteral("contacts to save"), Main::EDIT_CONTACTS_SCREEN, tile("setContact"), 1500});
    steps.append({QStringLiteral("an editor saved"), Main::EDIT_ITEM_HUB_SCREEN,
                  [](TourDriver& t) { t.tap(t.find(QStringLiteral("saveButton"))); }, 2500});
    // Which a tile opens depends on the company's premium; the tour shows each.
    for (const QString& screen : {Main::SEND_PUSH_SCREEN, Main::EDIT_COMPANY_OFFER_SCREEN, Main::ACTIVATE_PREMIUM_SCREEN}) {
        // Opened directly and not by a tile, so all three are pictured whatever the company's
        // state is.
        steps.append({screen, screen, [screen](TourDriver&) { AppState::showScreen(screen); }, 1200});
        steps.append({QStringLiteral("hub again"), Main::EDIT_ITEM_HUB_SCREEN, back, 1000});
    }
    steps.append({QStringLiteral("home from the hub"), Main::HOME_SCREEN, back, 1200});
    steps.append({Main::NEW_ITEM_SCREEN, Main::NEW_ITEM_SCREEN,
                  [](TourDriver&) { AppState::showScreen(Main::NEW_ITEM_SCREEN); }, 1200});
    return steps;
}

// --- pictures and premium ---------------------------------------------------------------------------

namespace {

// The photos the owner picks, written once per run.
QString tourPhoto(QSize size)
{
    // Lives until the program ends and then removes its files. The size is part of the name, so a
    // photo of 1500 x 2000 is painted once and reused.
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("photo-%1x%2.jpg").arg(size.width()).arg(size.height()));
    if (!QFile::exists(file))
        TourDriver::writeTestPhoto(file, size);
    return file;
}

// Scrolls the shown editor's page by `fraction` of what it can scroll.
void scrollEditor(TourDriver& t, double fraction)
{
    // 0 is the top and 1 the very end; a page that fits without scrolling stays at 0.
    if (QQuickItem* page = t.find(QStringLiteral("editorScroller")))
        page->setProperty("contentY", std::max(0.0, page->property("contentHeight").toDouble() - page->height()) * fraction);
}

} // namespace

// Creates a company, shows what it may not do without premium, and then edits the pictures of one
// that has it. Like ownerFlows it needs the owner to be logged in.
QList<TourDriver::Step> TourDriver::pictureFlows()
{
    if (qEnvironmentVariable("VELMORA_TOUR_LOGIN").split(QLatin1Char(' ')).size() != 2)
        return {};
    const auto tap = [](const char* name) { return [name](TourDriver& t) { t.tap(t.find(QLatin1String(name))); }; };
    // Makes an action that chooses a test photo of the given size, or fails the step if no dialog
    // took it.
    const auto pick = [](QSize size) {
        return [size](TourDriver& t) {
            if (!t.choosePhoto(tourPhoto(size)))
                t.fail(QStringLiteral("no photo library dialog"));
        };
    };
    return {
        {QStringLiteral("new company"), Main::NEW_ITEM_SCREEN, [](TourDriver&) { AppState::showScreen(Main::NEW_ITEM_SCREEN); },
         1200},
        {QStringLiteral("new company typed"), Main::NEW_ITEM_SCREEN,
         [](TourDriver& t) {
             t.screen()->setProperty("nazev", QStringLiteral("Kavárna Na Rohu"));
             t.screen()->setProperty("ico", QStringLiteral("11223344"));
             t.screen()->setProperty("popis", QStringLiteral("Káva, dorty a snídaně celý den."));
         }},
        {QStringLiteral("hub without premium"), Main::EDIT_ITEM_HUB_SCREEN, tap("saveButton"), 3000},
        // The new company has no premium, so the service refuses its message; the hub says why.
        {QStringLiteral("message without premium"), Main::SEND_PUSH_SCREEN,
         [](TourDriver& t) {
             AppState::showScreen(Main::SEND_PUSH_SCREEN);
             // The text is set 900 ms after the screen was asked for, when its item exists, and
             // well within the settling time of 1500 ms.
             QTimer::singleShot(900, &t,
                                [&t] { t.screen()->setProperty("input", QStringLiteral("Otevíráme!")); });
         },
         1500},
        {QStringLiteral("message refused"), Main::EDIT_ITEM_HUB_SCREEN, tap("sendButton"), 2500},
        {QStringLiteral("hub after the refusal"), Main::EDIT_ITEM_HUB_SCREEN, nullptr, 3000},
        {QStringLiteral("home for the menu"), Main::HOME_SCREEN, tap("backArrow"), 1200},
        {QStringLiteral("my companies in the menu"), Main::HOME_SCREEN, tap("menuButton"), 1200},
        {QStringLiteral("hub with premium"), Main::EDIT_ITEM_HUB_SCREEN,
         [](TourDriver& t) {
             // The menu's entries have no ids, so the company is found by comparing its name with
             // the titles of entry0 to entry19. Without a premium company the loop is skipped and
             // the step fails.
             const Company* company = CompanyDataContainer::defaultInstance().find(ownPremiumCompany());
             for (int i = 0; company && i < 20; ++i) {
                 QQuickItem* entry = t.find(QStringLiteral("entry%1").arg(i));
                 if (entry && entry->property("title").toString() == company->name()) {
                     t.tap(entry);
                     return;
                 }
             }
             t.fail(QStringLiteral("no menu entry of a company with premium"));
         },
         1500},
        {QStringLiteral("profile picture"), Main::EDIT_COMPANY_PICTURE_SCREEN, tap("tile_selectPic"), 1200},
        {QStringLiteral("photo library"), Main::EDIT_COMPANY_PICTURE_SCREEN, tap("pictureButton"), 1200},
        {QStringLiteral("crop window on a portrait photo"), Main::EDIT_COMPANY_PICTURE_SCREEN, pick({1500, 2000}), 2500},
        {QStringLiteral("crop window dragged down"), Main::EDIT_COMPANY_PICTURE_SCREEN,
         [](TourDriver& t) {
             // From 30 % to 50 % of the height, which moves the crop window within the portrait
             // photo.
             QQuickItem* scroller = t.find(QStringLiteral("logoScroller"));
             t.drag(scroller, QPointF(scroller->width() / 2, scroller->height() * 0.3), QPointF(0, scroller->height() * 0.2));
         },
         1200},
        {QStringLiteral("profile picture saved"), Main::EDIT_COMPANY_PICTURE_SCREEN,
         [](TourDriver& t) {
             // The page is scrolled to its end first, and the button is tapped 300 ms later, once
             // the page has settled.
             scrollEditor(t, 1);
             QTimer::singleShot(300, &t, [&t] { t.tap(t.find(QStringLiteral("saveButton"))); });
         },
         3000},
        {QStringLiteral("hub after the picture"), Main::EDIT_ITEM_HUB_SCREEN, tap("alertButton0"), 1200},
        {QStringLiteral("profile picture again"), Main::EDIT_COMPANY_PICTURE_SCREEN, tap("tile_selectPic"), 1200},
        {QStringLiteral("crop window on a landscape photo"), Main::EDIT_COMPANY_PICTURE_SCREEN,
         [pick](TourDriver& t) {
             t.tap(t.find(QStringLiteral("pictureButton")));
             pick({2000, 1500})(t);
         },
         2500},
        {QStringLiteral("hub before the offer"), Main::EDIT_ITEM_HUB_SCREEN, tap("backArrow"), 1000},
        {QStringLiteral("offer picture"), Main::EDIT_COMPANY_OFFER_SCREEN,
         [pick](TourDriver& t) {
             t.tap(t.find(QStringLiteral("tile_setOffer")));
             // The picture screen has to be built before its button can be found, hence the delay
             // between the tile and the photo.
             QTimer::singleShot(900, &t, [&t, pick] {
                 t.tap(t.find(QStringLiteral("pictureButton")));
                 pick({2000, 1500})(t);
             });
         },
         3000},
        {QStringLiteral("offer picture scrolled"), Main::EDIT_COMPANY_OFFER_SCREEN, [](TourDriver& t) { scrollEditor(t, 1); },
         900},
        {QStringLiteral("hub after the offer"), Main::EDIT_ITEM_HUB_SCREEN, tap("backArrow"), 1200},
    };
}

// --- push and the tabbed screens ----------------------------------------------------------------------

int TourDriver::ownPremiumCompany()
{
    // Sorted, so that each call picks the same company, the one with the lowest id, whatever order
    // the ids come in. Returns 0 when none has active premium.
    QList<int> ids = AppState::getUserCompanyIDs();
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
        const Company* company = CompanyDataContainer::defaultInstance().find(id);
        if (company && company->premiumActive())
            return id;
    }
    return 0;
}

namespace {

// Opens the message screen of the owner's premium company with `text` typed in.
void typeFollowerMessage(TourDriver& t, const QString& text, bool follow)
{
    const int company = TourDriver::ownPremiumCompany();
    if (company == 0) {
        // Tapping nothing fails the step, as there is no company to write for.
        t.tap(nullptr);
        return;
    }
    // Followed only if it is not yet, so that repeating the step does not add it again. The
    // message then comes back to this device.
    if (follow && !AppState::isFavorite(company))
        AppState::pushFavorite(company);
    // The company is set before the screen is built; the text follows when the screen exists.
    AppState::setEditedId(company);
    AppState::showScreen(Main::SEND_PUSH_SCREEN);
    QTimer::singleShot(900, &t, [&t, text] {
        if (QQuickItem* screen = t.screen())
            screen->setProperty("input", text);
    });
}

} // namespace

// Sends a message to the followers, opens it from the alert, and then visits favorites, map and
// user screens. It depends on the owner's login and on a company with premium.
QList<TourDriver::Step> TourDriver::pushAndTabbedFlows()
{
    if (qEnvironmentVariable("VELMORA_TOUR_LOGIN").split(QLatin1Char(' ')).size() != 2)
        return {};
    return {
        {QStringLiteral("message to the followers"), Main::SEND_PUSH_SCREEN,
         [](TourDriver& t) { typeFollowerMessage(t, QStringLiteral("Dnes čerstvé koláče za polovic!"), true); },
         1500},
        {QStringLiteral("home before the message"), Main::HOME_SCREEN,
         [](TourDriver&) {
             // The search of the earlier steps closed, so the list is seen.
             AppState::lastSearch.clear();
             // Cleared before home is built, so the new screen starts with the plain list.
             AppState::searchVisible = false;
             AppState::showScreen(Main::HOME_SCREEN);
         },
         2500},
        // Sent as the message screen sends it, while home is shown (a screen being built clears the alert
        // slot): it comes back to this device, which follows the company, as the question over home.
        {QStringLiteral("question over the home screen"), Main::HOME_SCREEN,
         [](TourDriver&) {
             AppState::sendNotification(ownPremiumCompany(), QStringLiteral("Dnes čerstvé koláče za polovic!"));
         },
         4000},
        {QStringLiteral("the notified company"), detailScreen(),
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("alertButton0"))); }, 2000},
        {QStringLiteral("favorites with the hint"), Main::FAVORITES_SCREEN,
         [](TourDriver&) { AppState::showScreen(Main::FAVORITES_SCREEN); }, 2000},
        {QStringLiteral("favorites"), Main::FAVORITES_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("favoritesHelp"))); }, 1200},
        {QStringLiteral("favorites' map"), Main::FAVORITES_MAP_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("favoritesMapButton"))); }, 3000},
        {QStringLiteral("favorites again"), Main::FAVORITES_SCREEN, [](TourDriver& t) { t.pressBackKey(); },
         1200},
        {QStringLiteral("map screen"), Main::MAP_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("mapTab"))); }, 3000},
        {QStringLiteral("user screen"), Main::USER_SCREEN,
         [](TourDriver&) { AppState::showScreen(Main::USER_SCREEN); }, 1200},
        {QStringLiteral("owner's company list"), Main::USER_LIST_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("userButton0"))); }, 1500},
        {QStringLiteral("user screen again"), Main::USER_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("backButton"))); }, 1200},
        {QStringLiteral("search from the tabs"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("searchTab"))); }, 2500},
    };
}

// A short run that logs in and sends the text from the environment to the followers, without
// following the company itself. It expects an installation that reaches home by itself.
QList<TourDriver::Step> TourDriver::messageFlows()
{
    const QStringList owner = qEnvironmentVariable("VELMORA_TOUR_LOGIN").split(QLatin1Char(' '));
    if (owner.size() != 2)
        return {};
    const QString message = qEnvironmentVariable("VELMORA_TOUR_MESSAGE");
    return {
        {QStringLiteral("home"), Main::HOME_SCREEN, nullptr, 300},
        {QStringLiteral("login"), Main::LOGIN_SCREEN, [](TourDriver&) { AppState::showScreen(Main::LOGIN_SCREEN); }},
        {QStringLiteral("owner logged in"), Main::HOME_SCREEN,
         [owner](TourDriver& t) {
             t.screen()->setProperty("email", owner[0]);
             t.screen()->setProperty("password", owner[1]);
             // Pressed as its button does, also while an alert of the start still covers the screen.
             QMetaObject::invokeMethod(t.screen(), "loginPressed");
         },
         2500},
        {QStringLiteral("message typed"), Main::SEND_PUSH_SCREEN,
         [message](TourDriver& t) { typeFollowerMessage(t, message, false); }, 1500},
        // The confirmation comes over the hub once the service has taken the message.
        {QStringLiteral("message sent"), Main::EDIT_ITEM_HUB_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("sendButton"))); }, 2500},
    };
}

// "message" and "start" choose the short runs; any other value, or none, gives the whole tour.
// There the login made in mainFlows has to come before the three owner lists.
QList<TourDriver::Step> TourDriver::flowsFromEnvironment()
{
    const QString flows = qEnvironmentVariable("VELMORA_TOUR_FLOWS");
    if (flows == QLatin1String("message"))
        return messageFlows();
    if (flows == QLatin1String("start"))
        return startFlows();
    return mainFlows() + ownerFlows() + pictureFlows() + pushAndTabbedFlows();
}

void TourDriver::start()
{
    // Creates the folder with its parents and succeeds if it already exists. On failure no step is
    // run.
    if (!m_dir.mkpath(QStringLiteral("."))) {
        fail(QStringLiteral("cannot create ") + m_dir.path());
        return;
    }
    runStep();
}

void TourDriver::runStep()
{
    // Counted up before use, so m_index is the step being run until its picture is logged.
    ++m_index;
    if (m_index >= m_steps.size()) {
        qCInfo(lcTour) << "tour done:" << m_steps.size() << "steps in" << m_dir.path();
        emit finished(0);
        return;
    }
    const Step& step = m_steps[m_index];
    qCInfo(lcTour) << "step" << m_index + 1 << step.name;
    // A step without an action just waits for its screen and takes the picture.
    if (step.action)
        step.action(*this);
    // Started after the action, so the time a slow drag takes is not counted against the limit.
    m_waiting.start();
    awaitScreen();
}

// Looks once and, if the screen is not there yet, calls itself again by a timer. The app's event
// loop runs freely in between, which it needs to get to the screen at all.
void TourDriver::awaitScreen()
{
    const Step& step = m_steps[m_index];
    Main* navigator = main();
    if (navigator && navigator->currentScreen() == step.expectedScreen) {
        // Without settling, the picture is taken in this same event: a screen that lasts only until the
        // start-up loads answer (the waiting screen of a fast start) may be gone after one more.
        if (step.settleMs == 0)
            capture();
        else
            QTimer::singleShot(step.settleMs, this, &TourDriver::capture);
        return;
    }
    // The limit is tested after the screen, so a screen that arrives late but is there at this
    // look still counts.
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
    // The third step, "home list", becomes "03-home-list.png"; the leading zero keeps the files in
    // order when sorted by name.
    QString slug = step.name;
    slug.replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString file = QStringLiteral("%1-%2.png").arg(m_index + 1, 2, 10, QLatin1Char('0')).arg(slug);
    if (!m_window->grabWindow().save(m_dir.filePath(file))) {
        fail(QStringLiteral("cannot write ") + file);
        return;
    }
    // Logged before the next step starts, because writeLog takes the number from m_index.
    writeLog(QStringLiteral("%1\t%2\t%3").arg(step.name, step.expectedScreen, file));
    runStep();
}

// Logs the reason and reports exit code 1 through finished. It does not stop its caller, so
// callers return by themselves. Before the first step the name stays empty.
void TourDriver::fail(const QString& why)
{
    const QString name = m_index >= 0 && m_index < m_steps.size() ? m_steps[m_index].name : QString();
    qCCritical(lcTour) << "tour failed at step" << m_index + 1 << name << ":" << why;
    writeLog(QStringLiteral("%1\tFAILED: %2").arg(name, why));
    emit finished(1);
}

// One line a step: number, name, screen id and picture (or the failure).
void TourDriver::writeLog(const QString& line)
{
    // The whole log is written anew for each line, so the file on disk holds all steps so far even
    // if the app ends abruptly. A file that cannot be opened does not stop the tour.
    m_log += QStringLiteral("%1\t").arg(m_index + 1, 2, 10, QLatin1Char('0')) + line + QLatin1Char('\n');
    QFile out(m_dir.filePath(QStringLiteral("tour.txt")));
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(m_log.toUtf8());
}
