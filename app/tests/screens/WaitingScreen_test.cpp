/*
 * Drives WaitingScreen against a fake platform whose HTTP answers, alerts and clock the tests
 * control, and checks which screen it asks for next. init() sets up the fake before show() creates
 * the screen and spies on its screenEvent signal. The tests then answer or fail the catalogue
 * request, advance the scheduler and read the spy, so no real time or network is involved.
 */
#include "Main.h"
#include "data/AppState.h"
#include "data/languages/L.h"
#include "fakes/FakePlatform.h"
#include "screen/WaitingScreen.h"

#include <QQmlEngineExtensionPlugin>
#include <QSignalSpy>
#include <QTest>
#include <memory>

Q_IMPORT_QML_PLUGIN(Velmora_NativePlugin)
Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

namespace {

const QString catalogue = QStringLiteral("/json.2.0.5.php");
// Id 4 matches the id that the second row of movesOnOnceTheLoadsAreDone selects; change both
// together.
const QString oneCompany = QStringLiteral(
    R"({"kovalith":[{"id":4,"nazev":"Pekárna U Mostu","gps_lat":50.08,"gps_lon":14.42,"distance":0.3}],"kategorie":[]})");

} // namespace

// The waiting screen: the waiting icon until the start-up loads are done, then home or a selected company;
// a start-up that does not finish says so and can be tried again.
class WaitingScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    std::unique_ptr<WaitingScreen> screen;
    std::unique_ptr<QSignalSpy> events;

    void show()
    {
        screen = std::make_unique<WaitingScreen>();
        // The spy is attached before componentComplete(), so an event sent during completion would
        // be counted too.
        events = std::make_unique<QSignalSpy>(screen.get(), &Screen::screenEvent);
        // No QML engine creates the screen here, so the two parser callbacks an engine would make
        // are called by hand, in its order.
        static_cast<QQmlParserStatus&>(*screen).classBegin();
        static_cast<QQmlParserStatus&>(*screen).componentComplete();
    }

private slots:
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        AppState::initializeLocalStore();
    }

    void cleanup()
    {
        // Reverse order of creation: the spy goes before the screen it watches, and the screen
        // before the fake platform it ran on.
        events.reset();
        screen.reset();
        fake.reset();
    }

    void movesOnOnceTheLoadsAreDone_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("next");
        QTest::newRow("nothing selected") << -1 << Main::HOME_SCREEN;
        QTest::newRow("a company selected meanwhile") << 4 << Main::DETAIL_SCREEN;
    }

    void movesOnOnceTheLoadsAreDone()
    {
        QFETCH(int, selected);
        QFETCH(QString, next);
        show();
        QCOMPARE(fake->alerts.visible().size(), 1);
        QVERIFY(fake->alerts.visible().front().waitingIcon);
        // Time alone must not move the screen on while the catalogue is unanswered.
        fake->scheduler.advance(1000);
        QCOMPARE(events->count(), 0);

        // Selected after show(), so the target has to be chosen when the loads end: -1 leads to
        // home, 4 to the detail.
        AppState::selectDetail(selected);
        fake->http.replyTo(catalogue, oneCompany);
        // The last load's answer moves the screen on in the same event, not on the next poll.
        fake->http.deliverAll();
        QCOMPARE(events->count(), 1);
        QCOMPARE(events->first().first().toString(), next);
        QVERIFY(fake->alerts.visible().isEmpty());
        // Once moved on it polls no more.
        fake->scheduler.advance(10 * WaitingScreen::kPollMs);
        QCOMPARE(events->count(), 1);
    }

    void aStartThatDoesNotFinishCanBeTriedAgain()
    {
        show();
        fake->http.fail(0); // the catalogue never arrives
        // Checks the exact limit: not stuck at kGiveUpMs - 1, stuck one millisecond later.
        fake->scheduler.advance(WaitingScreen::kGiveUpMs - 1);
        QVERIFY(!screen->stuck());
        fake->scheduler.advance(1);
        QVERIFY(screen->stuck());
        QVERIFY(!screen->stuckText().isEmpty());
        QCOMPARE(events->count(), 0);

        // Forgets the first attempt's requests, so the count below covers just what tryAgain()
        // sends.
        fake->http.clear();
        screen->tryAgain();
        QVERIFY(!screen->stuck());
        QVERIFY(fake->http.targets().filter(catalogue).size() == 1);
        fake->http.replyTo(catalogue, oneCompany);
        fake->http.deliverAll();
        QCOMPARE(events->count(), 1);
        QCOMPARE(events->first().first().toString(), Main::HOME_SCREEN);
    }

    // The retry speaks the interface language, from its table like the rest of the screen.
    void retryIsCaptionedInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language"); // empty: none decided
        QTest::addColumn<QString>("caption");
        QTest::newRow("Czech") << L::CZECH << QStringLiteral("Zkusit znovu");
        QTest::newRow("English") << L::ENGLISH << QStringLiteral("Try again");
        QTest::newRow("none decided on a German device: English") << QString() << QStringLiteral("Try again");
        QTest::newRow("a stored Spanish") << L::SPANISH << QStringLiteral("Reintentar");
    }

    void retryIsCaptionedInTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, caption);
        fake->device.m_language = QStringLiteral("de");
        // The language is static state that outlives init(), so without this a row could inherit
        // the previous row's choice.
        L::reset();
        if (!language.isEmpty())
            L::setCurrentLanguage(language);
        show();
        fake->http.fail(0);
        fake->scheduler.advance(WaitingScreen::kGiveUpMs);
        QVERIFY(screen->stuck());
        QCOMPARE(screen->tryAgainText(), caption);
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output is included below, after the
// definition.
QTEST_MAIN(WaitingScreenTest)
#include "WaitingScreen_test.moc"
