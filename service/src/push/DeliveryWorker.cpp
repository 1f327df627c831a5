/*
 * Works through the push outbox in rounds on one thread. A round claims a batch for each transport
 * that can send and cuts it into steps; deliver sends a step and writes its outcomes before the
 * next one goes out. Rounds follow each other without a pause while they find deliveries, and
 * otherwise the thread sleeps on m_wake. Other threads reach it through two flags set under
 * m_mutex, while the counters are atomics read without that lock.
 */
#include "push/DeliveryWorker.h"

#include "store/Store.h"

#include <algorithm>
#include <ctime>

// With the defaults: 2 seconds after the first failure, 4 after the second, 2048 after the
// eleventh, then 3600. Doubling ends once the longest pause is reached, so a high count cannot
// overflow.
std::int64_t DeliveryWorker::pauseAfter(int attempts, const Options& options)
{
    std::int64_t pause = options.firstPauseSeconds;
    for (int i = 1; i < attempts && pause < options.longestPauseSeconds; ++i)
        pause *= 2;
    return std::min(pause, options.longestPauseSeconds);
}

// The counters are sized from m_transports, as the parameter is already moved from; this relies on
// m_transports being declared before m_counts.
DeliveryWorker::DeliveryWorker(Store& store, std::vector<std::unique_ptr<PushTransport>> transports,
                               Options options)
    : m_store(store)
    , m_transports(std::move(transports))
    , m_options(options)
    , m_counts(std::make_unique<Counts[]>(m_transports.size()))
{
    for (auto& transport : m_transports)
        transport->setOnAvailable([this] { wake(); });
}

DeliveryWorker::~DeliveryWorker()
{
    stop();
    // The transports' threads outlive what wake() needs.
    for (auto& transport : m_transports)
        transport->setOnAvailable({});
}

// Takes no lock: the list of transports stays as constructed. The four numbers are read one by
// one, so they may differ by a delivery in progress.
std::vector<DeliveryWorker::Outcomes> DeliveryWorker::outcomes() const
{
    std::vector<Outcomes> out;
    for (std::size_t t = 0; t < m_transports.size(); ++t) {
        const Counts& c = m_counts[t];
        out.push_back({m_transports[t]->name(), c.sent.load(std::memory_order_relaxed),
                       c.retry.load(std::memory_order_relaxed), c.failed.load(std::memory_order_relaxed),
                       c.unregistered.load(std::memory_order_relaxed)});
    }
    return out;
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
    // A second start while the thread exists does nothing.
    if (m_thread.joinable() || m_transports.empty())
        return;
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
}

// The flag is looked at between rounds, so this waits for the current round to finish its batches.
void DeliveryWorker::stop()
{
    {
        // Set under the lock, so the change cannot fall between the thread's test of the flags and
        // its sleep, where the notification would be lost.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void DeliveryWorker::wake()
{
    {
        std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_wake.notify_all();
}

void DeliveryWorker::run()
{
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            // Cleared before the round, not after it: a wake during the round stays set and the
            // wait below ends at once.
            m_woken = false;
        }
        const std::size_t handed = runOnce();
        std::unique_lock lock(m_mutex);
        if (m_stopping)
            return;
        // A full round may have left more due; an empty one waits for new work, or for the poll.
        if (handed == 0)
            m_wake.wait_for(lock, m_options.idlePoll, [this] { return m_stopping || m_woken; });
    }
}

std::size_t DeliveryWorker::runOnce()
{
    std::size_t handed = 0;
    for (std::size_t t = 0; t < m_transports.size(); ++t) {
        PushTransport* transport = m_transports[t].get();
        // Nothing is claimed for a transport that cannot send, so its rows stay free for later or
        // for another instance.
        if (!transport->available())
            continue;
        // Read anew for each transport, since sending for the one before may have used up much of
        // a lease counted from the start.
        const std::int64_t now = std::time(nullptr);
        const auto batch = m_store.claimPushDeliveries(transport->platform(), now,
                                                       now + m_options.leaseSeconds, m_options.batch);
        // A step of 0 would never advance the loop. A batch of 600 at 250 goes out as 250, 250 and
        // 100.
        const std::size_t step = std::max<std::size_t>(1, m_options.step);
        for (std::size_t first = 0; first < batch.size(); first += step) {
            const auto end =
                batch.begin() + static_cast<std::ptrdiff_t>(std::min(batch.size(), first + step));
            handed +=
                deliver(*transport, m_counts[t],
                        std::vector<PushDelivery>(batch.begin() + static_cast<std::ptrdiff_t>(first), end));
        }
    }
    return handed;
}

std::size_t DeliveryWorker::deliver(PushTransport& transport, Counts& counts,
                                    const std::vector<PushDelivery>& step)
{
    using Kind = PushDeliveryOutcome::Kind;
    const auto answers = transport.send(step);
    // Taken after sending, so that a retry's pause counts from the answer.
    const std::int64_t after = std::time(nullptr);
    std::vector<PushDeliveryOutcome> outcomes;
    outcomes.reserve(step.size());
    for (std::size_t i = 0; i < step.size(); ++i) {
        const PushDelivery& d = step[i];
        // Answers are matched by position; deliveries beyond the last answer get a default
        // PushAnswer.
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
            // The longer pause wins: after 3 attempts ours is 8 seconds, so a transport asking for
            // 30 gets 30.
            o.retryAt = after + std::max(a.retryAfterSeconds, pauseAfter(d.attempts, m_options));
            break;
        }
        // Counts the outcome, not the answer: a retry given up above counts as failed.
        auto& count = o.kind == Kind::Sent           ? counts.sent
                      : o.kind == Kind::Retry        ? counts.retry
                      : o.kind == Kind::Unregistered ? counts.unregistered
                                                     : counts.failed;
        count.fetch_add(1, std::memory_order_relaxed);
        outcomes.push_back(std::move(o));
    }
    // When this fails the claims run out and the rows are taken again: sent twice rather than lost.
    m_store.finishPushDeliveries(outcomes, after);
    // Includes deliveries that failed, so a round with only failures is still followed by another
    // at once.
    return step.size();
}
