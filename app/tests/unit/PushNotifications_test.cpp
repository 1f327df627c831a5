/*
 * Plays the push service, the network, the secure store, the alerts and the clock through a
 * FakePlatform, and checks registration and arriving notifications. init() registers the device; a
 * test then makes the push service succeed, deliver or fail, answers the requests that follow and
 * reads the outcome from PushNotificationHelper, AppState, the alerts and the recorded screens.
 * Whether the app is still starting or already in use decides if a notification opens the detail
 * or asks first. This state is global, so each test builds on the new fakes from init() and the
 * resets in cleanup().
 */
#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/UnreadCompanyNewsDataContainer.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/push/PushNotificationHelper.h"
#include "data/push/PushPayload.h"
#include "fakes/DeferredSecureStore.h"
#include "fakes/FakePlatform.h"
#include "fakes/RecordingScreenManager.h"
#include "velmora_settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <memory>

namespace {

// Stops before the id, so it serves both as a filter for all detail requests and, with an id
// added, as the target of one.
const QString detailTarget = QStringLiteral("/json_detail.2.0.1.php?id=");

// Builds the reply to a detail request: one record in an array under "kovalith", with its name
// under "nazev".
QString detailReply(int id, const QString& name)
{
    const QJsonObject company{{"id", id}, {"nazev", name}};
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"kovalith", QJsonArray{company}}}).toJson());
}

// The login as the secure store keeps it under "loggedUser"; the id is the number that later
// appears in the registration's path.
QString storedUser(int id)
{
    const QJsonObject user{{"id", id},
                           {"jmeno", "Jana"},
                           {"email", "jana@example.com"},
                           {"token", "t0k3n"},
                           {"ids", QJsonArray{}}};
    return QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact));
}

} // namespace

// Push registration and what an arriving notification does, with the push service played by the fake.
class PushNotificationsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    // Owned here, while AppState is handed only the bare pointer; cleanup() therefore takes it
    // back.
    std::unique_ptr<RecordingScreenManager> navigator;

    // The app in use: its home screen has marked itself loaded.
    void inUse() { AppState::homePageLoaded(); }
    // Puts a record straight into the shared container, so that the company's name is known
    // without a detail request.
    void holdCompany(int id, const QString& name)
    {
        CompanyDataContainer::defaultInstance().feed(QJsonArray{QJsonObject{{"id", id}, {"nazev", name}}});
    }
    // The detail requests sent (a held record may ask for other things, such as its position).
    QStringList detailRequests() const { return fake->http.targets().filter(detailTarget); }
    // Takes only the visible alerts that have buttons. An empty result thus says nothing about
    // plain messages, which have none.
    QList<RecordingAlertPresenter::Shown> questions() const
    {
        QList<RecordingAlertPresenter::Shown> found;
        for (const auto& shown : fake->alerts.visible())
            if (!shown.buttons.isEmpty())
                found.append(shown);
        return found;
    }

private slots:
    void init()
    {
        // The new fake is complete before the assignment destroys the previous one. It must
        // precede registerDevice(), whose call the fake push service records.
        fake = std::make_unique<FakePlatform>();
        navigator = std::make_unique<RecordingScreenManager>();
        AppState::setScreenManager(navigator.get());
        PushNotificationHelper::registerDevice();
    }
    void cleanup()
    {
        AppState::setScreenManager(nullptr);
        PushNotificationHelper::reset();
    }

    void registersWithTheSenderIdAndHoldsTheToken()
    {
        // Comparing the whole list also shows that the device registered exactly once.
        QCOMPARE(fake->push.registeredWith, QStringList{VELMORA_PUSH_SENDER_ID});
        // Registering alone gives no token; it stays empty until the service answers.
        QCOMPARE(PushNotificationHelper::getToken(), QString());
        fake->push.succeed("tok-1");
        QCOMPARE(PushNotificationHelper::getToken(), QString("tok-1"));
        QCOMPARE(AppState::getTokenOS().at(0), QString("tok-1"));
    }

    void registrationTellsTheServiceAndLoadsTheUnreadNews_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("registration");
        // The path holds the user's id, 0 when nobody is logged in, then the kind of device taken
        // from the version text, then the token.
        QTest::newRow("android, nobody logged in")
            << "Android FCM 23.4" << false << "/PUSH/api/0/device/android/tok-1";
        QTest::newRow("ios, an owner logged in")
            << "iOS APNs 17.2" << true << "/PUSH/api/12/device/ios/tok-1";
        QTest::newRow("desktop") << "desktop mqtt (libmosquitto)" << false
                                 << "/PUSH/api/0/device/desktop/tok-1";
    }
    void registrationTellsTheServiceAndLoadsTheUnreadNews()
    {
        QFETCH(QString, version);
        QFETCH(bool, loggedIn);
        QFETCH(QString, registration);
        if (loggedIn)
            fake->secureStore.values.insert("loggedUser", storedUser(12));
        // The stored user must be in place before this call, which reads it.
        AppState::initializeLocalStore();
        QCOMPARE(AppState::loggedIn(), loggedIn);
        // Drops the requests of the start, so that the indices below count from the push
        // registration.
        fake->http.clear();

        fake->push.version = version;
        fake->push.succeed("tok-1");
        // The order is part of the check, and the unread news are at index 1, the one answered
        // next.
        QCOMPARE(fake->http.targets(), (QStringList{registration, "/push_unread.php?device=tok-1"}));
        fake->http.respond(
            1,
            R"({"id_notifikace":[{"id":1,"message":"Nové koláče","date":"2026-12-24 08:00:00","zaznam_id":4}]})");
        QCOMPARE(UnreadCompanyNewsDataContainer::defaultInstance().size(), 1);
    }

    void theRegistrationWaitsForTheStoredLogin()
    {
        // This store holds back its answer until answer() is called, so the token can arrive while
        // the login is still unknown.
        DeferredSecureStore keyring;
        keyring.values.insert("loggedUser", storedUser(12));
        // Everything but the secure store stays with the fake, so the requests are still recorded
        // there.
        Platform platform = fake->platform();
        platform.secureStore = &keyring;
        AppState::install(platform);
        AppState::initializeLocalStore();
        fake->http.clear();

        fake->push.succeed("tok-1");
        // The unread news need only the token and are asked for at once. The registration carries
        // the user's id and waits; sent now it would go out with 0 instead of 12.
        QCOMPARE(fake->http.targets(), QStringList{"/push_unread.php?device=tok-1"});
        keyring.answer();
        QVERIFY(AppState::loggedIn());
        // Only its presence is checked, so other requests that follow the login do not disturb the
        // test.
        QVERIFY(fake->http.targets().contains("/PUSH/api/12/device/android/tok-1"));
    }

    void payloadFields_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("companyId");
        // Each case follows a first notification {"alert":"Dřív","id":"3"}.
        QTest::newRow("flat") << QByteArray(R"({"alert":"Dnes koláče","id":"12"})") << "Dnes koláče" << 12;
        QTest::newRow("nested as APNs sends it")
            << QByteArray(R"({"aps":{"alert":"Sleva 20 %","sound":"default"},"id":"7"})") << "Sleva 20 %"
            << 7;
        // The fields are found at whatever depth they lie, and need not come in a fixed order.
        QTest::newRow("deeper still")
            << QByteArray(R"({"data":{"x":{"id":"9","alert":"Hluboko"}}})") << "Hluboko" << 9;
        // Message and company are kept apart: a payload with only one of them replaces that one
        // and leaves the other standing.
        QTest::newRow("no alert keeps the last message") << QByteArray(R"({"id":"12"})") << "Dřív" << 12;
        QTest::newRow("no id keeps the last company")
            << QByteArray(R"({"alert":"Jen text"})") << "Jen text" << 3;
        // An id counts only as a quoted number that is not negative; in this row and the next two
        // the company stays 3.
        QTest::newRow("an id that is not a number") << QByteArray(R"({"alert":"A","id":"abc"})") << "A" << 3;
        QTest::newRow("an unquoted id is not found") << QByteArray(R"({"alert":"B","id":12})") << "B" << 3;
        QTest::newRow("a negative id") << QByteArray(R"({"alert":"C","id":"-4"})") << "C" << 3;
        // Order in the text decides, not depth: the inner pair follows the outer one, so 6
        // replaces 5.
        QTest::newRow("the later of two wins")
            << QByteArray(R"({"alert":"1","id":"5","x":{"alert":"2","id":"6"}})") << "2" << 6;
        QTest::newRow("escaped quotes and lines")
            << QByteArray("{\"alert\":\"Řekl \\\"ahoj\\\"\\nzítra\",\"id\":\"12\"}") << "Řekl \"ahoj\"\nzítra"
            << 12;
        // Here "alert" stands where a value belongs; a plain search for the word would wrongly
        // take it for the field.
        QTest::newRow("the word as a value is no key")
            << QByteArray(R"({"title":"alert","x":"y"})") << "Dřív" << 3;
        QTest::newRow("not JSON at all") << QByteArray("garbage") << "Dřív" << 3;
    }
    void payloadFields()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, message);
        QFETCH(int, companyId);
        // Starting: the notifications open details; the test only reads what was kept.
        fake->push.deliver(R"({"alert":"Dřív","id":"3"})");
        // Read over what the first one left: {"id":"12"} changes the company from 3 to 12 and
        // keeps the message "Dřív".
        fake->push.deliver(payload);
        QCOMPARE(PushNotificationHelper::message(), message);
        QCOMPARE(PushNotificationHelper::companyId(), companyId);
    }

    void beforeAnyNotificationTheDefaults()
    {
        QCOMPARE(PushNotificationHelper::message(), QString("Default Title"));
        QCOMPARE(PushNotificationHelper::companyId(), 0);
        // Missing fields come back unset rather than as empty text or 0, which lets the helper
        // tell "not sent" from a value.
        const PushPayload nothing = PushPayload::read("{}");
        QVERIFY(!nothing.message && !nothing.companyId);
    }

    // inUse() is not called, so the app counts as starting and the notification leads to the
    // detail without a question.
    void whileStartingTheDetailOpensAtOnce()
    {
        fake->push.deliver(R"({"alert":"Dnes koláče","id":"12"})");
        QVERIFY(questions().isEmpty());
        // The register's own load of the record, and the detail's.
        fake->http.replyTo(detailTarget + "12", detailReply(12, "Pekárna"), true);
        fake->http.deliverAll();
        QCOMPARE(navigator->shown, QStringList{"detailScreen"});
        QCOMPARE(AppState::getSelectedDetail(), 12);
        QCOMPARE(AppState::getLastScreenEvent(), QString("homeScreen"));
        QVERIFY(questions().isEmpty());
    }

    void inUseItAsksWithTheCompanysName()
    {
        inUse();
        holdCompany(12, "Pekárna U Kostela");
        fake->push.deliver(R"({"alert":"Dnes koláče","id":"12"})");
        const auto asked = questions();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].title, QString("Pekárna U Kostela"));
        // The question is the notification's text, a blank line and the sentence asking whether to
        // show the detail.
        QCOMPARE(asked[0].message, QString("Dnes koláče\n\nPřejete si zobrazit detail?"));
        QCOMPARE(asked[0].buttons, (QStringList{"ANO", "NE"}));
        // The record is held already, so nothing is loaded before the user has answered.
        QCOMPARE(detailRequests(), QStringList{});

        // The index follows the order of the buttons: 0 is ANO, 1 is NE.
        fake->alerts.press(1); // NE
        QVERIFY(questions().isEmpty());
        QCOMPARE(detailRequests(), QStringList{});
        QVERIFY(navigator->shown.isEmpty());
    }

    void aCompanyNotLoadedIsAskedWithoutTitleAndLoadedOnYes()
    {
        inUse();
        fake->push.deliver(R"({"alert":"Nová nabídka","id":"40"})");
        const auto asked = questions();
        QCOMPARE(asked.size(), 1);
        // The question does not wait for the name: it appears at once with an empty title.
        QCOMPARE(asked[0].title, QString());
        // Its loading has started for later questions; ANO loads it for the detail.
        fake->http.respond(0, detailReply(40, "Kavárna"));
        fake->alerts.press(0);
        // The screen changes only when the reply is there, not on the press.
        QVERIFY(navigator->shown.isEmpty());
        // The result tells whether such a request was waiting, so this also proves that ANO sent
        // one of its own after the first had been answered.
        QVERIFY(fake->http.respondToOldest(detailTarget + "40", detailReply(40, "Kavárna")));
        QCOMPARE(navigator->shown, QStringList{"detailScreen"});
        QCOMPARE(AppState::getSelectedDetail(), 40);
    }

    void aDetailThatCannotBeLoadedSaysSo()
    {
        inUse();
        holdCompany(12, "Pekárna");
        fake->push.deliver(R"({"alert":"Dnes","id":"12"})");
        fake->alerts.press(0);
        // A reply of nullopt plays a request that failed.
        QVERIFY(fake->http.respondToOldest(detailTarget + "12", std::nullopt));
        QVERIFY(navigator->shown.isEmpty());
        // The single visible alert is the error, so the question has gone.
        QCOMPARE(fake->alerts.visible().size(), 1);
        QCOMPARE(fake->alerts.visible()[0].title, L::current().ERROR());
    }

    void whileTheMapShowsNothingHappens()
    {
        inUse();
        holdCompany(12, "Pekárna");
        // A plain object with a "visible" property is enough to play the map, since the tests
        // reach it through that property.
        QObject map;
        map.setProperty("visible", true);
        AppState::setWebView(&map);
        fake->push.deliver(R"({"alert":"Dnes","id":"12"})");
        QVERIFY(fake->alerts.shown.isEmpty());
        QVERIFY(navigator->shown.isEmpty());
        QCOMPARE(detailRequests(), QStringList{});
        // The map hidden again: the next one asks.
        map.setProperty("visible", false);
        fake->push.deliver(R"({"alert":"Zítra","id":"12"})");
        // One question, not two: the notification that came while the map showed is dropped, not
        // kept for later.
        QCOMPARE(questions().size(), 1);
        // The map lives on this test's stack, so AppState must let go of it before the function
        // ends.
        AppState::setWebView(nullptr);
    }

    void onATwoPaneStageTheMapStepsAsideForTheQuestion()
    {
        fake->useDevice(QStringLiteral("Android Linux"), QSize(1600, 2560), 320.0);
        // Makes sure the device chosen above really gives two panes; on a single pane the visible
        // map would suppress the question, as in the test before.
        QVERIFY(AppState::twoPane());
        inUse();
        holdCompany(12, "Pekárna");
        QObject map;
        map.setProperty("visible", true);
        AppState::setWebView(&map);
        fake->push.deliver(R"({"alert":"Dnes","id":"12"})");
        QCOMPARE(questions().size(), 1);
        QVERIFY(!map.property("visible").toBool());
        fake->alerts.press(1); // NE: the map comes back beside the list
        QVERIFY(map.property("visible").toBool());
        QCOMPARE(detailRequests(), QStringList{});
        AppState::setWebView(nullptr);
    }

    void aMessageWithoutAnyCompanyIsShownAlone()
    {
        inUse();
        // No id here and no earlier notification that left one, so there is no company whose
        // detail could be offered.
        fake->push.deliver(R"({"alert":"Vítejte"})");
        QVERIFY(questions().isEmpty());
        QCOMPARE(fake->alerts.messages(), QStringList{"Vítejte"});
    }

    // On a two-pane stage the map steps aside for the message alone and comes back when its time is up.
    void onATwoPaneStageTheMapComesBackAfterAMessageAlone()
    {
        fake->useDevice(QStringLiteral("Android Linux"), QSize(1600, 2560), 320.0);
        inUse();
        QObject map;
        map.setProperty("visible", true);
        AppState::setWebView(&map);
        fake->push.deliver(R"({"alert":"Vítejte"})");
        QCOMPARE(fake->alerts.messages(), QStringList{"Vítejte"});
        QVERIFY(!map.property("visible").toBool());
        // The fake clock stands still between calls, which makes the limit exact: still hidden at
        // 4999, back at 5000.
        fake->scheduler.advance(4999);
        QVERIFY(!map.property("visible").toBool());
        fake->scheduler.advance(1);
        QVERIFY(map.property("visible").toBool());
        QVERIFY(fake->alerts.visible().isEmpty());
        AppState::setWebView(nullptr);
    }

    void onlyTheFirstErrorIsHeard()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("push error: .*broker refused"));
        fake->push.fail("broker refused");
        // Set only after the first error, whose warning is expected. From here on a further "push
        // error" warning fails the test, whether from a second failure, an I/O error or a dropped
        // connection.
        QTest::failOnWarning(QRegularExpression("push error"));
        fake->push.fail("broker refused again");
        fake->push.failIo("connection lost");
        fake->push.drop();
        // The other events are still heard.
        fake->push.succeed("tok-2");
        QCOMPARE(PushNotificationHelper::getToken(), QString("tok-2"));
    }
};

QTEST_GUILESS_MAIN(PushNotificationsTest)
#include "PushNotifications_test.moc"
