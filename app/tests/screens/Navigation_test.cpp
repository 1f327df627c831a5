#include "Main.h"
#include "Screen.h"
#include "data/AppState.h"
#include "fakes/FakePlatform.h"

#include <QQmlEngineExtensionPlugin>
#include <QSignalSpy>
#include <QTest>
#include <memory>

Q_IMPORT_QML_PLUGIN(Velmora_NativePlugin)
Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace {

// A screen that keeps the detail in a pane of its own, as the home list does on a tablet; it notes what
// it was asked to show there.
class PaneScreen final : public Screen {
public:
    QStringList keptInPane;

    void raise(const QString& type) override
    {
        if (keepsInItsPane(type))
            keptInPane.append(type);
        else
            Screen::raise(type);
    }
    bool keepsInItsPane(const QString& type) const override { return type == Main::DETAIL_SCREEN; }
};

} // namespace

// The navigator: which screen event moves which screen, the history behind the slide direction, and the
// screens that have no view yet. The navigator is driven as the view drives it: it asks for a screen
// (navigate) and is handed the screen item made for it (screenCreated).
class NavigationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    std::unique_ptr<Main> main;
    std::unique_ptr<Screen> shown;
    std::unique_ptr<QSignalSpy> navigations;

    void start()
    {
        main = std::make_unique<Main>();
        navigations = std::make_unique<QSignalSpy>(main.get(), &Main::navigate);
        static_cast<QQmlParserStatus&>(*main).classBegin();
        static_cast<QQmlParserStatus&>(*main).componentComplete();
        handOverScreen();
    }

    // What the view does after each navigation: a new screen item for the navigator to listen on.
    void handOverScreen()
    {
        shown = std::make_unique<Screen>();
        main->screenCreated(shown.get());
    }

    void moveTo(const QString& id)
    {
        main->showScreen(id);
        handOverScreen();
    }

private slots:
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        start();
    }

    void cleanup()
    {
        shown.reset();
        navigations.reset();
        main.reset();
        fake.reset();
    }

    void startsOnTheWaitingScreenWithoutATransition()
    {
        QCOMPARE(main->currentScreen(), Main::WAITING_SCREEN);
        QCOMPARE(navigations->count(), 1);
        const QList<QVariant> first = navigations->first();
        QCOMPARE(first.at(0).toUrl(), QUrl("qrc:/qt/qml/Velmora/WaitingScreen.qml"));
        QCOMPARE(first.at(2).toBool(), false); // not animated
    }

    // Only the waiting screen is the start, whose launch picture the waiting icon leaves bright.
    void startingWhileTheWaitingScreenIsShown()
    {
        QSignalSpy changed(main.get(), &Main::currentScreenChanged);
        QVERIFY(main->starting());
        moveTo(Main::HOME_SCREEN);
        QVERIFY(!main->starting());
        QCOMPARE(changed.count(), 1);
    }

    void screenEventsFollowTheEventMaps_data()
    {
        QTest::addColumn<QStringList>("path"); // screens shown first, each through AppState::showScreen
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("shownAfter");

        const QStringList home{Main::HOME_SCREEN};
        const QStringList detail{Main::HOME_SCREEN, Main::DETAIL_SCREEN};
        QTest::newRow("waiting to home") << QStringList() << Main::HOME_SCREEN << Main::HOME_SCREEN;
        QTest::newRow("waiting to detail") << QStringList() << Main::DETAIL_SCREEN << Main::DETAIL_SCREEN;
        QTest::newRow("waiting: an id outside its map")
            << QStringList() << Main::SETTINGS_SCREEN << Main::WAITING_SCREEN;
        QTest::newRow("home to detail") << home << Main::DETAIL_SCREEN << Main::DETAIL_SCREEN;
        QTest::newRow("home to waiting") << home << Main::WAITING_SCREEN << Main::WAITING_SCREEN;
        QTest::newRow("home: an id without a screen") << home << Main::SEARCH_SCREEN << Main::HOME_SCREEN;
        QTest::newRow("home: an id in no map") << home << QStringLiteral("nowhere") << Main::HOME_SCREEN;
        QTest::newRow("detail back home") << detail << Main::HOME_SCREEN << Main::HOME_SCREEN;
        QTest::newRow("detail: an id outside its map")
            << detail << Main::REGISTRATION_SCREEN << Main::DETAIL_SCREEN;
        QTest::newRow("detail: waiting is outside its map")
            << detail << Main::WAITING_SCREEN << Main::DETAIL_SCREEN;
        const QStringList favorites{Main::HOME_SCREEN, Main::FAVORITES_SCREEN};
        const QStringList favoritesMap = favorites + QStringList{Main::FAVORITES_MAP_SCREEN};
        QTest::newRow("favorites to their map")
            << favorites << Main::FAVORITES_MAP_SCREEN << Main::FAVORITES_MAP_SCREEN;
        QTest::newRow("favorites' map back to the favorites")
            << favoritesMap << Main::FAVORITES_SCREEN << Main::FAVORITES_SCREEN;
        QTest::newRow("a detail from the favorites' map back to it")
            << favoritesMap + QStringList{Main::DETAIL_SCREEN} << Main::FAVORITES_MAP_SCREEN
            << Main::FAVORITES_MAP_SCREEN;
    }

    void screenEventsFollowTheEventMaps()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, event);
        QFETCH(QString, shownAfter);
        for (const QString& id : path)
            moveTo(id);
        shown->raise(event);
        QCOMPARE(main->currentScreen(), shownAfter);
    }

    // Only the current screen is listened to: an event of a screen that has been replaced moves nothing.
    void aReplacedScreenRaisesNothing()
    {
        moveTo(Main::HOME_SCREEN);
        std::unique_ptr<Screen> old = std::exchange(shown, std::make_unique<Screen>());
        main->screenCreated(shown.get());
        old->raise(Main::DETAIL_SCREEN);
        QCOMPARE(main->currentScreen(), Main::HOME_SCREEN);
    }

    void showingTheShownScreenDoesNothing()
    {
        moveTo(Main::HOME_SCREEN);
        const int before = navigations->count();
        shown->raise(Main::HOME_SCREEN);
        main->showScreen(Main::HOME_SCREEN);
        QCOMPARE(navigations->count(), before);
    }

    // Forward adds to the history; a screen already in it cuts the history back and slides back.
    void historyDecidesTheDirection()
    {
        QList<bool> backs;
        for (const QString& id : {Main::HOME_SCREEN, Main::DETAIL_SCREEN, Main::HOME_SCREEN,
                                  Main::DETAIL_SCREEN, Main::WAITING_SCREEN}) {
            moveTo(id);
            backs.append(navigations->last().at(1).toBool());
            QCOMPARE(navigations->last().at(2).toBool(), true); // animated
        }
        QCOMPARE(backs, (QList<bool>{false, false, true, false, true}));
        QCOMPARE(main->history(), QStringList());
    }

    // Code that is not a screen (the push handling) shows any screen, whatever the current map says.
    // A wide stage shows a company's detail beside the home list: asked for elsewhere, the detail brings
    // the home screen, which opens it in its pane.
    void aDetailOnAWideStageComesBesideTheHomeList_data()
    {
        QTest::addColumn<QSize>("resolution");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QString>("shown");
        QTest::newRow("tablet") << QSize(1600, 2560) << 320.0 << Main::HOME_SCREEN;
        QTest::newRow("phone") << QSize(1080, 2400) << 420.0 << Main::DETAIL_SCREEN;
    }
    void aDetailOnAWideStageComesBesideTheHomeList()
    {
        QFETCH(QSize, resolution);
        QFETCH(double, dpi);
        QFETCH(QString, shown);
        fake->useDevice(QStringLiteral("Android Linux"), resolution, dpi);
        moveTo(Main::HOME_SCREEN);
        moveTo(Main::LOGIN_SCREEN);
        main->showScreen(Main::DETAIL_SCREEN);
        QCOMPARE(main->currentScreen(), shown);
        QCOMPARE(AppState::detailInPane, shown == Main::HOME_SCREEN);
        QCOMPARE(navigations->last().at(0).toUrl(), Main::viewOf(shown));
    }

    // The home list shown on a wide stage keeps a detail asked for in its pane: no navigation; a phone
    // moves to the detail screen.
    void aDetailAskedForOverTheHomeListOpensInItsPane_data()
    {
        QTest::addColumn<QSize>("resolution");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<bool>("inPane");
        QTest::newRow("tablet") << QSize(1600, 2560) << 320.0 << true;
        QTest::newRow("phone") << QSize(1080, 2400) << 420.0 << false;
    }
    void aDetailAskedForOverTheHomeListOpensInItsPane()
    {
        QFETCH(QSize, resolution);
        QFETCH(double, dpi);
        QFETCH(bool, inPane);
        fake->useDevice(QStringLiteral("Android Linux"), resolution, dpi);
        main->showScreen(Main::HOME_SCREEN);
        auto home = std::make_unique<PaneScreen>();
        main->screenCreated(home.get());
        const qsizetype before = navigations->count();

        main->showScreen(Main::DETAIL_SCREEN);
        QCOMPARE(home->keptInPane, inPane ? QStringList{Main::DETAIL_SCREEN} : QStringList{});
        QCOMPARE(main->currentScreen(), inPane ? Main::HOME_SCREEN : Main::DETAIL_SCREEN);
        QCOMPARE(navigations->count(), before + (inPane ? 0 : 1));
        QVERIFY(!AppState::detailInPane);
    }

    void appStateShowsAnyScreenThroughTheNavigator()
    {
        moveTo(Main::HOME_SCREEN);
        moveTo(Main::DETAIL_SCREEN);
        AppState::showScreen(Main::WAITING_SCREEN); // not in the detail screen's map
        QCOMPARE(main->currentScreen(), Main::WAITING_SCREEN);
        AppState::showScreen();
        QCOMPARE(main->currentScreen(), Main::HOME_SCREEN);
    }
};

QTEST_MAIN(NavigationTest)
#include "Navigation_test.moc"
