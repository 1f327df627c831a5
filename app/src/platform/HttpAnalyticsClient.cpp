/*
 * Queues events in memory and posts them in batches from the front of the queue. A new event goes
 * through sendSoon, which flushes at once or sets the one timer; the answer to the post reaches
 * sent, which drops the batch or keeps it for a retry. m_inFlight ties these steps together: it
 * counts the events at the front that are out, so no second request starts before the first is
 * answered.
 */
#include "platform/HttpAnalyticsClient.h"

#include "platform/HttpClient.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcAnalytics, "velmora.analytics")

HttpAnalyticsClient::HttpAnalyticsClient(HttpClient& http, Scheduler& scheduler, QString trackUrl,
                                         QString token, QString distinctId)
    : m_http(http)
    , m_scheduler(scheduler)
    , m_trackUrl(std::move(trackUrl))
    , m_token(std::move(token))
    , m_distinctId(std::move(distinctId))
{
}

HttpAnalyticsClient::~HttpAnalyticsClient()
{
    *m_alive = false;
    m_scheduler.cancel(m_timer);
}

void HttpAnalyticsClient::track(const QString& event, const QJsonObject& properties)
{
    QJsonObject props = properties;
    props.insert(QStringLiteral("token"), m_token);
    props.insert(QStringLiteral("distinct_id"), m_distinctId);
    props.insert(QStringLiteral("time"), m_scheduler.now().toSecsSinceEpoch());
    m_queue.append(QJsonObject{{QStringLiteral("event"), event}, {QStringLiteral("properties"), props}});
    // When the host has been away for very long the oldest events that are not on their way go first.
    while (m_queue.size() > kMaxQueued)
        m_queue.removeAt(m_inFlight);
    sendSoon();
}

void HttpAnalyticsClient::sendSoon()
{
    if (m_inFlight > 0 || m_failing || m_queue.isEmpty())
        return;
    if (m_queue.size() >= kBatchSize)
        flush();
    else
        scheduleFlush(kFlushDelayMs);
}

void HttpAnalyticsClient::scheduleFlush(int delayMs)
{
    if (m_timer != 0)
        return;
    m_timer = m_scheduler.singleShot(delayMs, [this] {
        m_timer = 0;
        flush();
    });
}

void HttpAnalyticsClient::flush()
{
    if (m_inFlight > 0 || m_queue.isEmpty())
        return;
    // A direct call can come while a delay or retry is still pending; that timer must not fire as
    // well.
    m_scheduler.cancel(m_timer);
    m_timer = 0;
    const int count = std::min<int>(kBatchSize, int(m_queue.size()));
    QJsonArray batch;
    for (int i = 0; i < count; ++i)
        batch.append(m_queue.at(i));
    const QByteArray body =
        "data=" +
        QUrl::toPercentEncoding(QString::fromUtf8(QJsonDocument(batch).toJson(QJsonDocument::Compact)));
    m_inFlight = count;
    // The shared flag outlives the client, so an answer that comes after destruction is ignored
    // instead of reaching a dead object.
    m_http.post(m_trackUrl, body, [this, alive = m_alive, count](const HttpResult& result) {
        if (*alive)
            sent(count, result.completed);
    });
}

void HttpAnalyticsClient::sent(int count, bool completed)
{
    m_inFlight = 0;
    // Completion alone removes the batch, whatever the HTTP status was.
    if (completed) {
        for (int i = 0; i < count && !m_queue.isEmpty(); ++i)
            m_queue.removeFirst();
        m_failing = false;
        m_retryDelayMs = kFlushDelayMs;
        // Of 120 queued events 50 go first; the 70 left send 50 more at once, and the last 20 wait
        // for the flush delay.
        sendSoon();
        return;
    }
    m_failing = true;
    qCDebug(lcAnalytics) << "analytics host unreachable; keeping" << m_queue.size() << "events, retry in"
                         << m_retryDelayMs << "ms";
    scheduleFlush(m_retryDelayMs);
    // Repeated failures pause 5, 10, 20, 40, 80 and 160 s, then stay at 300 s, since 320 is over
    // the limit.
    m_retryDelayMs = std::min(m_retryDelayMs * 2, kMaxRetryDelayMs);
}
