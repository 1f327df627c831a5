/*
 * Checks how an HTTP result becomes a RequestOutcome and which text the owner gets for it.
 * Handmade results go through ofJsonReply() or ofFormReply(), which settle the kind from
 * completion, status and body; failureText() then words a failure in the language passed to it. Qt
 * Test runs each _data function first and then its test once per row. Expected texts come from the
 * same language objects, so rewording a message does not break a row.
 */
#include "data/languages/CzechLanguage.h"
#include "data/languages/EnglishLanguage.h"
#include "data/service/ReplyReader.h"
#include "data/service/RequestOutcome.h"

#include <QTest>
#include <QTimeZone>

// Lets a Kind be stored in a test column and fetched again. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(RequestOutcome::Kind)

namespace {

// A completed reply; status 0 stands for a request that did not complete.
HttpResult reply(int status, const QByteArray& body)
{
    // The body is dropped here, as nothing was received; only the error text is filled in.
    if (status == 0)
        return HttpResult{false, {}, QStringLiteral("Connection refused"), 0};
    return HttpResult{true, body, {}, status};
}

// The time is written in UTC to whole seconds, so a row built in local time makes the reader
// convert back: 12:05 in a zone one hour ahead travels as 11:05Z and must be told as 12:05.
QByteArray limitReply(const QDateTime& freeAt)
{
    return "{\"success\":false,\"error\":\"at most 10 messages a "
           "day\",\"reason\":\"daily_limit\",\"retryAt\":\"" +
           freeAt.toUTC().toString(Qt::ISODate).toUtf8() + "\"}";
}

} // namespace

// What became of an owner's request, as the service's replies say it, and what the owner is told.
class RequestOutcomeTest : public QObject {
    Q_OBJECT
    EnglishLanguage english;
    CzechLanguage czech;

private slots:
    void jsonReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<RequestOutcome::Kind>("kind");
        using K = RequestOutcome::Kind;
        QTest::newRow("200 taken") << 200 << QByteArray(R"({"success":true,"id":981,"devices":2})")
                                   << K::Succeeded;
        // The flag may come as the text "true" as well as a JSON boolean.
        QTest::newRow("200 taken, text flag") << 200 << QByteArray(R"({"success":"true"})") << K::Succeeded;
        QTest::newRow("200 not taken") << 200 << QByteArray(R"({"success":false})") << K::Refused;
        // Status 200 alone proves nothing: a network's login page also answers 200, so a body that
        // is not JSON must not count as success.
        QTest::newRow("200 not JSON")
            << 200 << QByteArray("<html>Hotel Wi-Fi: log in</html>") << K::Unreadable;
        QTest::newRow("200 empty") << 200 << QByteArray() << K::Unreadable;
        // The three 403 rows differ only in their body: the reason field picks the kind, and
        // without a known reason the request is simply refused.
        QTest::newRow("403 premium ended")
            << 403
            << QByteArray(R"({"success":false,"error":"premium is not active","reason":"premium_inactive"})")
            << K::PremiumInactive;
        QTest::newRow("403 not the owner")
            << 403 << QByteArray("{\"success\":false,\"error\":\"not the owner's login\",\"reason\":\"not_owner\"}")
            << K::NotAllowed;
        QTest::newRow("403 without a reason") << 403 << QByteArray("Forbidden") << K::Refused;
        QTest::newRow("429 daily limit")
            << 429 << limitReply(QDateTime::currentDateTimeUtc()) << K::DailyLimit;
        // 429 by itself is not the daily limit; that takes the reason "daily_limit".
        QTest::newRow("429 another limit") << 429 << QByteArray(R"({"success":false})") << K::Refused;
        QTest::newRow("400 bad input")
            << 400 << QByteArray(R"({"success":false,"error":"empty: message"})") << K::Refused;
        QTest::newRow("404") << 404 << QByteArray(R"({"success":false,"error":"no such company"})")
                             << K::Refused;
        QTest::newRow("503") << 503 << QByteArray(R"({"success":false,"error":"store unreachable"})")
                             << K::Unavailable;
        // With a 5xx status the body need not be JSON, since the status is enough to call the
        // service unavailable.
        QTest::newRow("502 from a proxy") << 502 << QByteArray("<html>Bad Gateway</html>") << K::Unavailable;
        QTest::newRow("network error") << 0 << QByteArray() << K::NoConnection;
    }
    void jsonReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(RequestOutcome::Kind, kind);
        const RequestOutcome outcome = RequestOutcome::ofJsonReply(reply(status, body));
        QCOMPARE(outcome.kind(), kind);
        QCOMPARE(outcome.succeeded(), kind == RequestOutcome::Kind::Succeeded);
        // A failure text is empty exactly when the request succeeded, so each failing row must
        // yield some text.
        QCOMPARE(outcome.failureText(english, QDateTime::currentDateTime()).isEmpty(), outcome.succeeded());
    }

    void formReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<RequestOutcome::Kind>("kind");
        QTest::addColumn<QString>("free10days"); // of a success
        using K = RequestOutcome::Kind;
        QTest::newRow("200 granted") << 200 << QByteArray("free10days=TRUE") << K::Succeeded << "TRUE";
        // The trailing newline must not end up in the last value: "FALSE" is expected, not
        // "FALSE\n".
        QTest::newRow("200 encoded, two pairs")
            << 200 << QByteArray("a=%C4%8Cesk%C3%A1+v%C4%9Bc&free10days=FALSE\n") << K::Succeeded << "FALSE";
        // An empty body is a success here, unlike in a JSON reply, where it is unreadable.
        QTest::newRow("200 empty") << 200 << QByteArray() << K::Succeeded << "";
        QTest::newRow("200 JSON") << 200 << QByteArray(R"({"success":false})") << K::Unreadable << "";
        QTest::newRow("200 HTML") << 200 << QByteArray("<html><body>Welcome</body></html>") << K::Unreadable
                                  << "";
        QTest::newRow("200 plain text")
            << 200 << QByteArray("Service temporarily down") << K::Unreadable << "";
        QTest::newRow("200 a word without =") << 200 << QByteArray("OK") << K::Unreadable << "";
        // "%5" lacks its second hex digit; the whole reply is then unreadable instead of giving a
        // half-decoded value.
        QTest::newRow("200 broken escape") << 200 << QByteArray("free10days=TR%5") << K::Unreadable << "";
        // Error replies carry JSON even when a success would be a form, so the reason is still
        // read from it.
        QTest::newRow("403") << 403 << QByteArray(R"({"success":false,"reason":"not_owner"})")
                             << K::NotAllowed << "";
        QTest::newRow("503") << 503 << QByteArray(R"({"success":false,"error":"try again"})")
                             << K::Unavailable << "";
        QTest::newRow("network error") << 0 << QByteArray() << K::NoConnection << "";
    }
    void formReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(RequestOutcome::Kind, kind);
        QFETCH(QString, free10days);
        const RequestOutcome outcome = RequestOutcome::ofFormReply(reply(status, body));
        QCOMPARE(outcome.kind(), kind);
        // An absent variable gives an empty string, which is why failing rows expect "".
        QCOMPARE(outcome.variables().value(QStringLiteral("free10days")), free10days);
    }

    void formVariablesDecodeWhatTheyTake()
    {
        // Pairs are split before they are decoded, so the escaped "=" in b stays part of its
        // value. A plus sign becomes a space, and c is present though empty.
        const auto variables = ReplyReader::formVariables("a=%C4%8Cesk%C3%A1+v%C4%9Bc&b=x%3Dy&c=");
        QVERIFY(variables);
        QCOMPARE(variables->value("a"), QString("Česká věc"));
        QCOMPARE(variables->value("b"), QString("x=y"));
        QVERIFY(variables->contains("c"));
    }

    // Told in the device's clock: today's time, or tomorrow's; nothing when the service gave no time.
    void theDailyLimitSaysWhenItFreesUp_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("next"); // the line after the limit's; empty: none
        // Rows use the machine's own zone because the text tells local time; the expected hours
        // then hold wherever the test runs.
        const QTimeZone zone = QTimeZone::systemTimeZone();
        const QDateTime now(QDate(2027, 1, 5), QTime(9, 0), zone);
        QTest::newRow("later today") << now << limitReply(QDateTime(QDate(2027, 1, 5), QTime(12, 5), zone))
                                     << english.NEXT_MESSAGE_AT_("12:05");
        // Tomorrow goes by calendar date, not by elapsed hours: 08:30 the next day is only 23.5
        // hours after 09:00.
        QTest::newRow("tomorrow") << now << limitReply(QDateTime(QDate(2027, 1, 6), QTime(8, 30), zone))
                                  << english.NEXT_MESSAGE_TOMORROW_AT_("08:30");
        QTest::newRow("no time given")
            << now << QByteArray(R"({"success":false,"reason":"daily_limit"})") << QString();
        // An unreadable time costs only the second line; the kind stays DailyLimit.
        QTest::newRow("a time that cannot be read")
            << now << QByteArray(R"({"success":false,"reason":"daily_limit","retryAt":"soon"})") << QString();
    }
    void theDailyLimitSaysWhenItFreesUp()
    {
        QFETCH(QDateTime, now);
        QFETCH(QByteArray, body);
        QFETCH(QString, next);
        const RequestOutcome outcome = RequestOutcome::ofJsonReply(reply(429, body));
        QCOMPARE(outcome.kind(), RequestOutcome::Kind::DailyLimit);
        const QString expected =
            next.isEmpty() ? english.MESSAGE_LIMIT_REACHED() : english.MESSAGE_LIMIT_REACHED() + '\n' + next;
        QCOMPARE(outcome.failureText(english, now), expected);
    }

    // The daily limit is left out here, as its text depends on the time and has its own test.
    void everyFailureIsToldInTheLanguageAsked_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("cs");
        QTest::newRow("network error") << 0 << QByteArray() << english.SERVER_ERROR() << czech.SERVER_ERROR();
        QTest::newRow("not JSON") << 200 << QByteArray("<html/>") << english.REPLY_NOT_UNDERSTOOD()
                                  << czech.REPLY_NOT_UNDERSTOOD();
        // The reason suffices without a success field.
        QTest::newRow("premium ended") << 403 << QByteArray(R"({"reason":"premium_inactive"})")
                                       << english.PREMIUM_NOT_ACTIVE() << czech.PREMIUM_NOT_ACTIVE();
        QTest::newRow("not the owner")
            << 403 << QByteArray(R"({"reason":"not_owner"})") << english.NOT_ALLOWED() << czech.NOT_ALLOWED();
        QTest::newRow("unavailable") << 503 << QByteArray() << english.SERVICE_UNAVAILABLE()
                                     << czech.SERVICE_UNAVAILABLE();
        QTest::newRow("refused") << 400 << QByteArray() << english.REQUEST_REFUSED()
                                 << czech.REQUEST_REFUSED();
    }
    void everyFailureIsToldInTheLanguageAsked()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, en);
        QFETCH(QString, cs);
        const RequestOutcome outcome = RequestOutcome::ofJsonReply(reply(status, body));
        const QDateTime now = QDateTime::currentDateTime();
        // One outcome is asked twice, so the language is chosen when the text is requested, not
        // when the reply is read.
        QCOMPARE(outcome.failureText(english, now), en);
        QCOMPARE(outcome.failureText(czech, now), cs);
        // Guards the rows themselves: if both languages gave the same text, the two comparisons
        // above could not tell them apart.
        QVERIFY(en != cs);
    }
};

QTEST_GUILESS_MAIN(RequestOutcomeTest)
#include "RequestOutcome_test.moc"
