#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "data/Capabilities.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/service/ServiceHosts.h"
#include "fakes/FakePlatform.h"
#include "screen/browsing/MapScreen.h"

#include <QCoreApplication>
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

// The service's map page, a plain one, on a loopback port that refuses connections until it serves.
class MapPageServer {
public:
    MapPageServer()
    {
        // A port known to be free: bound once, then let go, so that nothing answers on it.
        server.listen(QHostAddress::LocalHost);
        port = server.serverPort();
        server.close();
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    const QByteArray body = "<html><body>map</body></html>";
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
