#pragma once

#include "platform/AnalyticsClient.h"
#include "platform/Scheduler.h"

#include <QJsonArray>
#include <QString>
#include <memory>

class HttpClient;

// Batches events and posts them to the analytics host as `data=<JSON array>` on POST /track. Events are
// kept while the host is unreachable and retried with a growing pause; nothing here waits on the network.
class HttpAnalyticsClient final : public AnalyticsClient {
public:
    static constexpr int kFlushDelayMs = 5000;
    static constexpr int kBatchSize = 50;
    static constexpr int kMaxQueued = 1000;
    static constexpr int kMaxRetryDelayMs = 5 * 60 * 1000;

    // `trackUrl` is the whole address of the sink, such as "https://host/track".
    HttpAnalyticsClient(HttpClient& http, Scheduler& scheduler, QString trackUrl, QString token,
                        QString distinctId);
    ~HttpAnalyticsClient() override;

    void track(const QString& event, const QJsonObject& properties) override;

    // Sends what is queued now instead of after the flush delay (one batch; the rest follows its answer).
    void flush() override;
    int queuedCount() const { return int(m_queue.size()); }

private:
    // Sends a full batch now, otherwise after the flush delay; nothing while a batch is out or the host is
    // failing (its retry is already scheduled).
    void sendSoon();
    void scheduleFlush(int delayMs);
    void sent(int count, bool completed);

    HttpClient& m_http;
    Scheduler& m_scheduler;
    QString m_trackUrl;
    QString m_token;
    QString m_distinctId;
    QJsonArray m_queue;
    Scheduler::TimerId m_timer = 0;
    int m_inFlight = 0;
    bool m_failing = false;
    int m_retryDelayMs = kFlushDelayMs;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
