/*
 * Drives following, ratings and company news through AppState and checks what reaches the fake
 * HTTP service, the local store, the alerts and the analytics. Requests wait in the fake until a
 * test answers or fails them, so the state before and after a reply can be compared; an index
 * given to respond or fail counts only the requests still waiting. Follows are written to the
 * store at once, whatever becomes of their request, while unread news is held in a shared
 * container that each successful load replaces. The push token and the logged-in user shape the
 * addresses, so tests set them before the call they check.
 */
#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/UnreadCompanyNewsDataContainer.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/push/PushNotificationHelper.h"
#include "data/service/RequestOutcome.h"
#include "data/types/Company.h"
#include "fakes/FakePlatform.h"
#include "velmora_settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <algorithm>
#include <memory>

// Following, ratings and company news: the requests they send, what they keep, and how they fail.
class FollowingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;

    // Through the real login request and reply.
    void logIn()
    {
        AppState::logIn("jana@example.com", "heslo");
        // The reply is given after the request has been sent, and deliverAll hands it over. The
        // user id 5 and the token "tok-123" come back in the addresses that the rating and message
        // tests expect.
        fake->http.replyTo("/checkUserHash",
                           R"({"success":true,"user":{"id":5,"jmeno":"Jana",)"
                           R"("prijmeni":"Nová","email":"jana@example.com","token":"tok-123","ids":[12]}})");
        fake->http.deliverAll();
        QVERIFY(AppState::loggedIn());
        // The login leaves a request and possibly events behind. They are removed so that tests
        // count only their own; alerts are not cleared here.
        fake->http.clear();
        fake->analytics.events.clear();
    }

    // Reads the list as it was stored, not as AppState holds it in memory. A store or key that
    // does not exist yet gives an empty array.
    QJsonArray storedFavorites() const
    {
        return fake->store.stores.value("kovalith").value("favorites").toArray();
    }
    // Counts how often the store was saved, which shows a change that was made in memory but not
    // yet written.
    int flushes() const { return fake->store.saves.value("kovalith"); }

    // Gives the held news as "company:text", for example "4:Sale". The list is sorted so that the
    // order inside the container does not matter; expected lists have to be in sorted order too.
    static QStringList newsTexts()
    {
        QStringList texts;
        for (const CompanyNews& news : UnreadCompanyNewsDataContainer::defaultInstance().getAll())
            texts.append(QString::number(news.companyID()) + ":" + news.text());
        std::sort(texts.begin(), texts.end());
        return texts;
    }

private slots:
    void init() { fake = std::make_unique<FakePlatform>(); }

    // Follows are kept as separate entries and not as a set. Two follows of company 7 store [7,
    // 7], the first unfollow leaves [7], and only the second ends the following.
    void followTwiceThenUnfollowOnce()
    {
        AppState::pushFavorite(7);
        QCOMPARE(storedFavorites(), QJsonArray({7}));
        QCOMPARE(flushes(), 1);
        AppState::pushFavorite(7);
        QCOMPARE(storedFavorites(), QJsonArray({7, 7}));
        QCOMPARE(flushes(), 2);
        QVERIFY(AppState::isFavorite(7));

        AppState::removeFavorite(7);
        QCOMPARE(storedFavorites(), QJsonArray({7}));
        QCOMPARE(flushes(), 3); // an unfollow is written at once, like a follow
        QCOMPARE(AppState::getFavorites(), QList<int>{7});

        AppState::removeFavorite(7);
        QVERIFY(!AppState::isFavorite(7));
        // Each of the four calls sends its own request, even where the company was already
        // followed or still is afterwards. Without a push token the address says "null".
        QCOMPARE(fake->http.targets(), (QStringList{
                                           "/saveFavorites.php?zaznam[]=7&token=null&os=Android",
                                           "/saveFavorites.php?zaznam[]=7&token=null&os=Android",
                                           "/removeFavorites.php?zaznam[]=7&token=null&os=Android",
                                           "/removeFavorites.php?zaznam[]=7&token=null&os=Android",
                                       }));
    }

    void followRequestNamesTheDevice_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QString>("target");

        QTest::newRow("before push registration") << QString() << "Android Linux"
                                                  << "/saveFavorites.php?zaznam[]=3&token=null&os=Android";
        // The token is percent-encoded: ":" becomes %3A, "/" becomes %2F and "+" becomes %2B. A
        // bare "+" in a query is commonly read as a space, which would name another device.
        QTest::newRow("registered Android")
            << "fcm:a/b+c"
            << "Android Linux"
            << "/saveFavorites.php?zaznam[]=3&token=fcm%3Aa%2Fb%2Bc&os=Android";
        // The os parameter follows from the manufacturer text the device reports, so "iOS Apple"
        // gives "iOS".
        QTest::newRow("registered iOS") << "apns-9f"
                                        << "iOS Apple"
                                        << "/saveFavorites.php?zaznam[]=3&token=apns-9f&os=iOS";
    }

    void followRequestNamesTheDevice()
    {
        QFETCH(QString, token);
        QFETCH(QString, manufacturer);
        QFETCH(QString, target);

        fake->device.m_manufacturer = manufacturer;
        // The token has to be in place before the follow, because the address is built during that
        // call.
        PushNotificationHelper::setToken(token);
        AppState::pushFavorite(3);
        QCOMPARE(fake->http.targets(), QStringList{target});
        // The follow is kept locally in each row, also when the device has no token yet.
        QCOMPARE(storedFavorites(), QJsonArray({3}));
    }

    void unfollowOfAnIdNotFollowedStillTellsTheService()
    {
        AppState::pushFavorite(4);
        AppState::removeFavorite(9);
        // Removing an id that is not in the list leaves the other follows alone, yet the request
        // below is still sent.
        QCOMPARE(storedFavorites(), QJsonArray({4}));
        QCOMPARE(fake->http.targets().last(),
                 QString("/removeFavorites.php?zaznam[]=9&token=null&os=Android"));
    }

    void impossibleFollowedIdsAreDroppedAndNeverSent()
    {
        // Only 3 and 12 are possible ids. The others are negative, too large for an int, a text,
        // not a whole number, or zero.
        fake->store.stores.insert("kovalith",
                                  QJsonObject{{"gps_lat", 50.0},
                                              {"gps_lon", 15.0},
                                              {"favorites", QJsonArray{3, -1, 1e308, "7", 4.5, 0, 12}}});
        AppState::loadPosition();
        QCOMPARE(AppState::getFavorites(), (QList<int>{3, 12}));
        AppState::loadJSON();
        QCOMPARE(fake->http.targets().size(), 1);
        // The ids that passed are added to the list request as repeated "favs[]" parameters, in
        // their stored order.
        QVERIFY2(fake->http.targets().front().endsWith("&square=10&favs[]=3&favs[]=12"),
                 qPrintable(fake->http.targets().front()));
        // The dropped values are gone from the store as well, so the next start does not meet them
        // again.
        QCOMPARE(storedFavorites(), (QJsonArray{3, 12}));
    }

    void startupWaitsForFollowedCompaniesAndUnreadNews_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("registered device") << "dev-1";
        QTest::newRow("no push token") << QString();
    }

    void startupWaitsForFollowedCompaniesAndUnreadNews()
    {
        QFETCH(QString, token);

        // The follows and the push token are set before the store is initialised, since together
        // they decide which requests startup has to wait for.
        fake->store.stores.insert("kovalith", QJsonObject{{"favorites", QJsonArray{3, 4}}});
        PushNotificationHelper::setToken(token);
        AppState::initializeLocalStore();
        // The main list holds only company 1. The followed companies 3 and 4 are not in it, so
        // each is asked for with its own detail request.
        fake->http.replyTo("/json.2.0.5.php", R"({"kovalith":[{"id":1,"gps_lat":50.1,"gps_lon":14.4}]})");
        fake->http.replyTo("/json_detail.2.0.1.php?id=3",
                           R"({"kovalith":[{"id":3,"gps_lat":50.1,"gps_lon":14.4}]})");
        fake->http.deliverAll();
        QVERIFY(!AppState::ready()); // company 4 is still on its way

        fake->http.replyTo("/json_detail.2.0.1.php?id=4",
                           R"({"kovalith":[{"id":4,"gps_lat":50.1,"gps_lon":14.4}]})");
        fake->http.deliverAll();
        // With a push token the app is still not ready after both companies have arrived, because
        // the unread news is outstanding. Without a token that request is never sent, and the last
        // company is what completes startup.
        if (token.isEmpty()) {
            // A device without a push token has no unread news to wait for.
            QVERIFY(!fake->http.targets().join(' ').contains("/push_unread.php"));
            QVERIFY(AppState::ready());
            return;
        }
        QVERIFY(!AppState::ready());
        // An empty list of news is a full answer too, and it ends the wait.
        fake->http.replyTo("/push_unread.php?device=dev-1", R"({"id_notifikace":[]})");
        fake->http.deliverAll();
        QVERIFY(AppState::ready());
    }

    void ratingWhileLoggedOutOnlyAsksToLogIn()
    {
        // The rating applies to the selected detail, so a company has to be selected first.
        AppState::selectDetail(12);
        AppState::ratingCurrentDetail(4);

        QVERIFY(fake->http.requests().isEmpty());
        QCOMPARE(fake->analytics.names(), QStringList{"Rating logged out"});
        const auto visible = fake->alerts.visible();
        QCOMPARE(visible.size(), 1);
        QCOMPARE(visible.front().message, L::current().PLEASE_LOGIN_TO_RATE());
        QCOMPARE(visible.front().title, L::current().RATING());
        // The hint disappears by itself, without a button being pressed, once two seconds have
        // passed on the virtual clock.
        fake->scheduler.advance(2000);
        QVERIFY(fake->alerts.visible().isEmpty());
    }

    // Follows a rating from the question to the sent request, the thanks and the fresh company
    // record. Nothing is sent before the user agrees, and nothing is announced or counted before
    // the service has accepted.
    void ratingAsksThenSendsWithTheUsersToken()
    {
        logIn();
        AppState::selectDetail(12);
        AppState::ratingCurrentDetail(4);

        const ILanguage& texts = L::current();
        const auto question = fake->alerts.visible();
        QCOMPARE(question.size(), 1);
        QCOMPARE(question.front().message, texts.SEND_RATING_("4"));
        QCOMPARE(question.front().title, texts.RATING());
        QCOMPARE(question.front().buttons, (QStringList{texts.YES(), texts.NO()}));
        QVERIFY(fake->http.requests().isEmpty());

        // The index follows the order of the buttons above, so 0 is YES.
        fake->alerts.press(0);
        // The address joins the user id 5 from the login, company 12 from the selected detail and
        // the chosen 4. It carries two tokens: the fixed one from the settings and the user's own.
        QCOMPARE(
            fake->http.targets(),
            QStringList{QStringLiteral("/hodnoceni.php?id_uzivatele=5&id_zaznamu=12&hodnoceni=4&token=") +
                        VELMORA_RATING_TOKEN + "&userToken=tok-123"});
        QVERIFY(fake->analytics.events.isEmpty());

        fake->http.respond(0, R"({"success":true,"hodnoceni":4.5})");
        QCOMPARE(fake->analytics.names(), QStringList{"Rating added"});
        // The event reports the 4 the user gave and not the mean of 4.5 from the reply.
        QCOMPARE(fake->analytics.events.front().properties,
                 QJsonObject({{"company id", 12}, {"rating", 4}, {"user email", "jana@example.com"}}));
        const auto thanks = fake->alerts.visible();
        QCOMPARE(thanks.size(), 1);
        QCOMPARE(thanks.front().message, texts.THANK_YOU_FOR_RATING());
        QCOMPARE(thanks.front().title, texts.THANK_YOU());
        fake->scheduler.advance(2000);
        QVERIFY(fake->alerts.visible().isEmpty());

        // The company's record is read again, so what shows it has the new mean and count.
        QCOMPARE(fake->http.targets().mid(1), QStringList{"/json_detail.2.0.1.php?id=12"});
        // The index is 0 again because the rating request has been answered and no longer waits.
        // The detail request is now the first one waiting.
        fake->http.respond(
            0, R"({"kovalith":[{"id":12,"nazev":"Pekárna","hodnoceni":4.5,"pocetHodnoceni":2}]})");
        const Company* company = CompanyDataContainer::defaultInstance().getCompany(12);
        QVERIFY(company);
        // The new mean and count can be read from the shared container, so views that take the
        // company from there need no news of the rating itself.
        QCOMPARE(company->score(), 4.5);
        QCOMPARE(company->ratingsCount(), 2);
    }

    void ratingNotTakenSaysSo_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reply");
        // Status 0 is this test's mark for no reply at all; the test then fails the request
        // instead of answering it.
        QTest::newRow("no connection") << 0 << QString();
        QTest::newRow("login refused") << 403 << R"({"success":false})";
        QTest::newRow("company gone") << 404 << R"({"success":false})";
        // An HTTP status of 200 is not enough. The rating counts as taken only when the body says
        // so, which neither this reply nor the error page below does.
        QTest::newRow("not taken") << 200 << R"({"success":false})";
        QTest::newRow("an error page") << 200 << "<html>busy</html>";
    }

    void ratingNotTakenSaysSo()
    {
        QFETCH(int, status);
        QFETCH(QString, reply);
        logIn();
        AppState::selectDetail(12);
        AppState::ratingCurrentDetail(3);
        fake->alerts.press(0);
        if (status == 0)
            fake->http.fail(0);
        else
            fake->http.respond(0, reply, status);

        const auto shown = fake->alerts.visible();
        // Exactly one alert is visible: the question has closed, and the five causes share one
        // error text.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.front().message, L::current().RATING_NOT_SENT());
        QCOMPARE(shown.front().title, L::current().ERROR());
        QVERIFY(fake->analytics.events.isEmpty());
        // Nothing is read again: nothing changed.
        QCOMPARE(fake->http.requests().size(), 1);
        // The error closes by itself too, within five seconds on the virtual clock.
        fake->scheduler.advance(5000);
        QVERIFY(fake->alerts.visible().isEmpty());
    }

    void ratingDeclinedSendsNothing()
    {
        logIn();
        AppState::selectDetail(12);
        AppState::ratingCurrentDetail(2);
        // Button 1 is NO. It closes the question and leaves no request, alert or event behind.
        fake->alerts.press(1);
        QVERIFY(fake->http.requests().isEmpty());
        QVERIFY(fake->alerts.visible().isEmpty());
        QVERIFY(fake->analytics.events.isEmpty());
    }

    void feedKeepsEachNewsOnce_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("kept");

        // News is the same when company and text match, even if id and date differ, so the two
        // "Sale" entries become one. The company id may also come as a text, as "5" does here.
        QTest::newRow("repeated text of one company")
            << R"([{"id":1,"message":"Sale","zaznam_id":4,"date":"2024-05-01 10:00:00"},
                  {"id":2,"message":"Sale","zaznam_id":4,"date":"2024-05-02 10:00:00"},
                  {"id":3,"message":"New menu","zaznam_id":"5"}])"
            << QStringList{"4:Sale", "5:New menu"};
        // The company is part of the comparison, so equal texts from companies 4 and 6 are both
        // kept.
        QTest::newRow("same text from two companies")
            << R"([{"id":1,"message":"Sale","zaznam_id":4},{"id":2,"message":"Sale","zaznam_id":6}])"
            << QStringList{"4:Sale", "6:Sale"};
        // An entry needs a usable id and a text that is not empty. The id "9" is accepted because
        // it reads as a number; the entry with the id "x" is dropped.
        QTest::newRow("null, without id, empty or no text")
            << R"([null,{"message":"Lost","zaznam_id":4},{"id":null,"message":"Lost","zaznam_id":4},
                  {"id":7,"message":"","zaznam_id":4},{"id":8,"zaznam_id":4},{"id":"x","message":"Odd"},
                  {"id":"9","message":"Open","zaznam_id":4}])"
            << QStringList{"4:Open"};
        QTest::newRow("empty list") << "[]" << QStringList();
        // A null in place of the list counts as no news and still clears what was held before.
        QTest::newRow("null") << "null" << QStringList();
    }

    void feedKeepsEachNewsOnce()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, kept);

        UnreadCompanyNewsDataContainer& container = UnreadCompanyNewsDataContainer::defaultInstance();
        // One old entry is put in first. It appears in no expected list, so a feed that added to
        // the held news instead of replacing it would fail.
        container.feed(QJsonArray({QJsonObject({{"id", 99}, {"message", "Old"}, {"zaznam_id", 1}})}));
        QCOMPARE(container.size(), 1);

        // QJsonDocument takes an array or an object at the top level, so a bare null could not be
        // parsed alone. The list is wrapped in an array and taken out again as its first element.
        const QJsonValue value = QJsonDocument::fromJson(("[" + list + "]").toUtf8()).array().first();
        container.feed(value);
        QCOMPARE(newsTexts(), kept);
        QCOMPARE(container.size(), kept.size());
    }

    void unreadNewsLoadReplacesTheHeldNews()
    {
        PushNotificationHelper::setToken("dev-1");
        int calls = 0;
        AppState::loadUnreadNotifications("dev-1", [&] { ++calls; });
        QCOMPARE(fake->http.targets(), QStringList{"/push_unread.php?device=dev-1"});
        QCOMPARE(calls, 0);

        // Three entries arrive, but the two "Sale" texts of company 4 count once, which leaves
        // two.
        fake->http.respond(0, R"({"id_notifikace":[{"id":1,"message":"Sale","zaznam_id":4},
                                 {"id":2,"message":"Sale","zaznam_id":4},{"id":3,"message":"Jobs","zaznam_id":8}]})");
        QCOMPARE(calls, 1);
        QCOMPARE(UnreadCompanyNewsDataContainer::defaultInstance().size(), 2);

        // The callback may be left out. The empty list in this reply removes the two entries held
        // so far.
        AppState::loadUnreadNotifications("dev-1");
        fake->http.respond(0, R"({"id_notifikace":[]})");
        QCOMPARE(UnreadCompanyNewsDataContainer::defaultInstance().size(), 0);
    }

    void withoutPushTokenNothingIsAsked()
    {
        int calls = 0;
        // With a null or an empty token nothing is sent, yet the callback runs at once, so a
        // caller waiting for it is not left hanging.
        AppState::loadUnreadNotifications(QString(), [&] { ++calls; });
        AppState::loadUnreadNotifications("", [&] { ++calls; });
        QCOMPARE(calls, 2);
        // Marking news as read needs a device to mark it for, so without a token this call does
        // nothing on the network either.
        AppState::notificationReadCompanyAll(12);
        QVERIFY(fake->http.requests().isEmpty());
    }

    void readMarksReloadTheUnreadNews()
    {
        PushNotificationHelper::setToken("dev-1");
        AppState::notificationRead(100000);
        AppState::notificationReadCompanyAll(12);
        QCOMPARE(fake->http.targets(), (QStringList{
                                           "/push_read.php?device=dev-1&id_notifikace=100000",
                                           "/api/set/record-all-read/token=dev-1&zaznam=12",
                                       }));
        // The first answer queues a reload behind the request still waiting, so index 0 now means
        // the second read mark. The replies give success as the text "true", and that is accepted
        // like the boolean.
        fake->http.respond(0, R"({"success":"true"})");
        fake->http.respond(0, R"({"success":"true"})");
        // Each read mark causes its own reload; the two are not merged into one.
        QCOMPARE(fake->http.targets().mid(2),
                 (QStringList{"/push_unread.php?device=dev-1", "/push_unread.php?device=dev-1"}));
    }

    void messageToFollowersCarriesTheOwnersToken()
    {
        logIn();
        int calls = 0;
        bool taken = false;
        AppState::sendNotification(12, "Nová nabídka & sleva", [&](const RequestOutcome& outcome) {
            ++calls;
            taken = outcome.succeeded();
        });
        // The message is encoded as UTF-8 bytes, so "á" becomes %C3%A1. The "&" becomes %26, as it
        // would otherwise end the message parameter before "sleva". The token is the logged-in
        // user's, not the device's push token.
        QCOMPARE(
            fake->http.targets(),
            QStringList{"/sendNotification.php?zaznam_id=12&message=Nov%C3%A1%20nab%C3%ADdka%20%26%20sleva"
                        "&token=tok-123"});
        fake->http.respond(0, R"({"success":true,"id":981,"devices":2})");
        QCOMPARE(calls, 1);
        QVERIFY(taken);
    }

    // The message to followers is the exception: its sender is told why it did not go.
    void aMessageNotTakenCallsBackWithWhy()
    {
        logIn();
        // Starts as Succeeded, the value the test must not end with, so a callback that never runs
        // fails the check as well.
        RequestOutcome::Kind kind = RequestOutcome::Kind::Succeeded;
        AppState::sendNotification(12, "Hi", [&](const RequestOutcome& outcome) { kind = outcome.kind(); });
        fake->http.fail(0);
        QCOMPARE(kind, RequestOutcome::Kind::NoConnection);
    }

    void failedRequestsShowNothingAndCallNobody()
    {
        logIn();
        PushNotificationHelper::setToken("dev-1");
        int calls = 0;
        AppState::pushFavorite(3);
        AppState::removeFavorite(3);
        AppState::loadUnreadNotifications("dev-1", [&] { ++calls; });
        AppState::notificationRead(15);
        AppState::notificationReadCompanyAll(12);
        QCOMPARE(fake->http.pendingCount(), 5);
        // The login may already have shown alerts, and logIn does not clear them. The number is
        // kept here so that only alerts added by the failures count.
        const int shown = int(fake->alerts.shown.size());

        // Failing a request takes it off the waiting ones, so index 0 is always the next. A reload
        // started by a failure would be caught in this loop too and would show in the request
        // count below.
        while (fake->http.pendingCount() > 0)
            fake->http.fail(0);
        // Unlike the case without a token, a load that fails never runs its callback.
        QCOMPARE(calls, 0);
        QCOMPARE(fake->http.requests().size(), 5); // no reload after a failed read mark
        QCOMPARE(fake->alerts.shown.size(), shown);
        QVERIFY(fake->alerts.visible().isEmpty());
        QVERIFY(fake->analytics.events.isEmpty());
    }
};

// No GUI is needed, since the alerts in these tests are records in the fake platform and not
// windows.
QTEST_GUILESS_MAIN(FollowingTest)
#include "Following_test.moc"
