/*
 * Drives AppState through start-ups against a FakePlatform, which takes the place of the network,
 * the stores, the clock, geolocation and analytics. A typical test fills the stores, calls
 * initializeLocalStore() to send the loads, then chooses which waiting request is answered, in
 * what order and with what. The checks read AppState's ready and offline state next to the
 * requests the fake recorded. Time is moved by scheduler.advance(), so pauses of minutes are
 * tested at once. AppState is shared by the tests and reached without an instance, so each test
 * starts from a new FakePlatform.
 */
#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/ScreenManager.h"
#include "data/StartupProgress.h"
#include "data/push/PushNotificationHelper.h"
#include "fakes/DeferredSecureStore.h"
#include "fakes/FakePlatform.h"
#include "fakes/RecordingScreenManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

const QString plainStore = QStringLiteral("kovalith");
// The paths carry no query, so they serve both as prefixes for picking a waiting request and as
// substrings for filtering the recorded targets.
const QString cataloguePath = QStringLiteral("/json.2.0.5.php");
const QString detailPath = QStringLiteral("/json_detail.2.0.1.php");
const QString unreadPath = QStringLiteral("/push_unread.php");
const QString localizePath = QStringLiteral("/mobileLocalize.php");

// Company 1 has coordinates, unlike the records of detailReply(), so this reply alone leaves no
// position fix-up waiting.
const QString catalogueReply = QStringLiteral(
    R"({"kovalith":[{"id":1,"nazev":"Pekárna","distance":0.4,"gps_lat":50.08,"gps_lon":14.42}],"kategorie":[]})");
const QString unreadReply = QStringLiteral(R"({"id_notifikace":[]})");

// The request for one company: detailTarget(3) is the detail path followed by "?id=3". Targets are
// matched by their start, so an id of 3 would also match 30; the tests keep to single digits.
QString detailTarget(int id)
{
    return detailPath + "?id=" + QString::number(id);
}

// A company the service has not placed yet, as a newly registered one: its records ask for a position fix-up.
QString detailReply(int id)
{
    return QStringLiteral(R"({"kovalith":[{"id":%1,"nazev":"Firma"}]})").arg(id);
}

// The logged-in user as the secure store holds it: compact JSON in one string. The "ids" list
// names the user's own companies, and start-up loads a detail for each of them, as {9} leads to a
// request with "?id=9".
QString userText(const QList<int>& ids)
{
    QJsonArray list;
    for (int id : ids)
        list.append(id);
    const QJsonObject user{
        {"id", 12}, {"jmeno", "Jana"}, {"email", "jana@example.com"}, {"token", "t0k3n"}, {"ids", list}};
    return QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact));
}

// Unlike the user's ids, the favorites lie in the plain store as a real JSON array and not as
// text, so they need no serializing.
QJsonArray jsonIds(const QList<int>& ids)
{
    QJsonArray list;
    for (int id : ids)
        list.append(id);
    return list;
}

// What each request is, in the terms the start-up chain decides: which load, for which company.
QStringList loadsOf(const QStringList& targets)
{
    // The query is cut off except where it decides what is loaded. A detail keeps its whole target
    // because the company matters, the catalogue is told apart by "userId=", and the unread news
    // lose their device parameter, so the expected lists need not spell it out.
    QStringList loads;
    for (const QString& target : targets) {
        const QString path = target.section('?', 0, 0);
        if (path == cataloguePath)
            loads.append(target.contains("userId=") ? "catalogue of the user" : "catalogue");
        else if (path == detailPath)
            loads.append(target);
        else
            loads.append(path);
    }
    return loads;
}



} // namespace

// The start-up chain, the gate of the waiting screen, screen switching from outside the screens, and what
// activation and deactivation change.
class StartupTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;

    // Scripts a reply for the catalogue, the unread news and the details of companies 3, 5 and 9.
    // `except` is compared for equality, so it must be exactly one of these patterns, such as
    // cataloguePath or detailTarget(5). The position fix-ups get no script and stay pending.
    void scriptEveryStartUpReply(const QString& except = {})
    {
        const QList<std::pair<QString, QString>> replies{{cataloguePath, catalogueReply},
                                                         {unreadPath, unreadReply},
                                                         {detailTarget(3), detailReply(3)},
                                                         {detailTarget(5), detailReply(5)},
                                                         {detailTarget(9), detailReply(9)}};
        for (const auto& [pattern, text] : replies) {
            if (pattern != except)
                fake->http.replyTo(pattern, text, true);
        }
    }

    // Answers the oldest waiting request whose target starts with `target`: with `reply`, or an I/O error.
    // False when none waits.
    bool answer(const QString& target, const std::optional<QString>& reply)
    {
        return fake->http.respondToOldest(target, reply);
    }

    // Puts a session straight into the fakes, so it has to run before initializeLocalStore() reads
    // them. For `userIds`, nullopt means that nobody is logged in, while an empty list means a
    // user without companies. The plain store is replaced as a whole, so anything stored there
    // earlier is gone.
    void storeSession(const QList<int>& favorites, const std::optional<QList<int>>& userIds)
    {
        PushNotificationHelper::setToken("device-token");
        fake->store.stores[plainStore] = {{"favorites", jsonIds(favorites)}};
        if (userIds)
            fake->secureStore.values.insert("loggedUser", userText(*userIds));
    }

private slots:
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        // With geolocation on, a position fix can ask for the catalogue a second time and upset
        // the expected request lists. Tests that need it switch it on before
        // initializeLocalStore().
        fake->geolocation.supported = false;
    }

    void startUpLoadsGoOutInOrder()
    {
        // Companies 3 and 5 are followed and 9 is the user's own. Nothing is answered in this
        // test, so the order below is the one in which the loads are sent, and no load waits for
        // the reply of another.
        storeSession({3, 5}, QList<int>{9});
        AppState::initializeLocalStore();
        QVERIFY(AppState::loggedIn());
        QCOMPARE(loadsOf(fake->http.targets()),
                 (QStringList{"catalogue of the user", "catalogue", unreadPath, detailPath + "?id=3",
                              detailPath + "?id=5", detailPath + "?id=9"}));
    }

    void theUsersLoadsWaitForTheSecureStore()
    {
        DeferredSecureStore keyring;
        // The user exists only in this store, which stays silent until answer() is called. The
        // storeSession() call below therefore passes nullopt: it adds the followed company 3 and
        // the push token, but no user.
        keyring.values.insert("loggedUser", userText({9}));
        Platform platform = fake->platform();
        platform.secureStore = &keyring;
        AppState::install(platform);
        storeSession({3}, std::nullopt);
        scriptEveryStartUpReply();

        AppState::initializeLocalStore();
        QVERIFY(!AppState::loggedIn());
        QCOMPARE(loadsOf(fake->http.targets()), (QStringList{"catalogue", unreadPath, detailPath + "?id=3"}));
        // All three loads sent so far are answered, yet the gate stays shut: until the secure
        // store has spoken, it is not known whether a user's loads will follow.
        fake->http.deliverAll();
        QVERIFY(!AppState::ready());

        // Emptying the record here makes the next comparison show just what the user's arrival
        // adds: the user's catalogue and company 9. The loads already done are not repeated.
        fake->http.clear();
        scriptEveryStartUpReply();
        keyring.answer();
        QVERIFY(AppState::loggedIn());
        QCOMPARE(loadsOf(fake->http.targets()), (QStringList{"catalogue of the user", detailPath + "?id=9"}));
        QVERIFY(!AppState::ready());
        fake->http.deliverAll();
        QVERIFY(AppState::ready());
    }

    void readyWaitsForEveryStartUpLoad_data()
    {
        QTest::addColumn<QList<int>>("favorites");
        QTest::addColumn<QList<int>>("userIds"); // empty: nobody logged in
        QTest::addColumn<QString>("withheld");

        QTest::newRow("catalogue") << QList<int>{3} << QList<int>{9} << cataloguePath;
        // With no favorites and no user there are no details, so this is the one row in which no
        // position fix-up is left at the end.
        QTest::newRow("catalogue, nothing else to load") << QList<int>{} << QList<int>{} << cataloguePath;
        QTest::newRow("unread news") << QList<int>{3} << QList<int>{9} << unreadPath;
        QTest::newRow("a followed company") << QList<int>{3, 5} << QList<int>{9} << detailTarget(5);
        QTest::newRow("an own company") << QList<int>{3} << QList<int>{9} << detailTarget(9);
    }

    void readyWaitsForEveryStartUpLoad()
    {
        QFETCH(QList<int>, favorites);
        QFETCH(QList<int>, userIds);
        QFETCH(QString, withheld);

        storeSession(favorites, userIds.isEmpty() ? std::nullopt : std::optional(userIds));
        // Everything but the withheld load is answered, so if the gate opens in this round it has
        // overlooked exactly that load.
        scriptEveryStartUpReply(withheld);
        QVERIFY(!AppState::ready());
        AppState::initializeLocalStore();
        fake->http.deliverAll();
        QVERIFY(!AppState::ready());
        // Guards the check above: a load that was never requested could not hold the gate shut,
        // and the row would prove nothing.
        QVERIFY(fake->http.targets().filter(withheld).size() > 0);

        // The second round adds the script left out before, so the withheld request can now be
        // delivered and the gate has to open.
        scriptEveryStartUpReply();
        fake->http.deliverAll();
        QVERIFY(AppState::ready());
        // Every start-up load has its answer. Only the position fix-ups of the records without a position may
        // still wait: nobody reads their reply, so the gate does not wait for them.
        QStringList unanswered;
        for (const QString& target : fake->http.pendingTargets()) {
            if (!target.startsWith(localizePath + "?id="))
                unanswered.append(target);
        }
        QCOMPARE(unanswered, QStringList());
        // Each detail answered without coordinates leaves a fix-up waiting, while the catalogue's
        // company has its position. With favorites {3} and own company 9 something is therefore
        // still pending; with neither, nothing is.
        QCOMPARE(fake->http.pendingCount() == 0, favorites.isEmpty() && userIds.isEmpty());
    }

    void aFailedLoadCountsAsDoneExceptTheCatalogue_data()
    {
        QTest::addColumn<QList<int>>("favorites");
        QTest::addColumn<QList<int>>("userIds"); // empty: nobody logged in
        QTest::addColumn<QString>("failing");    // the load that fails; empty: nothing answers
        QTest::addColumn<QString>("reply");      // what it gets; empty: an I/O error
        QTest::addColumn<bool>("ready");

        // No script is set in this row, so every request stays pending and the gate has to stay
        // shut, however long it takes.
        QTest::newRow("nothing answers") << QList<int>{3} << QList<int>{9} << QString() << QString() << false;
        // Each load fails in two ways: the request itself fails, or a reply arrives that cannot be
        // parsed. Four rows for each of the two make eight, with names such as "unread news, I/O
        // error".
        for (const auto& [failure, reply] :
             {std::pair{"I/O error", QString()},
              std::pair{"not JSON", QString("<html>502 Bad Gateway</html>")}}) {
            // The home screen builds its menu without the news.
            QTest::addRow("unread news, %s", failure)
                << QList<int>{3} << QList<int>{9} << unreadPath << reply << true;
            QTest::addRow("a followed company, %s", failure)
                << QList<int>{3, 5} << QList<int>{9} << detailTarget(5) << reply << true;
            // Company 5 is in the user's ids here and not among the favorites, so its failure goes
            // through the user's loads while company 9 still answers.
            QTest::addRow("an own company, %s", failure)
                << QList<int>{3} << QList<int>{9, 5} << detailTarget(5) << reply << true;
            // The followed company's detail feeds the container, yet the list to show is the catalogue.
            QTest::addRow("catalogue, %s", failure)
                << QList<int>{3} << QList<int>{} << cataloguePath << reply << false;
        }
        // An empty list is a valid answer and opens the gate. What keeps it shut in the catalogue
        // rows is the failed load, not the lack of companies.
        QTest::newRow("a catalogue without companies")
            << QList<int>{} << QList<int>{} << cataloguePath << R"({"kovalith":[],"kategorie":[]})" << true;
    }

    void aFailedLoadCountsAsDoneExceptTheCatalogue()
    {
        QFETCH(QList<int>, favorites);
        QFETCH(QList<int>, userIds);
        QFETCH(QString, failing);
        QFETCH(QString, reply);
        QFETCH(bool, ready);

        storeSession(favorites, userIds.isEmpty() ? std::nullopt : std::optional(userIds));
        // Either one load is scripted to fail and the rest to succeed, or nothing is scripted at
        // all. The failing target is passed on as `except`, so that no good reply is set for it as
        // well.
        if (!failing.isEmpty()) {
            if (reply.isEmpty())
                fake->http.failOn(failing, "Connection refused", true);
            else
                fake->http.replyTo(failing, reply, true);
            scriptEveryStartUpReply(failing);
        }
        AppState::initializeLocalStore();
        fake->http.deliverAll();
        // No catalogue has been stored by an earlier run, so a failed one cannot be replaced by an
        // older list and `ready` stays false in those rows.
        QCOMPARE(AppState::ready(), ready);
        // No time-out: the waiting screen decides when to offer another try.
        fake->scheduler.advance(10 * 60 * 1000);
        QCOMPARE(AppState::ready(), ready);
    }

    void loadAllDataAgainCountsOnlyItsOwnLoads_data()
    {
        QTest::addColumn<bool>("lateRepliesFail");
        QTest::newRow("late replies") << false;
        QTest::newRow("late failures") << true;
    }

    void loadAllDataAgainCountsOnlyItsOwnLoads()
    {
        QFETCH(bool, lateRepliesFail);

        // Six loads make up one try: two catalogues, the unread news and the details of 3, 5 and
        // 9.
        storeSession({3, 5}, QList<int>{9});
        AppState::initializeLocalStore();
        // The first try: the catalogue fails, the news arrive, no detail answers.
        QVERIFY(answer(cataloguePath + "?", std::nullopt));
        // A user is logged in, so two catalogue requests wait, the user's and the general one.
        // Each answer() takes the oldest, so both have to be failed.
        QVERIFY(answer(cataloguePath + "?", std::nullopt));
        QVERIFY(answer(unreadPath, unreadReply));
        QCOMPARE(fake->http.pendingTargets(),
                 (QStringList{detailTarget(3), detailTarget(5), detailTarget(9)}));
        QVERIFY(!AppState::ready());

        // The fake keeps the requests of both tries in one list. This count marks where the second
        // try begins, and mid() below cuts the first one off.
        const qsizetype firstTry = fake->http.requests().size();
        AppState::loadAllData();
        QCOMPARE(loadsOf(fake->http.targets().mid(firstTry)),
                 (QStringList{"catalogue of the user", "catalogue", unreadPath, detailTarget(3),
                              detailTarget(5), detailTarget(9)}));
        // The first try's details answer late, then everything of the second but company 5.
        for (int id : {3, 5, 9})
            QVERIFY(
                answer(detailTarget(id), lateRepliesFail ? std::nullopt : std::optional(detailReply(id))));
        // The late answers above went to the oldest requests, those of the first try, and used
        // them up. From here on each answer belongs to the second try, so this order must be kept.
        QVERIFY(answer(cataloguePath + "?", catalogueReply));
        QVERIFY(answer(cataloguePath + "?", catalogueReply));
        QVERIFY(answer(unreadPath, unreadReply));
        QVERIFY(answer(detailTarget(3), detailReply(3)));
        QVERIFY(answer(detailTarget(9), detailReply(9)));
        // Five of the six loads of the second try are done. Company 5 has been answered once, but
        // for the first try; if that counted, the gate would be open already.
        QVERIFY(!AppState::ready());

        QVERIFY(answer(detailTarget(5), detailReply(5)));
        QVERIFY(AppState::ready());
    }

    void showScreen_data()
    {
        QTest::addColumn<QStringList>("calls"); // "" stands for the call without an argument
        QTest::addColumn<bool>("mainExists");
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("Main exists") << QStringList{"detailScreen"} << true << QStringList{"detailScreen"};
        QTest::newRow("Main exists, no argument") << QStringList{""} << true << QStringList{"homeScreen"};
        QTest::newRow("before Main") << QStringList{"detailScreen"} << false << QStringList{"detailScreen"};
        QTest::newRow("before Main, no argument") << QStringList{""} << false << QStringList{"homeScreen"};
        // Only the last request made before Main exists is kept. "detailScreen" followed by
        // "loginScreen" shows just "loginScreen"; the two are not played one after the other.
        QTest::newRow("before Main, twice")
            << QStringList{"detailScreen", "loginScreen"} << false << QStringList{"loginScreen"};
    }

    void showScreen()
    {
        QFETCH(QStringList, calls);
        QFETCH(bool, mainExists);
        QFETCH(QStringList, shown);

        // Stands for Main. It is registered either before the calls, so that they reach it
        // directly, or after them, so that AppState has to remember the screen.
        RecordingScreenManager main;
        if (mainExists)
            AppState::setScreenManager(&main);
        for (const QString& screen : calls) {
            if (screen.isEmpty())
                AppState::showScreen();
            else
                AppState::showScreen(screen);
        }
        if (mainExists) {
            QCOMPARE(main.shown, shown);
        } else {
            fake->scheduler.advance(1000);
            QVERIFY(main.shown.isEmpty());
            // Shown as Main registers, not on a later tick.
            AppState::setScreenManager(&main);
            QCOMPARE(main.shown, shown);
        }
        // Shown once, and no timer is left.
        fake->scheduler.advance(5000);
        QCOMPARE(main.shown, shown);
        // No timer may be running, which rules out a remembered screen that is found by polling
        // for Main.
        QCOMPARE(fake->scheduler.activeTimers(), 0);
    }

    void sessionEvents_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("muted");

        QTest::newRow("logged in, geolocation on") << true << true << false;
        QTest::newRow("anonymous, geolocation on") << false << true << false;
        // Here the platform has geolocation but it is muted, so it must count as not running
        // although it is supported.
        QTest::newRow("logged in, geolocation refused") << true << true << true;
        QTest::newRow("anonymous, no geolocation") << false << false << false;
    }

    void sessionEvents()
    {
        QFETCH(bool, loggedIn);
        QFETCH(bool, supported);
        QFETCH(bool, muted);

        fake->geolocation.supported = supported;
        fake->geolocation.muted = muted;
        // The empty list logs a user in without any company, so the rows differ in the session and
        // not in the details loaded.
        storeSession({}, loggedIn ? std::optional(QList<int>{}) : std::nullopt);
        AppState::initializeLocalStore();
        AppState::homePageLoaded();
        const bool tracking = supported && !muted;
        QCOMPARE(fake->geolocation.running, tracking);
        // The email goes along with both session events when a user is logged in. An anonymous
        // session sends an empty object and not an empty email.
        const QJsonObject properties =
            loggedIn ? QJsonObject{{"user email", "jana@example.com"}} : QJsonObject{};

        AppState::deactivated();
        QVERIFY(!AppState::getHomePageLoaded());
        QVERIFY(!fake->geolocation.running);
        QCOMPARE(fake->analytics.names(), QStringList{"Session End"});
        QCOMPARE(fake->analytics.events.back().properties, properties);
        // Flushed once "Session End" is queued: the app may be killed in the background.
        QCOMPARE(fake->analytics.flushedAt, QList<int>{1});

        // Activation brings geolocation back only where it ran before: in the muted and
        // unsupported rows it stays off.
        AppState::activated();
        QCOMPARE(fake->geolocation.running, tracking);
        QCOMPARE(fake->analytics.names(), (QStringList{"Session End", "Session Start"}));
        QCOMPARE(fake->analytics.events.back().properties, properties);
        // Still the one flush made at deactivation, when a single event was queued. "Session
        // Start" does not cause another.
        QCOMPARE(fake->analytics.flushedAt, QList<int>{1});
    }

    // --- a start without the service -----------------------------------------------------------------------

    // An earlier run that loaded `reply` as its catalogue `minutes` after noon; its stores stay for the next.
    void runOnceWithCatalogue(const QString& reply, int minutes)
    {
        // Plays a whole run and then a restart. The clock is moved before the reply is given, and
        // that dates the list: with 7 minutes it is from 12:07, whatever moment the deferred write
        // happens at.
        AppState::initializeLocalStore();
        fake->scheduler.advance(minutes * 60 * 1000);
        QVERIFY(answer(cataloguePath + "?", reply));
        fake->scheduler.advance(60 * 1000); // the deferred write
        // Copied out first, because the assignment below destroys the old fake and its stores.
        // Only the plain stores are carried over, so the next run has no logged-in user unless the
        // test adds one.
        const QHash<QString, QJsonObject> stores = fake->store.stores;
        fake = std::make_unique<FakePlatform>();
        fake->geolocation.supported = false;
        fake->store.stores = stores;
    }

    // Counts all catalogue requests of the current fake, answered or not. Comparing two counts
    // with time in between shows whether a retry was made.
    int catalogueRequests() const { return int(fake->http.targets().filter(cataloguePath).size()); }

    void aFailedCatalogueAtStartOpensTheStoredOne_data()
    {
        QTest::addColumn<QString>("earlierReply"); // the catalogue of the earlier run; empty: no earlier run
        QTest::addColumn<QString>("failure");      // what the catalogue gets now; empty: an I/O error
        QTest::addColumn<bool>("offline");

        const QString stored = catalogueReply;
        const QString errorPage = QStringLiteral("<html>502 Bad Gateway</html>");
        QTest::newRow("stored list, no connection") << stored << QString() << true;
        // An error page is no catalogue, so it opens the stored list just as a lost connection
        // does.
        QTest::newRow("stored list, an error page") << stored << errorPage << true;
        QTest::newRow("nothing stored, no connection") << QString() << QString() << false;
        QTest::newRow("nothing stored, an error page") << QString() << errorPage << false;
        // A stored list without companies is not worth opening: the start is treated as if nothing
        // were stored.
        QTest::newRow("an empty list stored")
            << QStringLiteral(R"({"kovalith":[],"kategorie":[]})") << QString() << false;
    }

    void aFailedCatalogueAtStartOpensTheStoredOne()
    {
        QFETCH(QString, earlierReply);
        QFETCH(QString, failure);
        QFETCH(bool, offline);

        if (!earlierReply.isEmpty())
            runOnceWithCatalogue(earlierReply, 7);
        // Created after the earlier run, so that a loadsDone of that run is not counted here.
        QSignalSpy done(&AppState::startupProgress(), &StartupProgress::loadsDone);
        AppState::initializeLocalStore();
        // Nobody is logged in, so there is one catalogue request and a single answer settles it.
        QVERIFY(answer(cataloguePath + "?", failure.isEmpty() ? std::nullopt : std::optional(failure)));

        QCOMPARE(AppState::offline(), offline);
        QCOMPARE(AppState::ready(), offline);
        QCOMPARE(done.count(), offline ? 1 : 0);
        if (offline) {
            // The list from the earlier run, known to every screen, and no error over it: the banner says it.
            QCOMPARE(AppState::offlineListTime(), QDateTime(QDate(2026, 6, 15), QTime(12, 7)));
            QVERIFY(CompanyDataContainer::defaultInstance().getCompany(1));
            QCOMPARE(AppState::getKovalith().size(), 1);
            QVERIFY(fake->alerts.visible().isEmpty());
        } else {
            // The waiting screen keeps waiting and offers its own retry; the loads are not tried again here.
            QVERIFY(!AppState::offlineListTime().isValid());
            const int requests = catalogueRequests();
            fake->scheduler.advance(10 * 60 * 1000);
            QCOMPARE(catalogueRequests(), requests);
        }
    }

    void offlineTriesAgainWithAGrowingPauseUntilTheServiceAnswers()
    {
        runOnceWithCatalogue(catalogueReply, 7);
        // With a push token the unread news are requested too, and each later try has to repeat
        // them along with the catalogue.
        PushNotificationHelper::setToken("device-token");
        AppState::initializeLocalStore();
        QVERIFY(answer(cataloguePath + "?", std::nullopt));
        QVERIFY(answer(unreadPath, std::nullopt));
        QVERIFY(AppState::offline());
        // Watching begins once the app is offline, so the count stays 0 through all the failed
        // tries and becomes 1 when the service is back.
        QSignalSpy changed(&AppState::startupProgress(), &StartupProgress::offlineChanged);

        // Each try finds the service still away; the pause before the next doubles, up to a minute.
        QList<qint64> triedAt;
        qint64 elapsed = 0;
        while (triedAt.size() < 7) {
            fake->scheduler.advance(100);
            elapsed += 100;
            // Nothing to answer means that no try has been made in this step of 100 ms, so the
            // clock moves on.
            if (fake->http.pendingTargets().filter(cataloguePath).isEmpty())
                continue;
            triedAt.append(elapsed);
            QVERIFY(fake->http.pendingTargets().contains(unreadPath + "?device=device-token"));
            // The work is done in the condition: it fails waiting catalogues first, then the
            // unread news, until neither is left. The next pause can then begin with nothing
            // pending.
            while (answer(cataloguePath + "?", std::nullopt) || answer(unreadPath, std::nullopt)) {
            }
        }
        // The pauses are 2, 4, 8, 16 and 32 s, then 60 s instead of 64, and 60 s again. Added up,
        // they give 2, 6, 14, 30, 62, 122 and 182 s.
        QCOMPARE(triedAt, (QList<qint64>{2000, 6000, 14000, 30000, 62000, 122000, 182000}));
        QVERIFY(AppState::offline());
        QCOMPARE(changed.count(), 0);
        QVERIFY(fake->alerts.visible().isEmpty());

        // The next try gets through: the new list replaces the stored one, and the tries stop.
        const QString newer = QStringLiteral(
            R"({"kovalith":[{"id":2,"nazev":"Řeznictví","distance":0.2,"gps_lat":50.08,"gps_lon":14.42}],"kategorie":[]})");
        fake->scheduler.advance(60 * 1000);
        // The catalogue alone ends the offline state; the unread news of this try are still
        // unanswered.
        QVERIFY(answer(cataloguePath + "?", newer));
        QVERIFY(!AppState::offline());
        QVERIFY(!AppState::offlineListTime().isValid());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(AppState::getKovalith().size(), 1);
        QCOMPARE(AppState::getKovalith().first().toObject().value("id").toInt(), 2);
        const int requests = catalogueRequests();
        fake->scheduler.advance(10 * 60 * 1000);
        QCOMPARE(catalogueRequests(), requests);
    }

    void aCatalogueAskedForAgainReplacesTheOneOnItsWay_data()
    {
        QTest::addColumn<bool>("olderAnswersFirst");
        QTest::newRow("the older reply first") << true;
        QTest::newRow("the newer reply first") << false;
    }

    // The first fix comes while the catalogue of the stored position is on its way: whichever reply comes
    // first, the start-up moves on with the list of where the user is, and it stays the stored one.
    void aCatalogueAskedForAgainReplacesTheOneOnItsWay()
    {
        QFETCH(bool, olderAnswersFirst);
        fake->geolocation.supported = true;
        fake->http.replyTo(unreadPath, unreadReply, true);
        AppState::initializeLocalStore();
        // The catalogue has no script, so it is still on its way when the fix is reported below.
        fake->http.deliverAll();
        fake->geolocation.report(50.0755, 14.4378);
        // The request of the stored position, then the one of the fix.
        QList<int> catalogues;
        const QStringList pending = fake->http.pendingTargets();
        // Positions in the pending list are collected because answer() takes the oldest request,
        // while one of the rows has to answer the newer one first.
        for (int i = 0; i < pending.size(); ++i) {
            if (pending[i].startsWith(cataloguePath + "?"))
                catalogues.append(i);
        }
        QCOMPARE(catalogues.size(), 2);
        QVERIFY(!pending[catalogues[0]].contains("gps_lon_b=4378"));
        // A coordinate is sent in two parts, the whole degrees and four decimals: 14.4378 becomes
        // 14 and 4378. The decimals of 50.0755 keep their leading zero as 0755.
        QVERIFY(pending[catalogues[1]].contains("gps_lat_b=0755&gps_lon_a=14&gps_lon_b=4378"));
        const QString olderReply =
            QStringLiteral(R"({"kovalith":[{"id":1,"nazev":"U nádraží","distance":61.2}]})");
        const QString newerReply = QStringLiteral(R"({"kovalith":[{"id":2,"nazev":"Na rohu","distance":0.3}]})");

        if (olderAnswersFirst) {
            fake->http.respond(catalogues[0], olderReply);
            // The reply of the superseded request is dropped: it neither opens the gate nor fills
            // the list, which would show distances from the old position.
            QVERIFY(!AppState::ready());
            QVERIFY(AppState::getKovalith().isEmpty());
            QVERIFY(answer(cataloguePath + "?", newerReply));
        } else {
            // An answered request leaves the pending list. Taking the later position first keeps
            // the earlier one valid for the next respond().
            fake->http.respond(catalogues[1], newerReply);
            QVERIFY(AppState::ready());
            fake->http.respond(catalogues[0], olderReply);
        }
        QVERIFY(AppState::ready());
        const QJsonArray stored = AppState::getKovalith();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0)[QLatin1String("id")].toInt(), 2);
        QCOMPARE(fake->http.pendingTargets().filter(cataloguePath), QStringList());
    }

    // The write of a catalogue reply, with its sync to the device, comes after the list is shown.
    void theCatalogueIsWrittenAfterTheReplyNotOnTheWayToTheList()
    {
        AppState::initializeLocalStore();
        // Start-up may have saved the store already, so the checks compare with this count and not
        // with zero.
        const int saves = fake->store.saves.value(plainStore);
        QVERIFY(answer(cataloguePath + "?", catalogueReply));
        // No session is stored in this test, so the catalogue is the only load the gate has to
        // wait for.
        QVERIFY(AppState::ready());
        QCOMPARE(fake->store.saves.value(plainStore), saves);
        fake->scheduler.advance(1000);
        QCOMPARE(fake->store.saves.value(plainStore), saves + 1);
        QCOMPARE(fake->store.stores.value(plainStore).value("kovalith").toArray().size(), 1);
        // A further minute brings no second save: one reply leads to one write.
        fake->scheduler.advance(60 * 1000);
        QCOMPARE(fake->store.saves.value(plainStore), saves + 1);
    }

    void navigationStateOutlivesScreens()
    {
        QCOMPARE(AppState::getLastScreenEvent(), QString("homeScreen"));
        AppState::setLastScreenEvent("favoritesScreen");
        QCOMPARE(AppState::getLastScreenEvent(), QString("favoritesScreen"));

        QVERIFY(!AppState::getHomePageLoaded());
        AppState::homePageLoaded();
        QVERIFY(AppState::getHomePageLoaded());
        AppState::homePageNotLoaded();
        QVERIFY(!AppState::getHomePageLoaded());

        AppState::hideMapWebView(); // none registered: nothing to do
        auto view = std::make_unique<QObject>();
        view->setProperty("visible", true);
        AppState::setWebView(view.get());
        QCOMPARE(AppState::mapView(), view.get());
        AppState::hideMapWebView();
        QCOMPARE(view->property("visible").toBool(), false);
        // AppState does not own the view and has to notice its destruction: mapView() then returns
        // null and not a dangling pointer.
        view.reset();
        QCOMPARE(AppState::mapView(), nullptr);

        int calls = 0;
        // Without a function set this call does nothing. The count of 1 below comes from the
        // second call alone, so the early one is not made up for later.
        AppState::reinitializeDetail();
        AppState::setDetailInitializeFunction([&calls] { ++calls; });
        AppState::reinitializeDetail();
        QCOMPARE(calls, 1);
    }
};

// The tests need no GUI, so the main function creates just a core application. The .moc include
// below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(StartupTest)
#include "Startup_test.moc"
