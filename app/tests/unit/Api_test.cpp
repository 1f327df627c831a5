/*
 * Calls the opening-hours read and write and the share link through API::defaultInstance(), then
 * compares the recorded request targets and what reaches the callbacks. init() gives each test a
 * fresh FakePlatform whose HTTP client holds a request until the test settles it, so a reading or
 * sharing test checks the target first and then ends the request with answer(). In the reply
 * columns a null QString makes the request fail, while an empty one is delivered as a real reply.
 * A test that expects a token in its target has to run logIn() before the write.
 */
#include "data/API.h"
#include "data/AppState.h"
#include "data/service/ServiceHosts.h"
#include "data/types/OpeningHours.h"
#include "fakes/FakePlatform.h"

#include <QTest>
#include <memory>
#include <optional>

// The opening-hours and share-link client against the recording HTTP fake.
class ApiTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;

    // Through the real login request, so the write carries a real login token.
    void logIn()
    {
        // The login request stays pending after this call, so its reply can still be registered
        // below; deliverAll() then hands it over.
        AppState::logIn("jana@example.com", "heslo");
        fake->http.replyTo("/checkUserHash",
                           R"({"success":true,"user":{"id":5,"jmeno":"Jana",)"
                           R"("prijmeni":"Nová","email":"jana@example.com","token":"tok-123","ids":[12]}})");
        fake->http.deliverAll();
        QVERIFY(AppState::loggedIn());
        // Drops the login request and its analytics events, so the targets a test compares begin
        // with its own first request.
        fake->http.clear();
        fake->analytics.events.clear();
    }

    // Answers the one waiting request with `reply`, or fails it when `reply` is null.
    void answer(const QString& reply)
    {
        // With exactly one request pending, index 0 can mean no other. A leftover request would
        // otherwise get the reply.
        QCOMPARE(fake->http.pendingCount(), 1);
        if (reply.isNull())
            fake->http.fail(0);
        else
            fake->http.respond(0, reply);
    }

private slots:
    // Qt Test runs init() before each data row, so requests recorded for one row do not show up in
    // the next.
    void init() { fake = std::make_unique<FakePlatform>(); }

    void readsOpeningHours_data()
    {
        QTest::addColumn<QString>("reply"); // null: I/O error
        QTest::addColumn<bool>("calledBack");
        QTest::addColumn<QString>("mondayFrom");
        QTest::addColumn<QString>("tuesdayUntil");

        // Index 0 is Monday and index 1 Tuesday. The rows check Monday's "from" (08:00) and
        // Tuesday's "until" (12:30), which differ from the other two times, so a swapped day or
        // field would show.
        const QString week = R"("data":[{"from":"08:00","until":"16:00"},{"from":"09:00","until":"12:30"}])";
        QTest::newRow("true, empty data") << R"({"success":"true","data":[]})" << true << ""
                                          << "";
        QTest::newRow("true with a week") << "{\"success\":\"true\"," + week + "}" << true << "08:00"
                                          << "12:30";
        QTest::newRow("boolean true") << "{\"success\":true," + week + "}" << true << "08:00"
                                      << "12:30";
        // The reply carries a full week, yet the hours must come back empty: the data counts only
        // when success is true.
        QTest::newRow("false") << "{\"success\":\"false\"," + week + "}" << true << ""
                               << "";
        QTest::newRow("no success") << "{" + week + "}" << true << ""
                                    << "";
        QTest::newRow("no data") << R"({"success":"true"})" << true << ""
                                 << "";
        QTest::newRow("null reply") << "null" << true << ""
                                    << "";
        // A success value that is neither true nor false counts as a failed request, whereas a
        // reply with no success at all gives empty hours.
        QTest::newRow("other success value") << "{\"success\":\"maybe\"," + week + "}" << false << ""
                                             << "";
        QTest::newRow("not JSON") << "<b>Fatal error</b>" << false << ""
                                  << "";
        QTest::newRow("empty reply") << "" << false << ""
                                     << "";
        QTest::newRow("I/O error") << QString() << false << ""
                                   << "";
    }

    void readsOpeningHours()
    {
        QFETCH(QString, reply);
        QFETCH(bool, calledBack);
        QFETCH(QString, mondayFrom);
        QFETCH(QString, tuesdayUntil);

        // The optional tells "called back with empty hours" apart from "not called back", which an
        // empty OpeningHours could not.
        std::optional<OpeningHours> received;
        int failures = 0;
        API::defaultInstance().getOpeningHours(
            12, [&](const OpeningHours& hours) { received = hours; }, [&] { ++failures; });
        QCOMPARE(fake->http.targets(), QStringList{"/api/get/opening-hours/12"});
        answer(reply);

        QCOMPARE(received.has_value(), calledBack);
        QCOMPARE(failures, calledBack ? 0 : 1);
        if (!received)
            return;
        QCOMPARE(received->mondayFrom(), mondayFrom);
        QCOMPARE(received->tuesdayUntil(), tuesdayUntil);
        if (mondayFrom.isEmpty())
            QCOMPARE(received->toString(), QString(""));
    }

    void readWithoutCallbackSendsNothing()
    {
        API::defaultInstance().getOpeningHours(12, nullptr);
        API::defaultInstance().getShareURL(12, nullptr);
        QVERIFY(fake->http.requests().isEmpty());
    }

    void writeSendsTheWholeWeekInThePath()
    {
        logIn();
        OpeningHours week;
        week.setMondayFrom("08:00");
        week.setMondayUntil("16:00");
        // The space, the colon and above all the ampersand need percent-encoding; a raw "&" would
        // start a new parameter in the middle of Saturday's value.
        week.setSaturdayFrom("9:00 & later");
        week.setSaturdayUntil("9:00 & later");
        API::defaultInstance().setOpeningHours(12, week);

        // Days run from data[0] for Monday to data[6] for Sunday, so Saturday is data[5]. Days
        // left unset are still sent, with empty values.
        QCOMPARE(fake->http.targets(),
                 QStringList{"/api/set/opening-hours/token=tok-123&zaznam=12"
                             "&data[0][from]=08%3A00&data[0][until]=16%3A00"
                             "&data[1][from]=&data[1][until]=&data[2][from]=&data[2][until]="
                             "&data[3][from]=&data[3][until]=&data[4][from]=&data[4][until]="
                             "&data[5][from]=9%3A00%20%26%20later&data[5][until]=9%3A00%20%26%20later"
                             "&data[6][from]=&data[6][until]="});
    }

    void writeReportsTheOutcome_data()
    {
        QTest::addColumn<QString>("reply"); // null: I/O error
        QTest::addColumn<QString>("outcome");

        QTest::newRow("true") << R"({"success":"true"})"
                              << "saved";
        QTest::newRow("boolean true") << R"({"success":true})"
                                      << "saved";
        QTest::newRow("false") << R"({"success":"false"})"
                               << "refused";
        QTest::newRow("no success") << R"({"data":[]})"
                                    << "refused";
        QTest::newRow("null reply") << "null"
                                    << "refused";
        // The write has a single callback with a bool, so an unreadable reply and an I/O error
        // both arrive as false, just like a refusal by the service.
        QTest::newRow("not JSON") << "Service unavailable"
                                  << "refused";
        QTest::newRow("I/O error") << QString() << "refused";
    }

    void writeReportsTheOutcome()
    {
        QFETCH(QString, reply);
        QFETCH(QString, outcome);

        // The starting text differs from both outcomes, so a callback that never runs fails the
        // comparison instead of passing as "refused".
        QString received = "no call back";
        API::defaultInstance().setOpeningHours(12, OpeningHours(),
                                               [&](bool saved) { received = saved ? "saved" : "refused"; });
        answer(reply);
        QCOMPARE(received, outcome);
    }

    void shareUrlPointsAtTheProfilePage_data()
    {
        QTest::addColumn<QString>("reply"); // null: I/O error
        QTest::addColumn<QString>("address");

        QTest::newRow("hash") << "hash=abc123"
                              << "https://profiles.example.com/profile/index.php?h=abc123";
        // The hash is decoded and encoded again: "a%2Bb+c" reads as "a+b c" and is written as
        // "a%2Bb%20c". The parameter after "&" is not part of it.
        QTest::newRow("encoded hash") << "hash=a%2Bb+c&x=1"
                                      << "https://profiles.example.com/profile/index.php?h=a%2Bb%20c";
        QTest::newRow("no hash") << "error=1" << QString();
        QTest::newRow("empty hash") << "hash=" << QString();
        QTest::newRow("I/O error") << QString() << QString();
    }

    void shareUrlPointsAtTheProfilePage()
    {
        QFETCH(QString, reply);
        QFETCH(QString, address);

        ServiceHosts::setWeb("profiles.example.com");
        QStringList received;
        API::defaultInstance().getShareURL(12, [&](const QString& a) { received.append(a); });
        QCOMPARE(fake->http.targets(), QStringList{"/shareHash.php?id=12"});
        answer(reply);
        // Once, also without a link, so the caller can tell the user.
        QCOMPARE(received, QStringList{address});
    }
};

QTEST_GUILESS_MAIN(ApiTest)
#include "Api_test.moc"
