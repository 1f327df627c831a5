/*
 * Drives the home screen and its list rows through Qt Test, against a FakePlatform that records
 * requests, alerts and analytics and has a clock moved by hand. A typical test stores a catalogue,
 * builds the screen, feeds it scroll positions, taps or replies, and then compares the requests
 * sent, the rows and AppState. The screen is built bare by buildScreen() or inside a QML window by
 * showScreen(). Device profile, stored catalogue and AppState values must be set before the build,
 * because the build already acts on them. Much of that state is static, so init() and cleanup()
 * renew it around each test.
 */
#include "ListTestData.h"
#include "Main.h"
#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "data/Capabilities.h"
#include "data/CompanyDataContainer.h"
#include "data/LocalStore.h"
#include "data/UnreadCompanyNewsDataContainer.h"
#include "data/ViewHistory.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/push/PushNotificationHelper.h"
#include "data/tracking/Tracker.h"
#include "fakes/FakePlatform.h"
#include "renderer/MainListItemRenderer.h"
#include "screen/browsing/DetailScreen.h"
#include "screen/browsing/HomeScreen.h"
#include "screen/overlay/TutorialOverlay.h"
#include "themes/VelmoraTheme.h"
#include "utils/window/MapViewSetup.h"
#include "visuals/Footer.h"
#include "visuals/RatingStars.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>
#include <algorithm>
#include <memory>
#include <unistd.h>

namespace {

// Requests are matched by the start of their target, since the query string follows these paths.
const QString cataloguePath = QStringLiteral("/json.2.0.5.php");
const QString detailPath = QStringLiteral("/json_detail.2.0.1.php");

// A record as the service sends it. The coordinates are the same for each company, so the order of
// a list can come only from `distance`, which is in kilometres. Here `stav` is "visible" or
// "hidden", while the item a row receives carries "true" or "false"; the screen translates between
// them.
QJsonObject company(int id, double distance, bool visible = true)
{
    return {{"id", id},
            {"nazev", QStringLiteral("Firma %1").arg(id)},
            {"gps_lat", 49.2},
            {"gps_lon", 16.6},
            {"distance", distance},
            {"stav", visible ? "visible" : "hidden"},
            {"hodnoceni", 3.5},
            {"nabidkaText", QStringLiteral("Nabídka firmy %1").arg(id)}};
}

// Companies with these ids, each id / 10 km away.
QJsonArray companies(const QList<int>& ids)
{
    // Keeps the order of `ids`, so a test can hand over an unsorted list and see whether the
    // screen sorts it.
    QJsonArray list;
    // The divisor 10.0 keeps the fraction: id 7 lies 0.7 km away, where integer division would put
    // ids 1 to 9 all at 0.
    for (int id : ids)
        list.append(company(id, id / 10.0));
    return list;
}

// The reply to a catalogue request; the detail request is answered in the same form with a list of
// one. An empty `list` stands for an area without companies.
QString catalogueReply(const QJsonArray& list)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"kovalith", list}, {"kategorie", QJsonArray()}}).toJson());
}

// What the last plain catalogue load stored, and the container, as after start-up.
void storeCatalogue(const QJsonArray& list)
{
    // Both places are filled because they serve different ends: the stored array decides which
    // companies are rows, and a company fed to the container alone does not become one. Tests that
    // overwrite only the stored array afterwards use this to make a listed company go missing.
    AppState::store().set(QStringLiteral("kovalith"), list);
    CompanyDataContainer::defaultInstance().feed(list);
}

QString queryValue(const QString& target, const QString& key)
{
    // A key that is absent gives an empty string, so a numeric parameter that was not sent reads
    // as 0 after toInt().
    return QUrlQuery(QUrl(target).query()).queryItemValue(key);
}

// The page requests sent, by their `showCount`.
QList<int> pageCounts(const RecordingHttpClient& http)
{
    // Answered requests stay in targets(), so the result is the history in sending order and not
    // what is still waiting; {30, 30} means two loads one after the other.
    QList<int> counts;
    for (const QString& target : http.targets()) {
        // Leaves out detail and news requests, which go through the same client.
        if (target.startsWith(cataloguePath))
            counts.append(queryValue(target, "showCount").toInt());
    }
    return counts;
}

// Serves a small logo picture for /logo/N.png; anything else is not found.
class LogoServer {
public:
    // Answers on the test's own thread, so nothing is served until the event loop runs. A test
    // must wait with a QTRY macro after it has asked for a logo.
    LogoServer()
    {
        // No port is given, so the system picks a free one and parallel test runs do not collide;
        // url() reads it back from the server.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // Takes the waiting connections until none is left, so that several logos asked for at
            // once are all answered.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // The socket is also the context object, which ends the connection to the lambda
                // together with the socket it captures.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    // The path is the second word of the request line: "GET /logo/3.png HTTP/1.1"
                    // gives "/logo/3.png". value(1) yields an empty array when there is no second
                    // word, which ends in the 404 branch.
                    const QByteArray path = socket->readAll().split(' ').value(1);
                    // An empty body doubles as the sign for "not found", so the status line below
                    // needs no flag of its own.
                    const QByteArray body = path.startsWith("/logo/") ? logo(path) : QByteArray();
                    socket->write((body.isEmpty() ? "HTTP/1.1 404 Not Found\r\n"
                                                  : "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n") +
                                  QByteArray("Connection: close\r\nContent-Length: ") +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Closes only after the pending bytes are written, which matches the
                    // "Connection: close" header just sent.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    // Any id gives a picture, and the same id gives the same one; see logo().
    QString url(int id) const
    {
        return QStringLiteral("http://127.0.0.1:%1/logo/%2.png").arg(server.serverPort()).arg(id);
    }
    QString missingUrl() const
    {
        // The path does not begin with "/logo/", so the server answers 404 and the image ends in
        // its error state.
        return QStringLiteral("http://127.0.0.1:%1/none.png").arg(server.serverPort());
    }

private:
    // A coloured square with the company's initial, as a shop's logo might be.
    static QByteArray logo(const QByteArray& path)
    {
        // Indexed by id modulo the list's size, so ids 1 and 7 share a colour but differ in their
        // letter.
        static const QList<QColor> colours{0xE5533D, 0x2E9E5B, 0x7A4FD6, 0xF2A81D, 0x1F8FD1, 0xC23A7A};
        // mid(6) drops "/logo/", so "/logo/3.png" becomes "3.png", then "3", then 3. That picks
        // the fourth colour and the letter D ('A' + 3).
        const int id = path.mid(6).split('.').value(0).toInt();
        QImage image(160, 160, QImage::Format_ARGB32);
        image.fill(colours[id % colours.size()]);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::white);
        QFont font(VelmoraTheme::MAIN_FONT_FAMILY);
        font.setPixelSize(90);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, QString(QChar('A' + id % 26)));
        // Drawing has to be finished before the image is encoded below.
        painter.end();
        QByteArray png;
        // Writes straight into `png`, so the array holds the encoded picture once save() returns.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    }

    // Stops listening when the LogoServer goes out of scope, so a test must keep it alive until
    // its logos have settled.
    QTcpServer server;
};

} // namespace

// Qt Test runs each private slot without parameters as a test, once for every row its `_data` slot
// adds, with init() and cleanup() around each run. A failed QVERIFY or QCOMPARE returns from the
// function it stands in, so a failure inside a helper marks the test as failed but lets the caller
// go on.
class HomeScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    // Declared after `fake` and therefore destroyed before it, the same order cleanup() follows.
    std::unique_ptr<ScreenTestWindow> view;

    // Must run before a screen is built: the window's size and the scale of the pull distances
    // come from the device. init() sets a default profile, and a test that needs another device
    // calls this again.
    void useProfile(const Profile& profile)
    {
        fake->useDevice(profile.manufacturer, profile.resolution, profile.dpi);
    }

    // Does what the QML engine does for an element it creates. Constructing the item from C++
    // calls neither method, and it is on completion that the screen asks for its list position, so
    // a test can connect its spies between the constructor and this call.
    static void complete(HomeScreen& screen)
    {
        // QQuickItem makes these two methods protected, but they are public in the interface, so
        // the call goes through a reference to that base.
        QQmlParserStatus& status = screen;
        status.classBegin();
        status.componentComplete();
    }

    // The screen without its view, built as the navigator builds it.
    static std::unique_ptr<HomeScreen> buildScreen()
    {
        // The caller owns the screen and can destroy it early, as the test of late replies does.
        // There is no window and no list, so scroll positions are passed to scrolled() by hand.
        auto screen = std::make_unique<HomeScreen>();
        complete(*screen);
        return screen;
    }

    // The screen in its view, on a window the size of the device's screen.
    HomeScreen* showScreen()
    {
        // Replaces the previous window. A pointer to a screen, row or item taken from an earlier
        // call must not be used afterwards, which is why tests that show the screen twice assign
        // `screen` again.
        view = std::make_unique<ScreenTestWindow>(
            QSize(Capabilities::screenResolutionX(), Capabilities::screenResolutionY()));
        // Qt 6.4 does not look for modules in the resources by itself.
        view->engine().addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The import path and the theme are put on the engine before show() loads the QML below.
        VelmoraTheme::install(view->engine());
        // The cast gives null when the QML did not produce a HomeScreen, so callers check the
        // result with QVERIFY before using it. The item is bound to the stage size and not the
        // window's, because on a tablet the stage is only the list's pane.
        return qobject_cast<HomeScreen*>(view->show(R"(
            HomeScreen {
                id: root
                objectName: "screen"
                width: root.stageWidth
                height: root.stageHeight
            })"));
    }

    // Looked up by name on each call, so it stays right after showScreen() has replaced the view.
    QQuickItem* list() const { return view->find("companyList"); }

    // The rows the list has made, top first.
    QList<MainListItemRenderer*> rows() const
    {
        // A list view creates rows only for the part near its view, so with 30 companies this can
        // be fewer than items() holds. Compare the screen's items() when the whole list matters.
        QList<MainListItemRenderer*> found;
        // The rows are children of the list's inner content item, next to helper items of other
        // types; the cast below sorts those out.
        auto* content = list()->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* child : content->childItems()) {
            auto* row = qobject_cast<MainListItemRenderer*>(child);
            if (row && row->isVisible())
                found.append(row);
        }
        // Child order is the order of creation or reuse, not the order on screen, so the vertical
        // position decides.
        std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        return found;
    }

    // No row's logo is still loading (Image.Loading is 2).
    bool logosSettled() const
    {
        // An empty list counts as settled because all_of is true for no elements; callers
        // therefore wait for rows first. A row without a picture item counts as unsettled.
        const QList<MainListItemRenderer*> shown = rows();
        return std::all_of(shown.begin(), shown.end(), [](MainListItemRenderer* row) {
            const auto* picture = row->findChild<QQuickItem*>("logoPicture");
            return picture && picture->property("status").toInt() != 2;
        });
    }

    // The list's scroll position, 0 at its top.
    double listPosition() const
    {
        // originY can differ from 0 once a list view has added or removed rows, so contentY alone
        // would not be comparable before and after a load.
        return list()->property("contentY").toDouble() - list()->property("originY").toDouble();
    }
    double listEnd() const
    {
        // A list shorter than its view would give a negative value; its end is its beginning, so
        // it is held at 0.
        return std::max(0.0, list()->property("contentHeight").toDouble() - list()->height());
    }
    // Moves the list as a finger dragging it would, the overshoot included.
    void scrollListTo(double position)
    {
        // Assigning contentY is not held to the list's bounds, so a negative position, or one
        // beyond listEnd(), stands as a pull would leave it.
        list()->setProperty("contentY", list()->property("originY").toDouble() + position);
    }

    void saveScreenshot(const QString& name)
    {
        // Pictures are saved only when this variable names a folder. The folder has to exist
        // already, as a failed save fails the test.
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS");
        if (!folder.isEmpty())
            QVERIFY(view->window().grabWindow().save(QDir(folder).filePath(name + ".png")));
    }

    void logIn()
    {
        // Sends the login request, which must be answered below before the user counts as logged
        // in.
        AppState::logIn(QStringLiteral("jan@firma.cz"), QStringLiteral("heslo"));
        const QJsonObject user{
            {"id", 5},        {"jmeno", "Jan"},     {"prijmeni", "Novák"}, {"email", "jan@firma.cz"},
            {"token", "t0k"}, {"ids", QJsonArray()}};
        // The request just sent is the newest one waiting, hence the last index; earlier requests
        // may still be pending before it.
        fake->http.respond(
            fake->http.pendingCount() - 1,
            QString::fromUtf8(QJsonDocument(QJsonObject{{"success", true}, {"user", user}}).toJson()));
        QVERIFY(AppState::loggedIn());
        // The login's own requests and events are dropped, so that the test counts only what the
        // screen does.
        fake->http.clear();
        fake->analytics.events.clear();
    }

private slots:
    void init()
    {
        // useProfile() below works on `fake`, so the platform has to exist first.
        fake = std::make_unique<FakePlatform>();
        L::reset();
        // A device past its first start: the tutorial (tested on its own) does not cover the list.
        ViewHistory::registerView(TutorialOverlay::VIEW_NAME);
        useProfile(evenScale);
    }

    void cleanup()
    {
        // The window goes while the platform is still there, since the screen in it may use the
        // platform until it is destroyed.
        view.reset();
        fake.reset();
        // The stage size is static and would otherwise carry over into the next test.
        Capabilities::setStageSize({});
    }

    // --- building ---------------------------------------------------------------------------------------

    void emptyContainerLoadsTheFirstPageAtOnce()
    {
        // Nothing has been stored, so the build has no rows to show and asks for a first page of
        // 25 starting at 0.
        auto screen = buildScreen();
        QCOMPARE(pageCounts(fake->http), QList<int>{25});
        QCOMPARE(queryValue(fake->http.targets().first(), "beginWith"), QStringLiteral("0"));
        QCOMPARE(fake->alerts.visible().size(), 1);
        QVERIFY(fake->alerts.visible().first().waitingIcon);
        // The build's own load does not hold the list.
        QVERIFY(!screen->loading());

        fake->http.respond(0, catalogueReply(companies({4, 2, 9})));
        // A reply to the screen's own request keeps the service's order: 4, 2, 9 is not sorted,
        // although a stored catalogue is sorted by distance when the screen is built from it.
        QCOMPARE(idsOf(screen->items()), QList<int>({4, 2, 9}));
        QVERIFY(fake->alerts.visible().isEmpty());
    }

    // Companies seen elsewhere (a search, a followed company, a load at an earlier position) are not rows of
    // the home list: their distances were measured from somewhere else.
    void listShowsTheLastCatalogueOnly()
    {
        storeCatalogue(companies({5, 3}));
        CompanyDataContainer::defaultInstance().feed(companies({1, 12}));
        auto screen = buildScreen();
        // Companies 1 and 12 are in the container but not in the stored catalogue. Company 1 would
        // be the nearest, so it would head the list if the container were used as it is.
        QCOMPARE(idsOf(screen->items()), QList<int>({3, 5}));
    }

    void heldCompaniesShowNearestFirst()
    {
        QJsonArray list = companies({5, 3, 8});
        // The distance is removed below instead of being left at 0: a company at 0 km would be
        // first, one without a distance has to come last.
        QJsonObject unknown = company(1, 0);
        unknown.remove("distance");
        list.append(unknown);
        storeCatalogue(list);
        // The position left behind by an earlier visit, which the build must ask the list to
        // return to.
        AppState::setListPosition(345);

        auto screen = std::make_unique<HomeScreen>();
        // Connected before complete(), because the position is requested during the build; after
        // buildScreen() the signal would already be gone.
        QSignalSpy positions(screen.get(), &HomeScreen::listPositionRequested);
        complete(*screen);

        QCOMPARE(idsOf(screen->items()), QList<int>({3, 5, 8, 1}));
        QCOMPARE(positions.count(), 1);
        QCOMPARE(positions.first().first().toDouble(), 345.0);
        // A stored catalogue spares the request. Other tests rely on this when they treat request
        // 0 as the one they caused themselves.
        QVERIFY(pageCounts(fake->http).isEmpty());
    }

    void reloadsWhenThePositionMoved_data()
    {
        // Positions are compared with 50, 15. Each axis is judged on its own and 0.001 degrees
        // already counts as moved: 50.001 reloads and 50.0009 does not, and 0.0005 on both axes
        // does not add up to a move.
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("not moved") << 50.0 << 15.0 << false << false;
        QTest::newRow("0.0009 north") << 50.0009 << 15.0 << false << false;
        QTest::newRow("0.001 north") << 50.001 << 15.0 << false << true;
        QTest::newRow("0.001 west") << 50.0 << 14.999 << false << true;
        QTest::newRow("0.0005 both ways") << 50.0005 << 15.0005 << false << false;
        QTest::newRow("far away") << 49.2 << 16.6 << false << true;
        // getLocation gives the marker [0, 0]: no place to have moved from.
        QTest::newRow("geolocation refused") << 50.0 << 15.0 << true << false;
    }

    void reloadsWhenThePositionMoved()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(bool, muted);
        QFETCH(bool, reloads);
        // Thirty rows, more than one page of 25, so that the expected count of 30 shows that a
        // reload asks for as many rows as there are and not for a fixed page.
        storeCatalogue(companies(range(1, 30)));
        AppState::initializeGeolocation();
        // A first fix close to the last request's position reloads nothing by itself.
        fake->geolocation.report(50.0001, 15.0);
        fake->geolocation.report(latitude, longitude);
        // Set after the reports, so the screen's own question for the location is the one that is
        // refused.
        fake->geolocation.muted = muted;
        // Only requests sent by the build below are to be counted.
        fake->http.clear();

        auto screen = buildScreen();
        // A reload asks for the rows the list has (count 0 added).
        QCOMPARE(pageCounts(fake->http), reloads ? QList<int>{30} : QList<int>{});
        // Like the first load, a reload started by the build does not hold the list; only a pull
        // does.
        QVERIFY(!screen->loading());
    }

    void sessionStart_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QJsonObject>("properties");
        QTest::newRow("logged in") << true << QJsonObject{{"user email", "jan@firma.cz"}};
        QTest::newRow("nobody") << false << QJsonObject{};
    }

    void sessionStart()
    {
        QFETCH(bool, loggedIn);
        QFETCH(QJsonObject, properties);
        storeCatalogue(companies({1}));
        // The login comes before the build because the event is sent during the build, with the
        // user known at that moment.
        if (loggedIn)
            logIn();
        auto screen = buildScreen();
        // Comparing the whole list of names also shows that the build sends no second event.
        QCOMPARE(fake->analytics.names(), QStringList{Tracker::SESSION_START});
        QCOMPARE(fake->analytics.events.first().properties, properties);
    }

    void homePageLoadedAfterFiveSeconds()
    {
        storeCatalogue(companies({1}));
        // The flag is static, so it is cleared first; a later true can then come only from this
        // screen.
        AppState::homePageNotLoaded();
        auto screen = buildScreen();
        // One millisecond short of five seconds, then the missing one, which pins the delay to
        // exactly 5000.
        fake->scheduler.advance(4999);
        QVERIFY(!AppState::getHomePageLoaded());
        fake->scheduler.advance(1);
        QVERIFY(AppState::getHomePageLoaded());
    }

    void menuOnceTheUnreadNewsAreKnown_data()
    {
        // `unread` is the expected count after the reply; the successful reply below holds two
        // news items, hence 2.
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("unread");
        QTest::newRow("no push token") << QString() << false << 0;
        QTest::newRow("news loaded") << "dev-1" << false << 2;
        // The menu is the app's navigation: it comes even without the news.
        QTest::newRow("news request failed") << "dev-1" << true << 0;
    }

    void menuOnceTheUnreadNewsAreKnown()
    {
        QFETCH(QString, token);
        QFETCH(bool, fails);
        QFETCH(int, unread);
        storeCatalogue(companies({1}));
        // Set before the build, which decides by the token whether there are news to wait for.
        PushNotificationHelper::setToken(token);
        auto screen = buildScreen();
        // Without a token the menu is there at once and no reply has to be given.
        if (token.isEmpty()) {
            QVERIFY(screen->hasMenu());
            return;
        }
        QVERIFY(!screen->hasMenu());
        // The stored catalogue keeps the build from loading a page, so the waiting request 0 is
        // the one for the news.
        if (fails)
            fake->http.fail(0);
        else
            fake->http.respond(0, R"({"id_notifikace":[{"id":1,"message":"Sleva","zaznam_id":4},
                                                       {"id":2,"message":"Brigáda","zaznam_id":8}]})");
        QVERIFY(screen->hasMenu());
        QCOMPARE(screen->unreadNewsCount(), unread);
    }

    // --- pulling ----------------------------------------------------------------------------------------

    void barsStartFullUntilTheFirstScroll()
    {
        storeCatalogue(companies(range(1, 30)));
        auto screen = buildScreen();
        // Both bars are shown at full ratio after the build, without any pull having happened and
        // without a request.
        QVERIFY(screen->refreshVisible());
        QVERIFY(screen->loadMoreVisible());
        QCOMPARE(screen->refreshRatio(), 1.0);
        QCOMPARE(screen->loadMoreRatio(), 1.0);
        // The arguments are the position, the height of the content and the height of the view.
        // Position 0 is neither above the top nor past the end at 6000 - 1000 = 5000, so both bars
        // go.
        screen->scrolled(0, 6000, 1000);
        QVERIFY(!screen->refreshVisible());
        QVERIFY(!screen->loadMoreVisible());
        QVERIFY(pageCounts(fake->http).isEmpty());
    }

    // s = 2: a reload takes a pull of 200 pixels past the top, an extension 300 past the end.
    void pullToReloadOrExtend_data()
    {
        // `position` counts from the list's top, negative when pulled down beyond it. A ratio is
        // the pull divided by the distance that triggers the load, 200 or 300 here, and is checked
        // only while its bar is visible. `savedPosition` matters only in rows that load.
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("contentHeight");
        QTest::addColumn<bool>("refreshVisible");
        QTest::addColumn<double>("refreshRatio");
        QTest::addColumn<bool>("loadMoreVisible");
        QTest::addColumn<double>("loadMoreRatio");
        QTest::addColumn<int>("showCount"); // the page asked for; 0: none
        QTest::addColumn<QString>("event");
        QTest::addColumn<double>("savedPosition");

        // 30 rows in a 1000 pixel list whose end stands at 5000.
        QTest::newRow("at rest") << 0.0 << 6000.0 << false << 0.0 << false << 0.0 << 0 << "" << 0.0;
        QTest::newRow("in the middle") << 2500.0 << 6000.0 << false << 0.0 << false << 0.0 << 0 << "" << 0.0;
        QTest::newRow("down 199") << -199.0 << 6000.0 << true << 0.995 << false << 0.0 << 0 << "" << 0.0;
        // The pull is cut to whole pixels before dividing: 199.9 becomes 199, and 199 / 200 is
        // 0.995, so the load does not start a fraction early.
        QTest::newRow("down 199.9, truncated")
            << -199.9 << 6000.0 << true << 0.995 << false << 0.0 << 0 << "" << 0.0;
        // Reaching the distance is enough. The reload asks for the 30 rows already shown and
        // resets the saved position to the top.
        QTest::newRow("down 200 reloads")
            << -200.0 << 6000.0 << true << 1.0 << false << 0.0 << 30 << Tracker::LIST_REFRESHED << 0.0;
        // The ratio is not capped at 1: 260 / 200 gives 1.3.
        QTest::newRow("down 260 reloads")
            << -260.0 << 6000.0 << true << 1.3 << false << 0.0 << 30 << Tracker::LIST_REFRESHED << 0.0;
        QTest::newRow("at the end") << 5000.0 << 6000.0 << false << 0.0 << false << 0.0 << 0 << "" << 0.0;
        QTest::newRow("299 past the end")
            << 5299.0 << 6000.0 << false << 0.0 << true << (299 / 300.0) << 0 << "" << 0.0;
        // An extension asks for the 30 rows plus a page of 25, 55 in all. The position saved is
        // the end at 5000 and not the overshoot at 5300, so the list can stand there again when
        // the new rows arrive.
        QTest::newRow("300 past the end extends")
            << 5300.0 << 6000.0 << false << 0.0 << true << 1.0 << 55 << Tracker::LIST_EXTENDED << 5000.0;
        // A list shorter than its view ends where it begins.
        QTest::newRow("short list pushed up 300")
            << 300.0 << 500.0 << false << 0.0 << true << 1.0 << 55 << Tracker::LIST_EXTENDED << 0.0;
    }

    void pullToReloadOrExtend()
    {
        QFETCH(double, position);
        QFETCH(double, contentHeight);
        QFETCH(bool, refreshVisible);
        QFETCH(double, refreshRatio);
        QFETCH(bool, loadMoreVisible);
        QFETCH(double, loadMoreRatio);
        QFETCH(int, showCount);
        QFETCH(QString, event);
        QFETCH(double, savedPosition);
        storeCatalogue(companies(range(1, 30)));
        // A value no data row expects as a result; finding it unchanged proves that a pull without
        // a load saves nothing.
        AppState::setListPosition(777);
        auto screen = buildScreen();
        // The build has already recorded the session start, which would spoil the comparison of
        // event names.
        fake->analytics.events.clear();

        screen->scrolled(position, contentHeight, 1000);
        QCOMPARE(screen->refreshVisible(), refreshVisible);
        if (refreshVisible)
            QCOMPARE(screen->refreshRatio(), refreshRatio);
        QCOMPARE(screen->loadMoreVisible(), loadMoreVisible);
        if (loadMoreVisible)
            QCOMPARE(screen->loadMoreRatio(), loadMoreRatio);
        QCOMPARE(pageCounts(fake->http), showCount ? QList<int>{showCount} : QList<int>{});
        // In contrast to the build's own load, a pull puts the screen into its loading state until
        // the reply or failure.
        QCOMPARE(screen->loading(), showCount != 0);
        QCOMPARE(fake->analytics.names(), event.isEmpty() ? QStringList{} : QStringList{event});
        QCOMPARE(AppState::getListPosition(), showCount ? savedPosition : 777.0);
        if (showCount)
            QVERIFY(fake->alerts.visible().first().waitingIcon);
    }

    void pullDuringAPullLoadStartsNothing()
    {
        storeCatalogue(companies(range(1, 30)));
        auto screen = buildScreen();
        screen->scrolled(-200, 6000, 1000);
        QCOMPARE(pageCounts(fake->http), QList<int>{30});
        // Both pulls are past their distances, 200 and 300, and would each start a load if none
        // were running.
        screen->scrolled(-400, 6000, 1000);
        screen->scrolled(5400, 6000, 1000);
        QCOMPARE(pageCounts(fake->http), QList<int>{30});
        // The bar still follows the finger.
        QCOMPARE(screen->loadMoreRatio(), 400 / 300.0);

        fake->http.respond(0, catalogueReply(companies(range(1, 30))));
        QVERIFY(!screen->loading());
        screen->scrolled(-200, 6000, 1000);
        // The first load has been answered, so the same pull works again; the history now holds
        // both requests.
        QCOMPARE(pageCounts(fake->http), QList<int>({30, 30}));
    }

    void pullDuringTheBuildsOwnLoadStartsASecond()
    {
        auto screen = buildScreen();
        QCOMPARE(pageCounts(fake->http), QList<int>{25});
        QVERIFY(!screen->loading());
        screen->scrolled(-200, 0, 1000);
        // With no rows yet there is nothing to count, so the reload asks for a first page of 25
        // and not for 0. The build's request is still waiting and does not block the pull, since
        // it never set the loading state.
        QCOMPARE(pageCounts(fake->http), QList<int>({25, 25}));
        QVERIFY(screen->loading());
    }

    void reloadReplacesTheRowsAndStandsAtTheTop()
    {
        storeCatalogue(companies({1, 2, 3}));
        auto screen = buildScreen();
        // Connected after the build, so the position the build asks for is not counted and the
        // single signal below belongs to the reload.
        QSignalSpy positions(screen.get(), &HomeScreen::listPositionRequested);
        screen->scrolled(-200, 300, 1000);
        fake->http.respond(0, catalogueReply(companies({7, 8})));
        // The old rows 1, 2 and 3 are gone: a reload replaces the list and does not merge into it.
        QCOMPARE(idsOf(screen->items()), QList<int>({7, 8}));
        QCOMPARE(positions.count(), 1);
        QCOMPARE(positions.first().first().toDouble(), 0.0);
        QVERIFY(!screen->loading());
        QVERIFY(fake->alerts.visible().isEmpty());
    }

    // The catalogue answers a failed load with its alert (or nothing when the area is empty); the list
    // becomes usable again.
    void failedLoadEndsTheLoadingState_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("serverError");
        QTest::newRow("no connection") << "io" << true;
        QTest::newRow("unreadable reply") << "garbage" << true;
        QTest::newRow("nothing even in the widest area") << "empty" << false;
    }

    void failedLoadEndsTheLoadingState()
    {
        QFETCH(QString, failure);
        QFETCH(bool, serverError);
        storeCatalogue(companies(range(1, 30)));
        auto screen = buildScreen();
        // Pulled 300 past the end at 5000, which starts an extension.
        screen->scrolled(5300, 6000, 1000);
        QVERIFY(screen->loading());
        // The first two failures answer request 0 directly. An empty area can lead to further
        // requests over wider ones, so that case is answered by path and not by index.
        if (failure == "io")
            fake->http.fail(0);
        else if (failure == "garbage")
            fake->http.respond(0, QStringLiteral("<html>502 Bad Gateway</html>"));
        else
            fake->http.replyTo(cataloguePath, catalogueReply({}), true);
        fake->http.deliverAll();

        QVERIFY(!screen->loading());
        // A load that brings nothing leaves the rows as they were, in each of the three cases.
        QCOMPARE(idsOf(screen->items()), range(1, 30));
        const auto visible = fake->alerts.visible();
        QCOMPARE(visible.size(), serverError ? 1 : 0);
        if (serverError)
            QCOMPARE(visible.first().message, L::current().SERVER_ERROR());
        // The next pull loads again.
        const qsizetype sent = pageCounts(fake->http).size();
        screen->scrolled(-200, 6000, 1000);
        // Compared with the count taken before the pull, because the empty case may have sent more
        // than one request by then.
        QCOMPARE(pageCounts(fake->http).size(), sent + 1);
    }

    // --- tapping ----------------------------------------------------------------------------------------

    void tapOpensAStoredCompanyAtOnce()
    {
        storeCatalogue(companies({3, 7, 9}));
        // A value other than the home screen's, so the tap itself must have written "homeScreen"
        // below.
        AppState::setLastScreenEvent(QStringLiteral("mapScreen"));
        auto screen = buildScreen();
        QSignalSpy events(screen.get(), &Screen::screenEvent);
        // Gives the screen a position to remember; the tap saves it so that the way back finds the
        // list at 123.
        screen->scrolled(123, 6000, 1000);
        // The argument is the index of the row, not an id. Sorted by distance the rows are 3, 7,
        // 9, so index 1 is company 7.
        screen->itemTapped(1);

        QCOMPARE(events.count(), 1);
        QCOMPARE(events.first().first().toString(), QStringLiteral("detailScreen"));
        QCOMPARE(AppState::getSelectedDetail(), 7);
        QCOMPARE(AppState::getLastScreenEvent(), QStringLiteral("homeScreen"));
        QCOMPARE(AppState::getListPosition(), 123.0);
        // The record is in the store, so neither a detail request nor a busy indicator is needed.
        QVERIFY(!fake->http.targets().join(' ').contains(detailPath));
        QVERIFY(fake->alerts.visible().isEmpty());
    }

    void tapFetchesACompanyMissingFromTheStore_data()
    {
        QTest::addColumn<bool>("arrives");
        QTest::newRow("fetched") << true;
        QTest::newRow("cannot be fetched") << false;
    }

    void tapFetchesACompanyMissingFromTheStore()
    {
        QFETCH(bool, arrives);
        // The list was built from a catalogue with company 12; a later load (at another position) no longer
        // holds it.
        storeCatalogue(companies({3, 12}));
        // The rows are made here. Changing the stored array below does not alter them, which
        // leaves company 12 listed but missing from the store.
        auto screen = buildScreen();
        AppState::store().set(QStringLiteral("kovalith"), companies({3}));
        QSignalSpy events(screen.get(), &Screen::screenEvent);
        QCOMPARE(idsOf(screen->items()), QList<int>({3, 12}));
        screen->itemTapped(1);

        // The detail screen must wait for the record, so nothing is raised until the reply
        // arrives.
        QCOMPARE(events.count(), 0);
        QCOMPARE(fake->http.targets().last(), detailPath + "?id=12");
        QCOMPARE(fake->alerts.visible().size(), 1);
        QVERIFY(fake->alerts.visible().first().waitingIcon);
        // Meanwhile another selection (a push notification) must not open the wrong company.
        AppState::selectDetail(3);

        if (arrives) {
            // The detail request is the newest one waiting. Its reply has the catalogue's form,
            // with the one company in the list.
            fake->http.respond(fake->http.pendingCount() - 1, catalogueReply(companies({12})));
            QCOMPARE(events.count(), 1);
            QCOMPARE(events.first().first().toString(), QStringLiteral("detailScreen"));
            // Company 12 is selected again although 3 was chosen in between: the reply opens the
            // company that was tapped, not whichever is selected when it arrives.
            QCOMPARE(AppState::getSelectedDetail(), 12);
            QVERIFY(fake->alerts.visible().isEmpty());
        } else {
            fake->http.fail(fake->http.pendingCount() - 1);
            QCOMPARE(events.count(), 0);
            // The busy indicator goes at its own time-out; the list stays.
            fake->scheduler.advance(18001);
            QVERIFY(fake->alerts.visible().isEmpty());
            QCOMPARE(events.count(), 0);
            QCOMPARE(screen->items().size(), 2);
        }
    }

    // The screen is dropped when another is shown; a late reply opens nothing from the screen left behind.
    void replyAfterTheScreenIsGone()
    {
        storeCatalogue(companies({3, 12}));
        auto screen = buildScreen();
        AppState::store().set(QStringLiteral("kovalith"), companies({3}));
        // Starts the detail request; the pull in the next line adds a catalogue request, so two
        // replies are outstanding when the screen goes.
        screen->itemTapped(1);
        screen->scrolled(-200, 300, 1000);
        screen.reset();
        AppState::selectDetail(3);
        fake->http.replyTo(detailPath, catalogueReply(companies({12})));
        fake->http.replyTo(cataloguePath, catalogueReply(companies({5})));
        // The count proves that both late replies were really delivered, so the unchanged
        // selection is not merely due to nothing having arrived.
        QCOMPARE(fake->http.deliverAll(), 2);
        QCOMPARE(AppState::getSelectedDetail(), 3);
    }

    // --- rows -------------------------------------------------------------------------------------------

    void rowTexts_data()
    {
        // Short distances show as metres (0.35 gives 350 m), middle ones with two decimals, and
        // far ones as whole kilometres that are cut and not rounded: 12.7 gives 12. Without a
        // distance a hidden company shows the suffix alone.
        QTest::addColumn<QVariantMap>("item");
        QTest::addColumn<QString>("distance");
        QTest::newRow("km") << QVariantMap{{"distance", "2.34"}, {"stav", "true"}} << "2.34 km";
        QTest::newRow("m") << QVariantMap{{"distance", "0.35"}, {"stav", "true"}} << "350 m";
        QTest::newRow("far") << QVariantMap{{"distance", "12.7"}, {"stav", "true"}} << "12 km";
        QTest::newRow("hidden") << QVariantMap{{"distance", "1.5"}, {"stav", "false"}}
                                << QString("1.50 km") + MainListItemRenderer::HIDDEN_SUFFIX;
        QTest::newRow("no distance") << QVariantMap{{"stav", "true"}} << QString();
        QTest::newRow("hidden, no distance")
            << QVariantMap{{"stav", "false"}} << MainListItemRenderer::HIDDEN_SUFFIX;
    }

    void rowTexts()
    {
        QFETCH(QVariantMap, item);
        QFETCH(QString, distance);
        // No window or engine is needed: the row works out its texts from the item alone.
        MainListItemRenderer row;
        row.setItem(item);
        QCOMPARE(row.distanceText(), distance);
    }

    // Without the number of ratings the mean decides; with it, the number does, and follows the stars.
    void rowRatings_data()
    {
        // `changes` is laid over a plain company record, which has a mean of 3.5 and no count; an
        // existing key is replaced.
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<bool>("noRatings");
        QTest::addColumn<QString>("countText");
        QTest::newRow("mean, no count") << QJsonObject{{"hodnoceni", 3.5}} << false << QString();
        QTest::newRow("mean 0, no count") << QJsonObject{{"hodnoceni", 0}} << true << QString();
        QTest::newRow("counted") << QJsonObject{{"hodnoceni", 3.5}, {"pocetHodnoceni", 8}} << false << "(8)";
        QTest::newRow("counted none") << QJsonObject{{"hodnoceni", 0}, {"pocetHodnoceni", 0}} << true << QString();
    }
    void rowRatings()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(bool, noRatings);
        QFETCH(QString, countText);
        QJsonObject record = company(2, 0.2);
        for (auto it = changes.begin(); it != changes.end(); ++it)
            record.insert(it.key(), it.value());
        storeCatalogue({record});
        auto screen = buildScreen();
        MainListItemRenderer row;
        // The row receives the item as the screen made it, so the test covers the way from the
        // service's record to the text and not just the row.
        row.setItem(screen->items().at(0).toMap());
        QCOMPARE(row.noRatingsText().isEmpty(), !noRatings);
        QCOMPARE(row.ratingsCountText(), countText);
    }

    // A hidden company's row as a company record makes it.
    void hiddenCompanyRowSaysSo()
    {
        QJsonArray list = companies({2});
        list.append(company(4, 0.8, false));
        storeCatalogue(list);
        auto screen = buildScreen();
        MainListItemRenderer row;
        // Company 4 lies 0.8 km away and company 2 lies 0.2 km, so the hidden one is the second
        // row.
        row.setItem(screen->items().at(1).toMap());
        QCOMPARE(row.distanceText(), QStringLiteral("800 m (záznam je skrytý)"));
        row.setItem(screen->items().at(0).toMap());
        QCOMPARE(row.distanceText(), QStringLiteral("200 m"));
    }

    // Lists recycle rows: a row given another company shows that one, all of it.
    void recycledRowShowsItsNewCompany()
    {
        view = std::make_unique<ScreenTestWindow>(QSize(480, 200));
        view->engine().addImportPath(QStringLiteral("qrc:/qt/qml"));
        auto* row = qobject_cast<MainListItemRenderer*>(view->show("MainListItemRenderer { width: 480 }"));
        QVERIFY(row);
        // Only the width is given; the row sets its own height of 100 × s, which is 200 at the
        // default profile's scale of 2.
        QCOMPARE(row->height(), 200.0);
        auto* stars = row->findChild<RatingStars*>();
        QVERIFY(stars);
        row->setItem({{"text", "Pekárna"},
                      {"hodnoceni", 4.0},
                      {"distance", "0.2"},
                      {"stav", "true"},
                      {"nabidka", "Chléb"},
                      {"imgUrl", ""}});
        QCOMPARE(stars->rating(), 4.0);
        // Each value differs from the first company's, so a single one left over would show in the
        // checks below.
        row->setItem({{"text", "Kavárna"},
                      {"hodnoceni", 1.5},
                      {"distance", "3"},
                      {"stav", "false"},
                      {"nabidka", "Káva"},
                      {"imgUrl", ""}});
        QCOMPARE(row->name(), QStringLiteral("Kavárna"));
        QCOMPARE(row->offerText(), QStringLiteral("Káva"));
        QCOMPARE(row->distanceText(), QStringLiteral("3.00 km (záznam je skrytý)"));
        QCOMPARE(stars->rating(), 1.5);
        // Reads the text items that are actually drawn. The accessors checked above could be right
        // while an item on screen still shows the former company.
        QStringList texts;
        for (QQuickItem* child : row->childItems()) {
            // Qt keeps the class of text items private, so it is recognised by its name.
            if (child->inherits("QQuickText"))
                texts.append(child->property("text").toString());
        }
        QVERIFY(texts.contains("Kavárna"));
        QVERIFY(texts.contains("Káva"));
        QVERIFY(!texts.contains("Pekárna"));
    }

    void logoReplacesThePlaceholderOnceLoaded_data()
    {
        QTest::addColumn<bool>("served");
        QTest::newRow("loaded") << true;
        QTest::newRow("fails") << false;
    }

    void logoReplacesThePlaceholderOnceLoaded()
    {
        QFETCH(bool, served);
        // The server shares this thread, so the picture can arrive only while the QTRY macro below
        // runs the event loop.
        LogoServer logos;
        view = std::make_unique<ScreenTestWindow>(QSize(480, 200));
        view->engine().addImportPath(QStringLiteral("qrc:/qt/qml"));
        auto* row = qobject_cast<MainListItemRenderer*>(view->show("MainListItemRenderer { width: 480 }"));
        QVERIFY(row);
        QQuickItem* placeholder = nullptr;
        QQuickItem* picture = nullptr;
        // The row offers no access to these two items, so the placeholder is known by its texture
        // name and the picture by Qt's class name.
        for (QQuickItem* item : row->findChildren<QQuickItem*>()) {
            if (item->property("texture").toString() == "opicka")
                placeholder = item;
            if (item->inherits("QQuickImage"))
                picture = item;
        }
        QVERIFY(placeholder && picture);
        // The placeholder is visible before the row has an item, so hiding it can only be the work
        // of the loaded picture.
        QVERIFY(placeholder->isVisible());
        row->setItem({{"text", "Pekárna"}, {"imgUrl", served ? logos.url(3) : logos.missingUrl()}});
        // Image.Ready is 1, Image.Error 3.
        QTRY_COMPARE_WITH_TIMEOUT(picture->property("status").toInt(), served ? 1 : 3, 10000);
        // After a failed load the placeholder stays, so the row is not left with an empty space.
        QCOMPARE(placeholder->isVisible(), !served);
    }

    // --- the view ---------------------------------------------------------------------------------------

    void tapOnARowOpensItsCompany()
    {
        storeCatalogue(companies({3, 7, 9}));
        HomeScreen* screen = showScreen();
        QVERIFY(screen);
        QSignalSpy events(screen, &Screen::screenEvent);
        // Rows are created once the window has laid out its list, not at once by showScreen(),
        // hence the wait.
        QTRY_COMPARE(rows().size(), 3);
        MainListItemRenderer* second = rows().at(1);
        QCOMPARE(second->name(), QStringLiteral("Firma 7"));
        // The middle of the row in window coordinates, so the tap passes through the real item
        // tree and not through itemTapped() directly.
        view->press(second->mapToScene(QPointF(second->width() / 2, second->height() / 2)));
        QCOMPARE(events.count(), 1);
        QCOMPARE(events.first().first().toString(), QStringLiteral("detailScreen"));
        QCOMPARE(AppState::getSelectedDetail(), 7);
    }

    void listStandsWhereItWasAfterAnExtension()
    {
        storeCatalogue(companies(range(1, 30)));
        HomeScreen* screen = showScreen();
        QVERIFY(screen);
        // The list has to be longer than its view, otherwise its end would be its top and the
        // position checks below would prove nothing.
        QVERIFY(listEnd() > 0);
        const double end = listEnd();
        scrollListTo(end);
        // Standing exactly at the end is not a pull; the load needs the overshoot added in the
        // next line.
        QVERIFY(pageCounts(fake->http).isEmpty());
        scrollListTo(end + HomeScreen::LOAD_MORE_PULL * screen->scale());
        QCOMPARE(pageCounts(fake->http), QList<int>{55});
        // The list does not take input while a pull's load runs, and is given back with the reply.
        QVERIFY(!list()->isEnabled());

        fake->http.respond(fake->http.pendingCount() - 1, catalogueReply(companies(range(1, 55))));
        QVERIFY(list()->isEnabled());
        QCOMPARE(screen->items().size(), 55);
        // It stands at the former end, without the overshoot of the pull, although the content
        // below has grown.
        QCOMPARE(listPosition(), end);
        // The new rows are below.
        QVERIFY(listEnd() > end);
    }

    // A pull that brings no more companies than the list had leaves it saying it has reached its end; a
    // load that brings as many as it asked for does not.
    void listSaysWhenItHasReachedItsEnd_data()
    {
        // The pull asks for 55. Receiving 30 or 41 is less than that, so there can be no more;
        // exactly 55 leaves open whether more would follow.
        QTest::addColumn<int>("answered");
        QTest::addColumn<bool>("end");
        QTest::newRow("nothing more") << 30 << true;
        QTest::newRow("a few more") << 41 << true;
        QTest::newRow("a whole page more") << 55 << false;
    }
    void listSaysWhenItHasReachedItsEnd()
    {
        QFETCH(int, answered);
        QFETCH(bool, end);
        storeCatalogue(companies(range(1, 30)));
        HomeScreen* screen = showScreen();
        QVERIFY(screen);
        QVERIFY(!screen->reachedEnd());
        scrollListTo(listEnd() + HomeScreen::LOAD_MORE_PULL * screen->scale());
        QCOMPARE(pageCounts(fake->http), QList<int>{55});
        fake->http.respond(fake->http.pendingCount() - 1, catalogueReply(companies(range(1, answered))));
        QCOMPARE(screen->items().size(), answered);
        QCOMPARE(screen->reachedEnd(), end);
        // listEnd() is measured again here, as the answered rows may have changed the content
        // height.
        scrollListTo(listEnd());
        // The end marker may not exist until the list has reached it, so a missing item counts as
        // not visible.
        QTRY_COMPARE(view->find("listEnd") != nullptr && view->find("listEnd")->isVisible(), end);
    }

    void listStandsAtTheTopAfterAReload()
    {
        storeCatalogue(companies(range(1, 30)));
        AppState::setListPosition(900);
        HomeScreen* screen = showScreen();
        QVERIFY(screen);
        // The position saved before the build has been passed on to the real list.
        QCOMPARE(listPosition(), 900.0);
        scrollListTo(-100 * screen->scale());
        QCOMPARE(pageCounts(fake->http), QList<int>{30});
        // The ids from 40 on share none with the former rows 1 to 30, so the first row's name
        // proves that the rows were replaced.
        fake->http.respond(fake->http.pendingCount() - 1, catalogueReply(companies(range(40, 30))));
        QCOMPARE(listPosition(), 0.0);
        QCOMPARE(rows().first()->name(), QStringLiteral("Firma 40"));
    }

    void logoTapScrollsToTheTop()
    {
        storeCatalogue(companies(range(1, 30)));
        AppState::setListPosition(1500);
        HomeScreen* screen = showScreen();
        QVERIFY(screen);
        QCOMPARE(listPosition(), 1500.0);
        QQuickItem* logo = view->find("logo");
        QVERIFY(logo);
        const QPointF centre = logo->mapToScene(QPointF(logo->width() / 2, logo->height() / 2));
        view->press(centre);
        // The list takes time to scroll up, so the position is awaited.
        QTRY_COMPARE_WITH_TIMEOUT(listPosition(), 0.0, 5000);
        // Arriving at the top must not overshoot into a reload.
        QVERIFY(pageCounts(fake->http).isEmpty());
    }

    // --- a start without the service ----------------------------------------------------------------------

    // Answers the oldest waiting catalogue request with `reply`, or with an I/O error.
    void answerCatalogue(const std::optional<QString>& reply)
    {
        // Qt Test does not run a slot that takes an argument, so this helper can stand among the
        // tests. It fails when no catalogue request is waiting, which shows that a retry was not
        // sent at the expected time.
        QVERIFY2(fake->http.respondToOldest(cataloguePath, reply), "no catalogue request waits");
    }

    void offlineStartShowsTheStoredListUnderABanner_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("banner");
        QTest::newRow("English") << L::ENGLISH << QStringLiteral("Offline – list from 12:07");
        QTest::newRow("Czech") << L::CZECH << QStringLiteral("Offline – seznam z 12:07");
        QTest::newRow("a stored Spanish") << L::SPANISH << QStringLiteral("Sin conexión – lista de las 12:07");
    }

    void offlineStartShowsTheStoredListUnderABanner()
    {
        // Two runs of the app are played: the first loads and stores a catalogue, the second
        // starts from the same stores without reaching the service, then recovers.
        QFETCH(QString, language);
        QFETCH(QString, banner);

        // An earlier run loaded its catalogue at 12:07 and stored it.
        AppState::initializeLocalStore();
        // The fake clock starts at 12:00, so seven minutes bring it to the 12:07 that the banner
        // has to show.
        fake->scheduler.advance(7 * 60 * 1000);
        answerCatalogue(catalogueReply(companies({4, 2})));
        // Moves the clock on to 12:08, so the banner's time must be that of the load and not of
        // the run's end.
        fake->scheduler.advance(60 * 1000);
        // Copied before the platform is replaced in the next line, which would take the stored
        // data with it.
        const QHash<QString, QJsonObject> stores = fake->store.stores;
        fake = std::make_unique<FakePlatform>();
        // A new platform with the old stores is a restart on the same device: stored data survive,
        // while requests, alerts and the clock begin anew.
        fake->store.stores = stores;
        // The language is static state that a real restart would lose, so it is reset before the
        // test's language is set.
        L::reset();
        useProfile(evenScale);
        L::setCurrentLanguage(language);

        // This start cannot reach the service.
        AppState::initializeLocalStore();
        answerCatalogue(std::nullopt);
        HomeScreen* screen = showScreen();
        QVERIFY(screen);
        // The first run received 4, 2; read back from the store they are sorted by distance.
        QCOMPARE(idsOf(screen->items()), QList<int>({2, 4}));
        QCOMPARE(screen->offlineText(), banner);
        QQuickItem* bar = view->find("offlineBanner");
        QVERIFY(bar && bar->isVisible());
        QCOMPARE(bar->y(), double(screen->headerHeight()));
        // From top to bottom: header, banner, list. The banner pushes the list down and does not
        // cover it.
        QCOMPARE(list()->y(), bar->y() + bar->height());
        // A failed pull raises an alert, but a failed start with a stored list makes do with the
        // banner.
        QVERIFY(fake->alerts.visible().isEmpty());
        saveScreenshot(QStringLiteral("home-offline-") + language);

        // The first try in the background fails, the second gets through: a fresh list and no banner.
        fake->scheduler.advance(2000);
        answerCatalogue(std::nullopt);
        QCOMPARE(screen->offlineText(), banner);
        // The wait grows after a failure: two seconds before the first try, four before the
        // second.
        fake->scheduler.advance(4000);
        answerCatalogue(catalogueReply(companies({7, 3})));
        // The reply to a background try was 7, 3, yet the rows are sorted. It was requested by
        // AppState and not by the screen, whose own loads keep the service's order.
        QCOMPARE(idsOf(screen->items()), QList<int>({3, 7}));
        QCOMPARE(screen->offlineText(), QString());
        QVERIFY(!bar->isVisible());
        // With the banner gone the list moves up to the header again.
        QCOMPARE(list()->y(), double(screen->headerHeight()));
    }

    void footerHalvesShowAndHideTheMap()
    {
        storeCatalogue(companies({1}));
        HomeScreen* screen = showScreen();
        QVERIFY(screen);
        Footer* footer = screen->footer();
        QVERIFY(footer);
        QCOMPARE(footer->footerState(), QStringLiteral("fooLeft"));
        footer->pressRight();
        QVERIFY(screen->mapVisible());
        footer->pressLeft();
        QVERIFY(!screen->mapVisible());
    }

    // Back from a company opened on the map the home screen shows the map again, once; back from one
    // opened from the list it shows the list.
    void mapShowsAgainAfterACompanyOpenedOnIt_data()
    {
        QTest::addColumn<bool>("fromMap");
        QTest::newRow("opened on the map") << true;
        QTest::newRow("opened from the list") << false;
    }
    void mapShowsAgainAfterACompanyOpenedOnIt()
    {
        QFETCH(bool, fromMap);
        storeCatalogue(companies({1}));
        HomeScreen* screen = showScreen();
        QVERIFY(screen);
        if (fromMap) {
            screen->footer()->pressRight();
            // The map passes on the link that was tapped; the last part of its path is the
            // company's id, here 1.
            screen->navigateToDetail(QStringLiteral("http://127.0.0.1:8080/gm/detail/1"));
        } else {
            screen->itemTapped(0);
        }
        QCOMPARE(AppState::getSelectedDetail(), 1);

        // Builds a new screen, as coming back does. The wish to see the map therefore has to be
        // kept outside the screen that was left.
        screen = showScreen();
        QVERIFY(screen);
        QCOMPARE(screen->mapVisible(), fromMap);
        QCOMPARE(screen->footer()->footerState(), fromMap ? QStringLiteral("fooRight") : QStringLiteral("fooLeft"));

        // Only the way back from that company: the next build shows the list.
        screen = showScreen();
        QVERIFY(!screen->mapVisible());
    }

    // A row is white with a thin line of the list's background under it, 100 × s high.
    void rowsLeaveAThinLine_data()
    {
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QSize>("resolution");
        QTest::addColumn<double>("dpi");
        QTest::newRow("android") << android.manufacturer << android.resolution << android.dpi;
        QTest::newRow("ios") << iPhone.manufacturer << iPhone.resolution << iPhone.dpi;
    }

    void rowsLeaveAThinLine()
    {
        QFETCH(QString, manufacturer);
        QFETCH(QSize, resolution);
        QFETCH(double, dpi);
        useProfile({manufacturer, resolution, dpi});
        LogoServer logos;
        // Varied names, texts and logos in place of plain companies, for the sake of the saved
        // pictures.
        storeCatalogue(showcase(logos));
        HomeScreen* screen = showScreen();
        QVERIFY(screen);
        // Waits for the rows before logosSettled(), which would be true for a list that has none
        // yet.
        QTRY_VERIFY(rows().size() >= 5);
        QCOMPARE(int(rows().first()->height()), int(100 * screen->scale()));
        // Every logo in view has loaded (or failed to) before the picture is taken.
        QTRY_VERIFY_WITH_TIMEOUT(logosSettled(), 10000);
        const QImage shown = view->window().grabWindow();
        MainListItemRenderer* first = rows().first();
        // The y coordinate just below the first row, in window pixels.
        const int bottom = int(first->mapToScene(QPointF(0, first->height())).y());
        // The line is s thick, rounded, and at least one pixel so that it does not vanish at small
        // scales.
        const int line = std::max(1, qRound(screen->scale()));
        VelmoraTheme theme;
        // Sampled at x = 2. With a line of 2 pixels, bottom - 1 and bottom - 2 belong to the line,
        // and bottom - 3, checked next, is the row's own white.
        QCOMPARE(QColor(shown.pixel(2, bottom - 1)), theme.listBackground());
        QCOMPARE(QColor(shown.pixel(2, bottom - line - 1)), theme.rowColor());
        saveScreenshot(QStringLiteral("home-") + QTest::currentDataTag());

        // Pulled down by 60 × s: the refresh bar shows how far, at 60 %.
        scrollListTo(-60 * screen->scale());
        QQuickItem* bar = view->find("refreshQuad");
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->width(), screen->stageWidth() * screen->refreshRatio());
        QCOMPARE(bar->opacity(), screen->refreshRatio());
        QCOMPARE(int(bar->y()), screen->headerHeight());
        // Not compared exactly, because the pull is cut to whole pixels before it is divided.
        QVERIFY(qAbs(screen->refreshRatio() - 0.6) < 0.01);
        // 60 × s is short of the 100 × s a reload takes.
        QVERIFY(pageCounts(fake->http).isEmpty());
        // Pulled, every row keeps its line of the list's background and its white top edge, wherever the
        // pull has left the list between two pixels.
        VelmoraTheme colours;
        // Fractions of a pixel put the row edges between two pixels, where rounding could swallow
        // a line or double it.
        for (double extra : {0.0, 0.3, 0.5, 0.7}) {
            scrollListTo(-60 * screen->scale() - extra);
            const QImage pulled = view->window().grabWindow();
            for (MainListItemRenderer* row : rows()) {
                const int top = qRound(row->mapToScene(QPointF(0, 0)).y());
                const int end = qRound(row->mapToScene(QPointF(0, row->height())).y());
                // Rows under the header or the footer are covered.
                if (top < screen->headerHeight() + 1 || end >= screen->stageHeight() - screen->footerHeight())
                    continue;
                int lines = 0;
                // Looks one pixel beyond the line on both sides: for a line of 2 that is 4 pixels,
                // of which exactly 2 must have the background's colour. The line may thus shift by
                // a pixel but not grow thinner or thicker.
                for (int y = end - line - 1; y <= end; ++y)
                    lines += QColor(pulled.pixel(2, y)) == colours.listBackground();
                QCOMPARE(lines, line);
                QCOMPARE(QColor(pulled.pixel(2, top)), colours.rowColor());
            }
        }
        saveScreenshot(QStringLiteral("home-") + QTest::currentDataTag() + "-pulled");
    }

    // --- two panes (tablets) ----------------------------------------------------------------------------

    void tabletsShowTheListBesideTheMapOrADetail_data()
    {
        QTest::addColumn<Profile>("profile");
        QTest::newRow("android tablet") << Profile{QStringLiteral("Android Linux"), {1600, 2560}, 320};
        QTest::newRow("ipad") << Profile{QStringLiteral("iOS Apple"), {1536, 2048}, 264};
    }
    void tabletsShowTheListBesideTheMapOrADetail()
    {
        QFETCH(Profile, profile);
        // Comes before showScreen(), since the device decides whether the screen has two panes.
        useProfile(profile);
        storeCatalogue(companies({3, 7, 9}));
        HomeScreen* screen = showScreen();
        QVERIFY(screen);
        QVERIFY(screen->twoPane());
        // The list keeps a phone's width (360 points); the map fills the rest and there is no footer.
        QCOMPARE(int(list()->width()), AppState::listPaneWidth());
        QVERIFY(qAbs(AppState::listPaneWidth() / (screen->scale() * 196 / 160) - 360) < 1);
        // The two panes share the whole width without a gap or an overlap.
        QCOMPARE(screen->stageWidth() + screen->besideWidth(), Capabilities::screenResolutionX());
        QVERIFY(!screen->hasFooter());
        QVERIFY(screen->mapVisible());
        // The search opens over the list; the map beside it stays.
        screen->showSearchResult();
        QVERIFY(screen->mapVisible());
        screen->hideSearchResult();

        QSignalSpy events(screen, &Screen::screenEvent);
        QQuickItem* pane = view->find("detailPane");
        QVERIFY(pane);
        // Asks the pane for its content anew on each call: the detail comes and goes with the
        // pane's company, and the result is null while there is none.
        const auto paneScreen = [pane] { return pane->property("item").value<DetailScreen*>(); };
        screen->itemTapped(1);
        // On a tablet the company opens inside the home screen, so no change of screen is raised
        // as it would be on a phone.
        QCOMPARE(events.count(), 0);
        QCOMPARE(screen->paneCompany(), 7);
        QVERIFY(!screen->mapVisible());
        // The pane's content may be made later than the tap, so it is awaited; the same goes for
        // its removal below.
        QTRY_VERIFY(paneScreen());
        DetailScreen* detail = paneScreen();
        QCOMPARE(detail->stageWidth(), int(pane->width()));
        QVERIFY(pane->x() >= screen->stageWidth());
        QCOMPARE(int(pane->x() + pane->width()), Capabilities::screenResolutionX());
        QTRY_VERIFY(rows().size() == 3);
        // The list stays visible beside the detail, so it marks the row whose company is open.
        QCOMPARE(rows().at(1)->property("selected").toBool(), true);
        QCOMPARE(rows().at(0)->property("selected").toBool(), false);

        // The detail's back arrow leads home: the pane shows the map again.
        detail->raise(Main::HOME_SCREEN);
        QCOMPARE(screen->paneCompany(), 0);
        QVERIFY(screen->mapVisible());
        QTRY_VERIFY(!paneScreen());

        // The back key closes the pane first; the screen itself stays.
        screen->itemTapped(0);
        QTRY_VERIFY(paneScreen());
        // True means that the key has been used up, so it does not lead out of the screen as well.
        QVERIFY(screen->backKeyPressed());
        QCOMPARE(screen->paneCompany(), 0);
        QVERIFY(screen->mapVisible());
        QCOMPARE(events.count(), 0);

        // A pin tapped on the map opens its company as a side panel in the list's place; the map stays
        // beside it, and the panel's back arrow brings the list back.
        screen->navigateToDetail(QStringLiteral("http://127.0.0.1:8080/gm/detail/9"));
        QCOMPARE(events.count(), 0);
        QCOMPARE(screen->paneCompany(), 9);
        QVERIFY(screen->paneOverList());
        QVERIFY(screen->mapVisible());
        // Also waits for the width: as a side panel the detail takes the list's width and not that
        // of the pane beside it.
        QTRY_VERIFY(paneScreen() && paneScreen()->stageWidth() == screen->stageWidth());
        QCOMPARE(int(pane->x()), 0);
        QCOMPARE(int(pane->width()), screen->stageWidth());
        // Goes back to the last screen noted when the pin was tapped, as the back arrow does; the
        // home screen takes this as closing the panel.
        paneScreen()->raise(AppState::getLastScreenEvent());
        QCOMPARE(screen->paneCompany(), 0);
        QVERIFY(!screen->paneOverList());
        QVERIFY(screen->mapVisible());
        QCOMPARE(events.count(), 0);

        // A detail asked for on another screen opens in the pane of the home screen built next.
        AppState::selectDetail(9);
        AppState::detailInPane = true;
        screen = showScreen();
        QCOMPARE(screen->paneCompany(), 9);
        // The request is used up by the build, so the build after it does not open the pane again.
        QVERIFY(!AppState::detailInPane);
    }

    // Phones keep the single column: a tap opens the detail screen.
    // With the open-now filter on, the list keeps to open companies under a bar that says so; a list that
    // comes empty says that nothing is open, and a tap on the bar shows the closed ones too.
    void openNowBarAndItsWayOut()
    {
        storeCatalogue(companies({5, 3}));
        // Set before the build, so the bar is there from the start.
        AppState::setOpenNowOnly(true);
        HomeScreen* screen = showScreen();
        QVERIFY(screen);
        QQuickItem* bar = view->find("openNowBar");
        QVERIFY(bar && bar->isVisible());
        QVERIFY(list()->y() >= bar->y() + bar->height());

        // A pull reloads with the filter; nothing open even in the widest area.
        fake->http.clear();
        // With no company open the reload brings nothing, and the rows already shown stay until
        // the filter changes.
        screen->scrolled(-200, 6000, 1000);
        fake->http.replyTo(cataloguePath, catalogueReply({}), true);
        fake->http.deliverAll();
        QVERIFY(!fake->http.targets().isEmpty());
        // Covers the repeated requests over wider areas too: each must carry the filter.
        for (const QString& target : fake->http.targets())
            QVERIFY2(target.endsWith("&otevreno=1"), qPrintable(target));

        // The rows shown are those of the other filter only until the filter changes.
        screen->openNowFilterChanged();
        fake->http.deliverAll();
        // Unlike a plain pull that finds nothing, a change of filter empties the list, because the
        // old rows were chosen by another rule.
        QVERIFY(screen->items().isEmpty());
        QCOMPARE(view->find("openNowText")->property("text").toString(), L::current().NOTHING_OPEN_NOW());

        // Cleared so that the first target below is the request sent by the tap.
        fake->http.clear();
        view->press(bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)));
        QVERIFY(!AppState::openNowOnly());
        QVERIFY(!bar->isVisible());
        QVERIFY(!fake->http.targets().isEmpty());
        QVERIFY(!fake->http.targets().front().contains("otevreno"));
        fake->http.respond(0, catalogueReply(companies({5, 3})));
        // The screen's own load again, so the rows keep the service's order and are not sorted.
        QCOMPARE(idsOf(screen->items()), QList<int>({5, 3}));
    }

    void phonesKeepOneColumn()
    {
        useProfile({QStringLiteral("Android Linux"), {1080, 2400}, 420});
        storeCatalogue(companies({3}));
        auto screen = buildScreen();
        QVERIFY(!screen->twoPane());
        // The stage takes the full width of 1080 pixels and nothing is left for a second pane.
        QCOMPARE(screen->stageWidth(), 1080);
        QCOMPARE(screen->besideWidth(), 0);
        QVERIFY(screen->hasFooter());
        QSignalSpy events(screen.get(), &Screen::screenEvent);
        screen->itemTapped(0);
        // The counterpart to the tablet: the tap raises the change of screen and no pane company
        // is set.
        QCOMPARE(events.count(), 1);
        QCOMPARE(screen->paneCompany(), 0);
    }

private:
    // A street's worth of companies, as the demo catalogue has them.
    static QJsonArray showcase(const LogoServer& logos)
    {
        struct Entry {
            const char* name;
            double distance;
            double rating;
            const char* offer;
            bool visible;
        };
        // Ordered by distance and chosen for variety: metres, two decimals and whole kilometres, a
        // rating of 0, a hidden company, and offers both short and long.
        const QList<Entry> entries{
            {"Pekárna U Mlýna", 0.12, 4.6,
             "Čerstvý kváskový chléb každé ráno od šesti, k tomu koláče a máslové croissanty.", true},
            {"Kavárna Modrá Lípa", 0.35, 4.2, "Ke každé kávě do 10:00 domácí buchta zdarma.", true},
            {"Květinářství Jasmín", 0.8, 3.5, "Svatební kytice na zakázku, rozvoz po městě zdarma.", true},
            {"Autoservis Novák", 1.24, 2.5, "Přezutí pneumatik za 490 Kč včetně vyvážení a uskladnění.",
             true},
            {"Knihkupectví Na Rohu", 2.5, 5, "Čtenářský klub každý čtvrtek v 18:00.", false},
            {"Pizzerie Bella", 3.9, 4.75, "Pizza z pece na dřevo, po 20:00 druhá za polovic.", true},
            {"Kadeřnictví Hana", 7.45, 0, "Nové studio v Palackého ulici, objednávky i online.", true},
            {"Cukrárna Sladký Koutek", 12.3, 3.8, "Dorty na objednávku do druhého dne.", true},
        };
        QJsonArray list;
        for (int i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            // Ids start at 1 and follow the order of the entries, so entry 0 is company 1 and gets
            // the logo with the letter B.
            QJsonObject o = company(i + 1, e.distance, e.visible);
            // The literals are UTF-8 bytes, so the Czech letters need an explicit conversion.
            o["nazev"] = QString::fromUtf8(e.name);
            o["hodnoceni"] = e.rating;
            o["nabidkaText"] = QString::fromUtf8(e.offer);
            // The second company has no logo of its own.
            o["url_img"] = i == 1 ? logos.missingUrl() : logos.url(i + 1);
            list.append(o);
        }
        return list;
    }
};

// QTEST_MAIN leaves no room for steps ahead of the application object, so the test has a main of
// its own.
int main(int argc, char* argv[])
{
    // The frame's map runs on Qt WebEngine, which wants both before the application exists; as root its
    // sandbox cannot start.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    prepareMapView();
    QGuiApplication app(argc, argv);
    // Created after the application and destroyed before it, as objects with windows and engines
    // require.
    HomeScreenTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "HomeScreen_test.moc"
