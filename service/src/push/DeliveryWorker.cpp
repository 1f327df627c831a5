#include "push/DeliveryWorker.h"

#include "store/Store.h"

#include <algorithm>
#include <ctime>

std::int64_t DeliveryWorker::pauseAfter(int attempts, const Options& options)
{
    std::int64_t pause = options.firstPauseSeconds;
    for (int i = 1; i < attempts && pause < options.longestPauseSeconds; ++i)
        pause *= 2;
    return std::min(pause, options.longestPauseSeconds);
}

DeliveryWorker::DeliveryWorker(Store& store, std::vector<std::unique_ptr<PushTransport>> transports,
                               Options options)
    : m_store(store)
    , m_transports(std::move(transports))
    , m_options(options)
{
}

DeliveryWorker::~DeliveryWorker()
{
    stop();
}

std::optional<bool> DeliveryWorker::available(const std::string& platform)
{
    for (auto& transport : m_transports)
        if (transport->platform() == platform)
            return transport->available();
    return std::nullopt;
}

void DeliveryWorker::start()
{
    if (m_thread.joinable() || m_transports.empty())
        return;
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
}

void DeliveryWorker::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void DeliveryWorker::run()
{
    for (;;) {
        const std::size_t handed = runOnce();
        std::unique_lock lock(m_mutex);
        if (m_stopping)
            return;
        // A full round may have left more due; an empty one waits for new work.
        if (handed == 0)
            m_wake.wait_for(lock, m_options.idlePoll, [this] { return m_stopping; });
    }
}

std::size_t DeliveryWorker::runOnce()
{
    using Kind = PushDeliveryOutcome::Kind;
    std::size_t handed = 0;
    for (auto& transport : m_transports) {
        if (!transport->available())
            continue;
        const std::int64_t now = std::time(nullptr);
        const auto batch =
            m_store.claimPushDeliveries(transport->platform(), now, now + m_options.leaseSeconds, m_options.batch);
        if (batch.empty())
            continue;
        const auto answers = transport->send(batch);
        const std::int64_t after = std::time(nullptr);
        std::vector<PushDeliveryOutcome> outcomes;
        outcomes.reserve(batch.size());
        for (std::size_t i = 0; i < batch.size(); ++i) {
            const PushDelivery& d = batch[i];
            const PushAnswer& a = i < answers.size() ? answers[i] : PushAnswer{};
            PushDeliveryOutcome o{d.id, d.deviceId, Kind::Retry, 0, a.error};
            switch (a.kind) {
            case PushAnswer::Kind::Sent:
                o.kind = Kind::Sent;
                break;
            case PushAnswer::Kind::Unregistered:
                o.kind = Kind::Unregistered;
                break;
            case PushAnswer::Kind::Rejected:
                o.kind = Kind::Failed;
                break;
            case PushAnswer::Kind::Retry:
                if (d.attempts >= m_options.maxAttempts) {
                    o.kind = Kind::Failed;
                    break;
                }
                o.retryAt = after + std::max(a.retryAfterSeconds, pauseAfter(d.attempts, m_options));
                break;
            }
            outcomes.push_back(std::move(o));
        }
        // When this fails the claims run out and the rows are taken again: sent twice rather than lost.
        m_store.finishPushDeliveries(outcomes, after);
        handed += batch.size();
    }
    return handed;
}
