#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "fakes/FakePlatform.h"
#include "screen/MapScreen.h"
#include "utils/system/Capabilities.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalSpy>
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
};

VELMORA_SCREEN_TEST_MAIN_WITH_WEBVIEW(MapScreenTest)
#include "MapScreen_test.moc"
