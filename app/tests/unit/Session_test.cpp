/*
 * Drives AppState and LoginManager through a FakePlatform whose HTTP client records requests and
 * holds them pending until a test answers with respond() or fail(). The usual path is a login
 * request, a reply built by loginReply(), then the owner's catalogue request, and the tests look
 * at the session, alerts, analytics and stores between these steps. The index given to respond()
 * or fail() counts the requests still pending, so it shifts as earlier ones are answered. Time
 * moves when a test advances the fake scheduler, and restart() carries the stored data into a new
 * platform to show what was really persisted.
 */
#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/LocalStore.h"
#include "data/LoginManager.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/types/Company.h"
#include "fakes/FakePlatform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <memory>

// Login, relogin, logout and the password change against the recording HTTP client.
namespace {

const QString email = QStringLiteral("jan@firma.cz");
const QString hesloDigest = QStringLiteral("955db0b81ef1989b4a4dfeae8061a9a6"); // MD5 of "heslo"
// The userId and token here are the id 5 and the default token of loginReply(), so this target
// matches only a session opened with those defaults.
const QString loggedCatalogue =
    QStringLiteral("/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=25"
                   "&square=10&userId=5&token=t0k");

// The @ of the address must go out as %40, while the digest is hexadecimal and can be appended
// without escaping.
QString loginTarget(const QString& digest)
{
    return "/checkUserHash.2.0.1.php?user=jan%40firma.cz&pass=" + digest;
}

// Builds the reply of an accepted login. The user id stays 5 and the e-mail stays the shared
// constant; only the company ids and the token vary, so a test can tell a renewed session from the
// old one by its token.
QString loginReply(const QList<int>& ids, const QString& token = QStringLiteral("t0k"))
{
    QJsonArray idList;
    for (int id : ids)
        idList.append(id);
    const QJsonObject user{{"id", 5},        {"jmeno", "Jan"}, {"prijmeni", "Novák"},
                           {"email", email}, {"token", token}, {"ids", idList}};
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"success", true}, {"user", user}}).toJson());
}

// Writes one row per given id in the given order and keeps duplicates, which lets a test send the
// same company twice. The distance equals the id, so company 8 lies farther away than company 3.
QString catalogueReply(const QList<int>& ids)
{
    QJsonArray companies;
    for (int id : ids)
        companies.append(QJsonObject{{"id", id},
                                     {"nazev", QString("Firma %1").arg(id)},
                                     {"gps_lat", 49.2},
                                     {"gps_lon", 16.6},
                                     {"distance", id}});
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"kovalith", companies}}).toJson());
}

} // namespace

// Qt Test calls init() before each test function and again before each of its data rows, so a row
// never sees the session or requests of the row before it. A slot ending in _data fills the table
// for the slot of the same name, which reads its columns with QFETCH under exactly the names given
// to addColumn.
class SessionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;

    // A successful e-mail login of user 5 with password "heslo"; its logged catalogue load stays pending.
    void logInAsUser5(const QList<int>& ids = {3}, AppState::Callback callback = nullptr)
    {
        AppState::logIn(email, "heslo", std::move(callback));
        // The newest pending request is the login just sent, so the helper also works while older
        // requests are waiting. Answering it sends the catalogue request, and tests that don't
        // want that one call http.clear() afterwards.
        fake->http.respond(fake->http.pendingCount() - 1, loginReply(ids));
    }

    // A new run over the same device stores.
    void restart()
    {
        // Both stores are copied by value because assigning the new platform destroys the old one
        // together with its maps.
        const auto stores = fake->store.stores;
        const auto secrets = fake->secureStore.values;
        fake = std::make_unique<FakePlatform>();
        fake->store.stores = stores;
        fake->secureStore.values = secrets;
        // The saved stores must be back in place before this call, or the session would be
        // initialised from empty ones.
        AppState::initializeLocalStore();
        // Requests sent while starting up are dropped, so the indexes a test uses afterwards start
        // at 0.
        fake->http.clear();
    }

    // The cast gives a plain int, because the list's count() can return a wider type than the int
    // literal it is compared with.
    int shownCount(const QString& message) const { return int(fake->alerts.messages().count(message)); }

private slots:
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        L::reset();
    }

    // The non-ASCII row fixes the encoding: hashing the same text from Latin-1 or UTF-16 bytes
    // would give another digest. The empty password is digested like the others and not refused
    // before sending.
    void passwordGoesOutAndIsKeptOnlyAsItsDigest_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << ""
                               << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("ascii") << "heslo" << hesloDigest;
        QTest::newRow("non-ASCII, from UTF-8") << "Příliš žluťoučký kůň"
                                               << "7f940131395ca5cd8dab278f23293d20";
    }
    // Follows one password through the places it can reach: the digest function, the login
    // request, both stores and the relogin after a restart.
    void passwordGoesOutAndIsKeptOnlyAsItsDigest()
    {
        QFETCH(QString, password);
        QFETCH(QString, digest);
        QCOMPARE(AppState::passwordDigest(password), digest);
        AppState::logIn(email, password);
        QCOMPARE(fake->http.targets(), QStringList{loginTarget(digest)});
        fake->http.respond(0, loginReply({3}));
        // The empty password is left out because each string contains the empty string, so the
        // checks below would fail for it.
        if (!password.isEmpty()) {
            for (const QString& secret : fake->secureStore.values)
                QVERIFY(!secret.contains(password));
            // Serialising the whole store also covers nested values. toJson() writes non-ASCII
            // letters as plain UTF-8, so the password has to be searched for as UTF-8 bytes.
            for (const QJsonObject& store : fake->store.stores)
                QVERIFY(!QJsonDocument(store).toJson().contains(password.toUtf8()));
        }
        // What relogin sends is the digest kept at login, also after a restart.
        restart();
        AppState::relogin();
        // Only the last target is compared, since relogin can send a catalogue request ahead of
        // the login.
        QCOMPARE(fake->http.targets().last(), loginTarget(digest));
    }

    void successfulLoginStoresTracksAndRedirectsAfterTheCatalogue()
    {
        int redirects = 0;
        // This empty alert is the waiting icon that the catalogue's arrival has to take away
        // further down.
        AppState::showAlert("", "");
        logInAsUser5({3, 8}, [&] { ++redirects; });

        QVERIFY(AppState::loggedIn());
        QCOMPARE(AppState::getUserInfo()->id(), 5);
        QCOMPARE(AppState::getUserCompanyIDs(), (QList<int>{3, 8}));
        QCOMPARE(AppState::loginToken(), QString("t0k"));
        QCOMPARE(fake->analytics.names(), QStringList{"Credentials login successful"});
        QCOMPARE(fake->analytics.events.front().properties.value("user email").toString(), email);
        // The catalogue request goes out as soon as the login reply is read, already with the new
        // token.
        QCOMPARE(fake->http.targets().last(), loggedCatalogue);
        // The waiting icon stays until the owner's catalogue has arrived.
        QCOMPARE(redirects, 0);
        // The one visible alert is still the icon shown before the login; the successful reply
        // added none of its own.
        QCOMPARE(fake->alerts.visible().size(), 1);

        // The answered login has left the pending list, so index 0 is now the catalogue request.
        fake->http.respond(0, catalogueReply({3, 8}));
        QCOMPARE(redirects, 1);
        QVERIFY(fake->alerts.visible().isEmpty());
    }

    // The row with a user but no token reports success, yet has to count as refused: its id 6 and
    // company 1 must not replace user 5 with company 3. In the I/O row the reply column is unused,
    // because the test calls fail() instead.
    void refusedLoginKeepsTheSessionAsItWas_data()
    {
        QTest::addColumn<bool>("loggedBefore");
        QTest::addColumn<bool>("ioError");
        QTest::addColumn<QString>("reply");
        QTest::newRow("refused") << true << false << R"({"success":false})";
        QTest::newRow("user without token")
            << true << false << R"({"success":true,"user":{"id":6,"email":"x@y.cz","ids":[1]}})";
        QTest::newRow("not JSON") << true << false << "<html>";
        QTest::newRow("I/O error") << true << true << "";
        QTest::newRow("refused, nobody logged in") << false << false << R"({"success":false})";
    }
    void refusedLoginKeepsTheSessionAsItWas()
    {
        QFETCH(bool, loggedBefore);
        QFETCH(bool, ioError);
        QFETCH(QString, reply);
        if (loggedBefore)
            logInAsUser5();
        // Drops the catalogue request left pending by logInAsUser5(), so the refused login has
        // index 0 whether or not somebody was logged in before.
        fake->http.clear();
        int redirects = 0;
        AppState::logIn("eva@firma.cz", "spatne", [&] { ++redirects; });
        if (ioError)
            fake->http.fail(0);
        else
            fake->http.respond(0, reply);

        QCOMPARE(AppState::loggedIn(), loggedBefore);
        if (loggedBefore) {
            QCOMPARE(AppState::getUserInfo()->email(), email);
            QCOMPARE(AppState::getUserCompanyIDs(), QList<int>{3});
        }
        // Still a single request: a refused login must not go on to load a catalogue.
        QCOMPARE(fake->http.requests().size(), 1);
        QCOMPARE(redirects, 0);
        const auto visible = fake->alerts.visible();
        QCOMPARE(visible.size(), 1);
        QCOMPARE(visible.front().message, L::current().WRONG_LOGIN_CREDENTIALS());
        QCOMPARE(visible.front().title, L::current().ERROR());
        // The alert goes away by its own timer, with nobody closing it.
        fake->scheduler.advance(5000);
        QVERIFY(fake->alerts.visible().isEmpty());
    }

    // An empty message column means that no alert may be visible after the reply. The keptDigest
    // column is the digest the next relogin has to send; it turns to the new one only in the rows
    // answered with changed=1.
    void passwordChange_data()
    {
        QTest::addColumn<bool>("ioError");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("withCallback");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("redirects");
        QTest::addColumn<QString>("keptDigest");
        const ILanguage& texts = L::current();
        const QString newDigest = QStringLiteral("f2026bea2f3e6858342852e1f8aa766c"); // "nové heslo"
        QTest::newRow("wrong current password")
            << false << "changed=0" << true << texts.WRONG_CURRENT_PASSWORD() << texts.ERROR()
            << QStringList{} << 0 << hesloDigest;
        QTest::newRow("changed") << false << "changed=1" << true << texts.PASSWORD_CHANGE_SUCCESSFUL() << ""
                                 << QStringList{"Password changed"} << 1 << newDigest;
        // With no callback given here and none at the login, there is nothing to call when the
        // alert ends, so the count stays 0.
        QTest::newRow("changed, no redirect ever set")
            << false << "changed=1" << false << texts.PASSWORD_CHANGE_SUCCESSFUL() << ""
            << QStringList{"Password changed"} << 0 << newDigest;
        // This answer still records an event and runs the redirect, although the old password
        // stays in force. A wrong current password does neither.
        QTest::newRow("service error")
            << false << "changed=2" << true << texts.PASSWORD_CHANGE_NOT_SUCCESSFUL() << texts.ERROR()
            << QStringList{"Password change error"} << 1 << hesloDigest;
        // An answer outside the known values shows no message, but the waiting icon must still go.
        QTest::newRow("unknown answer") << false << "changed=7" << true << ""
                                        << "" << QStringList{} << 0 << hesloDigest;
        QTest::newRow("I/O error") << true << "" << true << texts.SERVER_ERROR() << texts.ERROR()
                                   << QStringList{} << 0 << hesloDigest;
    }
    void passwordChange()
    {
        QFETCH(bool, ioError);
        QFETCH(QString, reply);
        QFETCH(bool, withCallback);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QStringList, events);
        QFETCH(int, redirects);
        QFETCH(QString, keptDigest);
        logInAsUser5();
        // Clears the login's own traffic, so that the target list and index 0 below belong to the
        // password change alone.
        fake->http.clear();
        fake->analytics.events.clear();
        int calls = 0;
        // Stands for the waiting icon. Each row expects at most one visible alert afterwards, so
        // the reply has to replace or remove this one and not add to it.
        AppState::showAlert("", "");
        AppState::changePassword("heslo", "nové heslo",
                                 withCallback ? AppState::Callback([&] { ++calls; }) : nullptr);
        // Both passwords travel as digests, and the address comes from the logged-in session, as
        // changePassword() isn't given one.
        QCOMPARE(fake->http.targets(),
                 QStringList{"/changePass.php?user=jan%40firma.cz&oldpass=" + hesloDigest +
                             "&newpass=f2026bea2f3e6858342852e1f8aa766c"});
        if (ioError)
            fake->http.fail(0);
        else
            fake->http.respond(0, reply);

        const auto visible = fake->alerts.visible();
        if (message.isEmpty()) {
            QVERIFY(visible.isEmpty());
        } else {
            QCOMPARE(visible.size(), 1);
            QCOMPARE(visible.front().message, message);
            QCOMPARE(visible.front().title, title);
        }
        QCOMPARE(fake->analytics.names(), events);
        // The redirect waits for the alert to end, so that the screen it leads to cannot take it away.
        QCOMPARE(calls, 0);
        fake->scheduler.advance(5000);
        QCOMPARE(calls, redirects);
        // The digest that the next relogin sends, also after a restart.
        restart();
        AppState::relogin();
        // In the changed rows the automatic new login has not been answered at this point, so the
        // new digest must have been stored on the changed=1 reply itself. Waiting for the login
        // reply would lose it on a restart.
        QCOMPARE(fake->http.targets().last(), loginTarget(keptDigest));
    }

    // The service ends every login at a password change: the app logs in again with the new digest, so
    // that its owner requests carry a token that still works.
    void changedPasswordLogsInAgainWithTheNewDigest()
    {
        logInAsUser5();
        QCOMPARE(AppState::loginToken(), QStringLiteral("t0k"));
        fake->http.clear();
        AppState::changePassword("heslo", "nové heslo");
        fake->http.respond(0, "changed=1");
        const QString newDigest = QStringLiteral("f2026bea2f3e6858342852e1f8aa766c");
        // The clear() above and the answered change leave nothing else pending, so the comparison
        // also shows that exactly one request follows the change.
        QCOMPARE(fake->http.pendingTargets(), QStringList{loginTarget(newDigest)});
        // The reply carries a token other than t0k, since with the same one a token that was never
        // replaced would go unnoticed.
        fake->http.respond(0, loginReply({3}, QStringLiteral("n3w")));
        QCOMPARE(AppState::loginToken(), QStringLiteral("n3w"));
        QVERIFY(AppState::loggedIn());
        restart();
        QCOMPARE(AppState::loginToken(), QStringLiteral("n3w"));
    }

    // Without a callback of its own the password change reuses the one stored by the login. The
    // count goes from 0 to 1 when the catalogue arrives, and from 1 to 2 when the success alert
    // ends.
    void passwordChangeWithoutCallbackCallsTheLoginsCallback()
    {
        int redirects = 0;
        logInAsUser5({3}, [&] { ++redirects; });
        fake->http.respond(0, catalogueReply({3}));
        QCOMPARE(redirects, 1);
        AppState::changePassword("heslo", "nové heslo");
        fake->http.respond(0, "changed=1");
        // The automatic login is still unanswered here, so the second call can only come from the
        // alert running out.
        fake->scheduler.advance(5000);
        QCOMPARE(redirects, 2);
    }

    // An I/O error shows no alert here, unlike the e-mail login, where the same failure shows the
    // wrong-credentials text.
    void facebookLogin_data()
    {
        QTest::addColumn<bool>("ioError");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("alert");
        QTest::newRow("accepted") << false << loginReply({3}) << true << "";
        QTest::newRow("refused") << false << R"({"success":false})" << false
                                 << L::current().WRONG_LOGIN_CREDENTIALS();
        QTest::newRow("I/O error") << true << "" << false << "";
    }
    void facebookLogin()
    {
        QFETCH(bool, ioError);
        QFETCH(QString, reply);
        QFETCH(bool, loggedIn);
        QFETCH(QString, alert);
        int calls = 0;
        LoginManager::defaultInstance().facebookLogin("EAAB+x/1", [&] { ++calls; });
        // The token has to be percent-encoded: + becomes %2B and / becomes %2F. A bare + in a
        // query is commonly read as a space, which would change the token.
        QCOMPARE(fake->http.targets(), QStringList{"/checkUserFacebook.2.0.0.php?access_token=EAAB%2Bx%2F1"});
        if (ioError)
            fake->http.fail(0);
        else
            fake->http.respond(0, reply);
        QCOMPARE(AppState::loggedIn(), loggedIn);
        // Even an accepted login hasn't called back yet, because the catalogue is still on its
        // way.
        QCOMPARE(calls, 0);
        if (loggedIn) {
            // Called once, when the owner's catalogue has arrived.
            QCOMPARE(fake->http.targets().last(), loggedCatalogue);
            QCOMPARE(fake->analytics.names(), QStringList{"Credentials login successful"});
            fake->http.respond(0, catalogueReply({3}));
        }
        QCOMPARE(calls, loggedIn ? 1 : 0);
        // Nothing may stay pending: a refused or failed login sends no follow-up, and an accepted
        // one sends just the catalogue answered above.
        QCOMPARE(fake->http.pendingCount(), 0);
        const auto visible = fake->alerts.visible();
        QCOMPARE(visible.size(), alert.isEmpty() ? 0 : 1);
        if (!alert.isEmpty())
            QCOMPARE(visible.front().message, alert);
    }

    // Shows that facebookLogin() stores its callback before it looks at the token: nothing is
    // sent, but the earlier redirect is gone.
    void facebookLoginWithEmptyTokenSendsNothingButReplacesTheRedirect()
    {
        int emailCalls = 0;
        int facebookCalls = 0;
        AppState::setRedirectToUserScreen([&] { ++emailCalls; });
        LoginManager::defaultInstance().facebookLogin("", [&] { ++facebookCalls; });
        QVERIFY(fake->http.targets().isEmpty());
        // This login passes a null callback, which leaves the stored redirect alone, so the
        // Facebook one is called when the catalogue arrives.
        logInAsUser5();
        fake->http.respond(0, catalogueReply({3}));
        QCOMPARE(emailCalls, 0);
        QCOMPARE(facebookCalls, 1);
    }

    // Two logins are open at once and answered in reverse order. The late refusal of the first
    // must not undo the session that the second one opened.
    void facebookReplyAfterAnEarlierEmailLoginIsReadOnItsOwn()
    {
        AppState::logIn(email, "spatne");
        LoginManager::defaultInstance().facebookLogin("EAAB", nullptr);
        fake->http.respond(1, loginReply({4}));
        // Index 0 is still the e-mail login: answering index 1 removed the Facebook request, and
        // its catalogue request was queued behind.
        fake->http.respond(0, R"({"success":false})");
        QVERIFY(AppState::loggedIn());
        QCOMPARE(AppState::getUserCompanyIDs(), QList<int>{4});
    }

    void reloginAppliesTheNewCompanyIds()
    {
        int redirects = 0;
        logInAsUser5({3}, [&] { ++redirects; });
        fake->http.clear();
        fake->analytics.events.clear();
        int calls = 0;
        AppState::relogin([&] { ++calls; });
        // The relogin callback has run before any reply was given, so it doesn't tell whether the
        // relogin succeeded.
        QCOMPARE(calls, 1);
        // The catalogue is requested first with the token already held, then the login with the
        // stored digest. That is why the login is answered at index 1 here and in the refused
        // case.
        QCOMPARE(fake->http.targets(), (QStringList{loggedCatalogue, loginTarget(hesloDigest)}));
        fake->http.respond(1, loginReply({3, 8}));
        QCOMPARE(AppState::getUserCompanyIDs(), (QList<int>{3, 8}));
        QVERIFY(fake->analytics.events.isEmpty());
        // The catalogue on its way is the relogin's own, not a second login's redirect.
        QCOMPARE(fake->http.pendingCount(), 1);
        fake->http.respond(0, catalogueReply({3, 8}));
        // The first login's catalogue was dropped by clear(), so its redirect never became due,
        // and the relogin's catalogue must not set it off.
        QCOMPARE(redirects, 0);

        restart();
        QCOMPARE(AppState::getUserCompanyIDs(), (QList<int>{3, 8}));
    }

    void refusedReloginWarnsOnceAndKeepsTheSession_data()
    {
        QTest::addColumn<bool>("ioError");
        QTest::newRow("refused") << false;
        QTest::newRow("I/O error") << true;
    }
    void refusedReloginWarnsOnceAndKeepsTheSession()
    {
        QFETCH(bool, ioError);
        logInAsUser5();
        fake->http.clear();
        AppState::relogin();
        if (ioError)
            fake->http.fail(1);
        else
            fake->http.respond(1, R"({"success":false})");
        // The wrong-credentials text is expected for both rows, the I/O error included, and only
        // once each.
        QCOMPARE(shownCount(L::current().WRONG_LOGIN_CREDENTIALS()), 1);
        QVERIFY(AppState::loggedIn());
        QCOMPARE(AppState::getUserCompanyIDs(), QList<int>{3});
    }

    // Both rows restart over the same stores; they differ only in whether logOut() came first, so
    // the second row shows that the logout itself is persisted.
    void restartKeepsTheSessionUntilLogOut_data()
    {
        QTest::addColumn<bool>("logOut");
        QTest::newRow("after login") << false;
        QTest::newRow("after logOut") << true;
    }
    void restartKeepsTheSessionUntilLogOut()
    {
        QFETCH(bool, logOut);
        logInAsUser5();
        if (logOut) {
            AppState::logOut();
            QVERIFY(!AppState::loggedIn());
            // The record stays readable; callers ask loggedIn() first.
            QCOMPARE(AppState::getUserInfo()->id(), 5);
        }
        restart();
        QCOMPARE(AppState::loggedIn(), !logOut);
    }

    // Rows for the user's own companies have to come from the stored catalogue alone, even for a
    // company without a position. Ids and ratings appear once as text and once as numbers, and
    // both forms must be read.
    void ownCompanyRowsAskTheServiceForNothing()
    {
        logInAsUser5({3, 8});
        fake->http.clear();
        // As stored from the owner's catalogue: 8 is new and has no position yet.
        const QJsonObject three{{"id", "3"},         {"nazev", "Pekárna"}, {"gps_lat", 49.2},
                                {"gps_lon", 16.6},   {"distance", 1.239},  {"stav", "visible"},
                                {"hodnoceni", "4.5"}};
        const QJsonObject eight{
            {"id", 8}, {"nazev", "Nová firma"}, {"nabidkaText", "Otevíráme"}, {"hodnoceni", 0}};
        // Writes the stored catalogue directly, in place of answering the catalogue request.
        AppState::store().set("kovalithLogged", QJsonArray{three, eight});

        const QVariantList rows = AppState::getLoggedUserItemsArray();
        QCOMPARE(fake->http.targets(), QStringList());
        QCOMPARE(rows, (QVariantList{Company(three).listObject(), Company(eight).listObject()}));
    }

    void ownCompaniesComeFromTheLoggedCatalogue()
    {
        logInAsUser5({3, 8});
        // Company 9 isn't among the user's ids and company 3 comes twice, so the rows must shrink
        // from 3, 9, 3, 8 to 3, 8.
        fake->http.respond(0, catalogueReply({3, 9, 3, 8}));
        fake->http.clear();

        QList<int> rows;
        for (const QVariant& row : AppState::getLoggedUserItemsArray())
            rows.append(row.toMap().value("id").toInt());
        QCOMPARE(rows, (QList<int>{3, 8}));

        // Empties the stored catalogue and the container, then feeds company 3 alone. Company 8 is
        // now known nowhere, so getMyCompanies() returns just 3 and asks the service for the
        // details of 8.
        AppState::store().set("kovalithLogged", QJsonArray{});
        CompanyDataContainer::defaultInstance().clear();
        CompanyDataContainer::defaultInstance().feed(
            {QJsonObject{{"id", 3}, {"gps_lat", 1.0}, {"gps_lon", 1.0}}});
        QList<int> mine;
        for (const Company* company : CompanyDataContainer::defaultInstance().getMyCompanies())
            mine.append(company->id());
        QCOMPARE(mine, QList<int>{3});
        QCOMPARE(fake->http.targets(), QStringList{"/json_detail.2.0.1.php?id=8"});

        fake->http.clear();
        // Unlike getMyCompanies(), this requests the details of both ids, including company 3,
        // which the container already holds.
        AppState::loadUserCompanies();
        QCOMPARE(fake->http.targets(),
                 (QStringList{"/json_detail.2.0.1.php?id=3", "/json_detail.2.0.1.php?id=8"}));
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SessionTest)
#include "Session_test.moc"
