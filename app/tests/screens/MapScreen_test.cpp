#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "data/LocalStore.h"
#include "data/Capabilities.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/service/ServiceHosts.h"
#include "fakes/FakePlatform.h"
#include "screen/browsing/MapScreen.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

namespace {

QStringList raised(const QSignalSpy& events)
{
    QStringList ids;
    for (const QList<QVariant>& event : events)
        ids.append(event.first().toString());
    return ids;
}

// The service's map page, a plain one unless given, on a loopback port that refuses connections until it
// serves.
class MapPageServer {
public:
    explicit MapPageServer(QByteArray page = "<html><body>map</body></html>")
        : page(std::move(page))
    {
        // A port known to be free: bound once, then let go, so that nothing answers on it.
        server.listen(QHostAddress::LocalHost);
        port = server.serverPort();
        server.close();
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    const QByteArray& body = this->page;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                                  "Content-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port); }
    bool serve() { return server.listen(QHostAddress::LocalHost, port); }

private:
    QTcpServer server;
    quint16 port = 0;
    QByteArray page;
};

} // namespace

// The map screen's ways off: each takes the web view off the stage and lets the back key go.
class MapScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    std::unique_ptr<ScreenTestWindow> window;

    MapScreen* showScreen()
    {
        window = std::make_unique<ScreenTestWindow>();
        auto* screen = qobject_cast<MapScreen*>(window->show("MapScreen { width: 480; height: 800 }"));
        if (screen && !QTest::qWaitFor([screen] { return screen->mapView() != nullptr; }))
            return nullptr;
        return screen;
    }

    QQuickItem* find(const QString& name) const
    {
        return ScreenTestWindow::itemNamed(window->window().contentItem(), name);
    }

private slots:
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        fake->useDevice(QStringLiteral("Android Linux"), {480, 800}, 240);
    }

    void cleanup()
    {
        window.reset();
        fake.reset();
        ServiceHosts::reset();
        Capabilities::setStageSize({});
    }

    // The map shows the held search's results, or with the open-now filter the open companies of the
    // list, instead of the companies around; FavoritesMapScreen keeps its own pins.
    void theMapShowsTheHeldSearchOrTheOpenList_data()
    {
        QTest::addColumn<bool>("searchHeld");
        QTest::addColumn<bool>("openNow");
        QTest::addColumn<QString>("pins");
        QTest::newRow("nothing held") << false << false << "";
        QTest::newRow("a search held") << true << false << "&pins=favs&favs[]=9&favs[]=4";
        QTest::newRow("a search held, open now") << true << true << "&pins=favs&favs[]=9&favs[]=4";
        QTest::newRow("open now, no search") << false << true << "&pins=favs&favs[]=3&favs[]=8";
    }
    void theMapShowsTheHeldSearchOrTheOpenList()
    {
        QFETCH(bool, searchHeld);
        QFETCH(bool, openNow);
        QFETCH(QString, pins);
        AppState::store().set("kovalith", QJsonArray{QJsonObject{{"id", 3}}, QJsonObject{{"id", 8}}});
        if (searchHeld)
            AppState::setSearchResults({9, 4}, false);
        AppState::setOpenNowOnly(openNow);
        MapScreen* screen = showScreen();
        QVERIFY(screen);
        QVERIFY2(screen->mapUrl().endsWith("&square=10" + pins), qPrintable(screen->mapUrl()));
    }

    // Once the user moves the map under a held search, "search this area" runs the same search around the
    // map's centre and shows what it finds where the map stands.
    void searchThisArea()
    {
        // The page notes a move as the service's map page does.
        MapPageServer service("<html><body><script>history.replaceState(null, '', '#view=49.19,16.6,15')"
                              "</script></body></html>");
        QVERIFY(service.serve());
        ServiceHosts::setService(service.host());
        AppState::lastSearch = QStringLiteral("pekárna");
        AppState::searchVisible = true;
        AppState::setSearchResults({9, 4}, true);
        MapScreen* screen = showScreen();
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->searchAreaOffered(), 20000);
        QQuickItem* button = find("searchThisArea");
        QTRY_VERIFY_WITH_TIMEOUT(button && button->isVisible() && button->width() > 0, 5000);
        // The map makes room for the strip rather than lie under it.
        QVERIFY(find("searchAreaStrip")->height() > 0);
        const QString before = screen->mapUrl();

        window->press(button->mapToScene(QPointF(button->width() / 2, button->height() / 2)));
        const QString area =
            QStringLiteral("/search.2.0.5.php?fulltext=pek%C3%A1rna&gps_lat_a=49&gps_lat_b=19"
                           "&gps_lon_a=16&gps_lon_b=6&square=2000&prace=true");
        QCOMPARE(fake->http.targets(), QStringList{area});
        // A failed search says so and keeps the map and the offer, to try again.
        fake->http.fail(0);
        QCOMPARE(fake->alerts.visible().value(0).message, L::current().SERVER_ERROR());
        QCOMPARE(screen->mapUrl(), before);
        QVERIFY(screen->searchAreaOffered());

        screen->searchThisArea();
        fake->http.respond(0,
                           R"({"kovalith":[{"id":21,"nazev":"Pekárna Brno","gps_lat":49.19,"gps_lon":16.6},)"
                           R"({"id":22,"nazev":"Pekárna Líšeň","gps_lat":49.2,"gps_lon":16.7}]})");
        QCOMPARE(AppState::searchResults(), std::optional<QList<int>>(QList<int>{21, 22}));
        QVERIFY2(screen->mapUrl().endsWith("&pins=favs&favs[]=21&favs[]=22#view=49.19,16.6,15"),
                 qPrintable(screen->mapUrl()));
        QVERIFY(!screen->searchAreaOffered());
    }

    // Without a held search a moved map offers nothing; the address the app gave the page is no move.
    void noOfferWithoutAHeldSearch()
    {
        MapScreen* screen = showScreen();
        QVERIFY(screen);
        AppState::setSearchResults({9}, false);
        // A fragment of another form, and the page's own address, are no move.
        for (const char* fragment : {"#view=49.19,16.6", "#view=north,16.6,15", "#centre=49.19,16.6,15", ""})
            screen->mapUrlChanged(QUrl(screen->mapUrl() + fragment));
        QVERIFY(!screen->searchAreaOffered());
        AppState::clearSearchResults();
        screen->mapUrlChanged(QUrl(screen->mapUrl() + "#view=49.19,16.6,15"));
        QVERIFY(!screen->searchAreaOffered());
    }

    void theFootersListHalfTakesTheMapOffAndLetsTheBackKeyGo()
    {
        MapScreen* screen = showScreen();
        QVERIFY(screen);
        QVERIFY(screen->mapView()->property("visible").toBool());
        QSignalSpy events(screen, &Screen::screenEvent);

        QQuickItem* listHalf = find("leftHalf");
        QVERIFY(listHalf);
        window->press(listHalf->mapToScene(QPointF(listHalf->width() / 2, listHalf->height() / 2)));
        QCOMPARE(raised(events), QStringList{"homeScreen"});
        QVERIFY(!screen->mapVisible());
        QVERIFY(!screen->mapView()->property("visible").toBool());
        QVERIFY(!screen->listensForKeys());

        // A back key pressed while the home screen slides in is the system's, not a second way home.
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
        QCoreApplication::sendEvent(screen, &back);
        QVERIFY(!back.isAccepted());
        QCOMPARE(events.count(), 1);
    }

    void aMapThatCannotBeHadSaysSoAndComesWhenTheServiceDoes()
    {
        MapPageServer service;
        ServiceHosts::setService(service.host());
        MapScreen* screen = showScreen();
        QVERIFY(screen);
        QObject* view = screen->mapView();

        // The engine's own error page never shows: the frame's offline state stands in its place.
        QTRY_VERIFY_WITH_TIMEOUT(screen->mapOffline(), 20000);
        QVERIFY(!view->property("visible").toBool());
        QQuickItem* offline = find("mapOffline");
        QVERIFY(offline && offline->isVisible());
        QCOMPARE(offline->y(), screen->headerHeight());
        QCOMPARE(find("mapOfflineText")->property("text").toString(), L::current().MAP_OFFLINE());
        QCOMPARE(find("mapOfflineHint")->property("text").toString(), L::current().MAP_OFFLINE_HINT());
        QVERIFY(find("mapRetry")->isVisible());
        QVERIFY(screen->mapVisible());

        // The page is asked for again after a pause; once the service answers, the map is there.
        QVERIFY(service.serve());
        fake->scheduler.advance(ScreenBase::kMapRetryFirstMs);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->mapOffline(), 20000);
        QVERIFY(view->property("visible").toBool());
        QVERIFY(!find("mapOffline")->isVisible());
        QCOMPARE(view->property("url").toUrl().path(), ScreenBase::MAP_PAGE_PATH);
    }

    void theOfflineStatesRetryLoadsThePageAtOnce()
    {
        MapPageServer service;
        ServiceHosts::setService(service.host());
        MapScreen* screen = showScreen();
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->mapOffline(), 20000);

        QVERIFY(service.serve());
        QQuickItem* retry = find("mapRetry");
        window->press(retry->mapToScene(QPointF(retry->width() / 2, retry->height() / 2)));
        QTRY_VERIFY_WITH_TIMEOUT(!screen->mapOffline(), 20000);
        QVERIFY(screen->mapView()->property("visible").toBool());
    }
};

VELMORA_SCREEN_TEST_MAIN_WITH_WEBVIEW(MapScreenTest)
#include "MapScreen_test.moc"
