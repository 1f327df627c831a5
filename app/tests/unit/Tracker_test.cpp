/*
 * Checks the way of an analytics event in two halves. Tracker is tested against the recording
 * client of FakePlatform, to see what it passes on and which properties it drops.
 * HttpAnalyticsClient is tested on its own over a fake HTTP client and a fake scheduler, where a
 * test answers or fails each post by hand and moves the clock to the millisecond. The deactivation
 * test joins the two by installing the real client as the platform's analytics.
 */
#include "data/AppState.h"
#include "data/tracking/Tracker.h"
#include "fakes/FakePlatform.h"
#include "platform/HttpAnalyticsClient.h"
#include "platform/Platform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QUrl>
#include <memory>

namespace {

const QString kTrackUrl = QStringLiteral("http://127.0.0.1:8090/track");
// The token and the install id come back in the properties of every posted event, as "token" and
// "distinct_id".
const QString kToken = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kInstall = QStringLiteral("install-1");

// The events of one posted batch: the form body is `data=<percent-encoded JSON array>`.
QJsonArray batchOf(const RecordingHttpClient::Request& request)
{
    // A body in another form gives an empty batch, so the comparison of names fails instead of
    // parsing nonsense.
    if (!request.body.startsWith("data="))
        return {};
    // The 5 is the length of "data=". fromPercentEncoding() leaves a plain plus sign as it is, so
    // a space has to arrive as %20 to be read back as a space.
    const QByteArray json = QByteArray::fromPercentEncoding(request.body.mid(5));
    return QJsonDocument::fromJson(json).array();
}

QStringList namesIn(const QJsonArray& batch)
{
    QStringList names;
    for (const QJsonValue& event : batch)
        names.append(event[QStringLiteral("event")].toString());
    return names;
}

// Both ends are included: numbered(1, 3) gives e1, e2 and e3. These are the names trackNumbered()
// sends, so a batch can be compared with a range.
QStringList numbered(int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names.append(QStringLiteral("e%1").arg(i));
    return names;
}

// Collects log lines, to show what a warning does and does not say.
QStringList* capturedLog = nullptr;
// Qt takes a plain function as message handler, so the list is reached through a global.
// capturedLog must point to a living list for as long as this handler is installed.
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    capturedLog->append(message);
}

} // namespace

// Tracker forwards events to the installed client without credentials; HttpAnalyticsClient batches them to
// the analytics host and keeps them while it cannot be reached.
class TrackerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    // Works on the HTTP client and the scheduler inside `fake`, so it must be created after it and
    // destroyed before it.
    std::unique_ptr<HttpAnalyticsClient> client;

    RecordingHttpClient& http() { return fake->http; }
    void trackNumbered(int from, int to)
    {
        for (const QString& name : numbered(from, to))
            client->track(name, {});
    }

private slots:
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        client =
            std::make_unique<HttpAnalyticsClient>(fake->http, fake->scheduler, kTrackUrl, kToken, kInstall);
    }
    void cleanup()
    {
        client.reset();
        fake.reset();
    }

    // --- Tracker ------------------------------------------------------------------------------------------

    void eventsReachTheClientWithTheirProperties()
    {
        const QJsonObject properties{{Tracker::COMPANY_ID, 12},
                                     {Tracker::COMPANY_NAME, QStringLiteral("Pekárna")}};
        Tracker::sharedInstance().track(Tracker::DETAIL_DISPLAYED, properties);
        Tracker::sharedInstance().track(Tracker::LIST_REFRESHED);

        QCOMPARE(fake->analytics.names(), QStringList({"Detail Displayed", "List Refreshed"}));
        QCOMPARE(fake->analytics.events[0].properties, properties);
        // An event tracked without properties arrives with an empty object; Tracker adds nothing
        // of its own.
        QCOMPARE(fake->analytics.events[1].properties, QJsonObject());
        QCOMPARE(&Tracker::sharedInstance(), &Tracker::sharedInstance());
    }

    void keysNamingASecretAreDropped_data()
    {
        // The keys cover the match in different cases and inside longer words: "oldPass",
        // "PASSWORD" and "push Token" are all dropped, not just an exact "password" or "token".
        QTest::addColumn<QString>("key");
        QTest::newRow("password") << "password";
        QTest::newRow("pass in a word") << "oldPass";
        QTest::newRow("upper case") << "PASSWORD";
        QTest::newRow("token") << "token";
        QTest::newRow("login token") << "userToken";
        QTest::newRow("push token") << "push Token";
        QTest::newRow("hash") << "passHash";
        QTest::newRow("share hash") << "HASH";
    }
    void keysNamingASecretAreDropped()
    {
        QFETCH(QString, key);
        QStringList log;
        capturedLog = &log;
        // The handler is replaced for the one call only and put back before the first check. A
        // failing check returns from the test at once, and the handler would then go on writing to
        // a list that no longer exists.
        const QtMessageHandler previous = qInstallMessageHandler(captureMessage);

        Tracker::sharedInstance().track(Tracker::RATING_ADDED, {{Tracker::COMPANY_ID, 12},
                                                                {Tracker::RATING, 4},
                                                                {Tracker::USER_EMAIL, "a@b.cz"},
                                                                {key, "s3cr3t-value"}});
        qInstallMessageHandler(previous);
        capturedLog = nullptr;

        // The event itself still goes out with its other properties; only the entry with the
        // secret key is missing.
        QCOMPARE(fake->analytics.events.size(), 1);
        QCOMPARE(
            fake->analytics.events[0].properties,
            QJsonObject({{Tracker::COMPANY_ID, 12}, {Tracker::RATING, 4}, {Tracker::USER_EMAIL, "a@b.cz"}}));
        // One warning names the key, and never the value.
        const QString joined = log.join('\n');
        QVERIFY2(joined.contains(key), qPrintable(joined));
        QVERIFY2(!joined.contains("s3cr3t-value"), qPrintable(joined));
    }

    void withoutAnAnalyticsClientNothingIsSent()
    {
        // A copy of the platform without analytics is installed, so Tracker finds no client. The
        // call must do nothing and must not crash.
        Platform platform = fake->platform();
        platform.analytics = nullptr;
        AppState::install(platform);

        Tracker::sharedInstance().track(Tracker::SESSION_START);
        QVERIFY(fake->analytics.events.isEmpty());
    }

    // --- HttpAnalyticsClient ------------------------------------------------------------------------------

    void eventsGoTogetherAfterTheFlushDelay()
    {
        client->track(Tracker::SESSION_START, {{Tracker::USER_EMAIL, "a@b.cz"}});
        fake->scheduler.advance(1000);
        client->track(Tracker::SEARCH, {{Tracker::FULLTEXT, QStringLiteral("pekárna & kavárna+")}});
        // The first event starts the delay and the second does not restart it. With a delay of
        // 5000 ms, 1000 and 3999 bring the clock to 4999, where nothing is sent yet; one more
        // millisecond sends both.
        fake->scheduler.advance(HttpAnalyticsClient::kFlushDelayMs - 1001);
        QCOMPARE(http().requests().size(), 0);

        fake->scheduler.advance(1);
        QCOMPARE(http().requests().size(), 1);
        const RecordingHttpClient::Request& request = http().requests().front();
        QCOMPARE(request.method, QStringLiteral("POST"));
        QCOMPARE(request.url, kTrackUrl);

        const QJsonArray batch = batchOf(request);
        QCOMPARE(namesIn(batch), QStringList({"Session Start", "Search"}));
        const QJsonObject first = batch[0][QStringLiteral("properties")].toObject();
        QCOMPARE(first[QStringLiteral("user email")].toString(), QStringLiteral("a@b.cz"));
        QCOMPARE(first[QStringLiteral("token")].toString(), kToken);
        QCOMPARE(first[QStringLiteral("distinct_id")].toString(), kInstall);
        // The time is that of tracking, not of sending, in whole seconds: the batch leaves one
        // flush delay after the first event.
        QCOMPARE(first[QStringLiteral("time")].toInteger(),
                 fake->scheduler.now().addMSecs(-HttpAnalyticsClient::kFlushDelayMs).toSecsSinceEpoch());
        const QJsonObject second = batch[1][QStringLiteral("properties")].toObject();
        // The ampersand and the plus sign have a meaning of their own in a form body, so they come
        // back intact only if the client encodes them.
        QCOMPARE(second[QStringLiteral("fulltext")].toString(), QStringLiteral("pekárna & kavárna+"));
        QCOMPARE(second[QStringLiteral("token")].toString(), kToken);
    }

    void aFullBatchGoesAtOnce()
    {
        // The event that fills the batch sends it without any delay, and the one after it is left
        // over.
        trackNumbered(1, HttpAnalyticsClient::kBatchSize + 1);
        QCOMPARE(http().requests().size(), 1);
        QCOMPARE(namesIn(batchOf(http().requests()[0])), numbered(1, HttpAnalyticsClient::kBatchSize));

        // The rest waits for the answer, then for the flush delay.
        fake->scheduler.advance(60000);
        // One batch is on its way at a time: however long the answer takes, the left-over event is
        // not sent before it.
        QCOMPARE(http().requests().size(), 1);
        http().respond(0, {});
        fake->scheduler.advance(HttpAnalyticsClient::kFlushDelayMs);
        QCOMPARE(http().requests().size(), 2);
        // The 51 is written out and fits a batch size of 50, so it has to change together with
        // kBatchSize.
        QCOMPARE(namesIn(batchOf(http().requests()[1])), numbered(51, 51));
    }

    void eventsAreKeptAndRetriedWithAGrowingPauseUntilTheHostAnswers()
    {
        client->track("e1", {});
        fake->scheduler.advance(HttpAnalyticsClient::kFlushDelayMs);
        QCOMPARE(http().requests().size(), 1);
        http().fail(0);

        // While the host fails, each pause is twice the one before; events tracked meanwhile wait too.
        int pause = HttpAnalyticsClient::kFlushDelayMs;
        for (int attempt = 2; attempt <= 5; ++attempt) {
            client->track(QStringLiteral("e%1").arg(attempt), {});
            // Checks both sides of the pause: one millisecond early there is no new request, and
            // at the full pause there is. With a first pause of 5 s the tries follow after 5, 10,
            // 20 and 40 s.
            fake->scheduler.advance(pause - 1);
            QCOMPARE(http().requests().size(), attempt - 1);
            fake->scheduler.advance(1);
            QCOMPARE(http().requests().size(), attempt);
            // The failed events stay at the head of the queue and the newer ones join behind them,
            // so the third try carries e1, e2 and e3 in that order.
            QCOMPARE(namesIn(batchOf(http().requests().last())), numbered(1, attempt));
            // The fifth try is left unanswered, so that the next check can show that events stay
            // in the queue while they are on their way and leave it only with an answer.
            if (attempt < 5)
                http().fail(0);
            pause *= 2;
        }
        QCOMPARE(client->queuedCount(), 5);

        // Delivered once: nothing is sent again, and the next event waits only the flush delay.
        http().respond(0, {});
        QCOMPARE(client->queuedCount(), 0);
        fake->scheduler.advance(10 * 60 * 1000);
        QCOMPARE(http().requests().size(), 5);
        client->track("after", {});
        fake->scheduler.advance(HttpAnalyticsClient::kFlushDelayMs);
        QCOMPARE(http().requests().size(), 6);
        QCOMPARE(namesIn(batchOf(http().requests().last())), QStringList{"after"});
    }

    void theRetryPauseStopsGrowingAtItsLimit()
    {
        client->track("e1", {});
        fake->scheduler.advance(HttpAnalyticsClient::kFlushDelayMs);
        http().fail(0);
        // 5 s, 10 s, ... until the pause reaches the limit; then it stays there.
        for (int pause = HttpAnalyticsClient::kFlushDelayMs; pause < HttpAnalyticsClient::kMaxRetryDelayMs;
             pause *= 2) {
            // Advancing by exactly the expected pause must leave one request waiting, which is
            // failed in turn to start the next, longer pause.
            fake->scheduler.advance(pause);
            QCOMPARE(http().pendingCount(), 1);
            http().fail(0);
        }
        for (int i = 0; i < 3; ++i) {
            const int before = int(http().requests().size());
            // Three more rounds at the limit, each checked a millisecond before and at the full
            // pause, show that it neither grows further nor starts again from the short one.
            fake->scheduler.advance(HttpAnalyticsClient::kMaxRetryDelayMs - 1);
            QCOMPARE(int(http().requests().size()), before);
            fake->scheduler.advance(1);
            QCOMPARE(int(http().requests().size()), before + 1);
            http().fail(0);
        }
    }

    void deactivationSendsWhatIsQueuedAtOnce()
    {
        Platform platform = fake->platform();
        // The real client replaces the recorder here, so Tracker's events and the flush at
        // deactivation reach the fake HTTP client.
        platform.analytics = client.get();
        AppState::install(platform);
        Tracker::sharedInstance().track(Tracker::SEARCH, {{Tracker::FULLTEXT, QStringLiteral("káva")}});

        AppState::deactivated();
        // Without waiting for the flush delay: a phone may kill the app in the background.
        QCOMPARE(http().requests().size(), 1);
        // Both events share one request, so "Session End" has to be tracked before the flush. The
        // other way round it would be left behind in the queue.
        QCOMPARE(namesIn(batchOf(http().requests().front())), (QStringList{"Search", "Session End"}));
    }

    void theQueueIsBoundedAndDropsTheOldestWaitingEvents()
    {
        client->track("e0", {});
        // Puts e0 on its way at once. It still counts as queued, but it must not be dropped to
        // make room.
        client->flush();
        QCOMPARE(http().pendingCount(), 1);

        // While e0 is on its way, the oldest waiting events make room for new ones.
        trackNumbered(1, HttpAnalyticsClient::kMaxQueued);
        // With e0 on its way, kMaxQueued more events are one too many, so e1, the oldest that
        // still waits, is dropped.
        QCOMPARE(client->queuedCount(), HttpAnalyticsClient::kMaxQueued);

        http().respond(0, {});
        // The answer removes e0 from the queue. More than a batch is waiting, so the next one
        // leaves at once, and it starts with e2 because e1 is gone.
        QCOMPARE(client->queuedCount(), HttpAnalyticsClient::kMaxQueued - 1);
        QCOMPARE(http().requests().size(), 2);
        QCOMPARE(namesIn(batchOf(http().requests()[1])), numbered(2, HttpAnalyticsClient::kBatchSize + 1));
    }

    void anAnswerAfterTheClientIsGoneIsIgnored()
    {
        client->track("e1", {});
        client->flush();
        // The client is destroyed while its request is still unanswered, so the answer below
        // reaches a request whose sender is gone.
        client.reset();
        // A failure would schedule a retry on a client that no longer exists.
        http().fail(0);
        fake->scheduler.advance(60000);
        QCOMPARE(http().requests().size(), 1);
        // No retry may be scheduled by the late failure, and the destroyed client must not leave
        // its own timers behind either.
        QCOMPARE(fake->scheduler.activeTimers(), 0);
    }
};

QTEST_GUILESS_MAIN(TrackerTest)
#include "Tracker_test.moc"
