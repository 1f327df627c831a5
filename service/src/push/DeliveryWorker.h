#pragma once

#include "push/PushTransport.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class Store;

// Sends the push outbox: claims due deliveries of each transport that can send, hands them over, and
// writes what became of them. One thread; several service instances on one database each run one, the
// claim's lease keeps them apart.
class DeliveryWorker {
public:
    struct Options {
        // Each batch costs two transactions and a wait for the broker's last acknowledgement: at 100,000
        // deliveries 5,000 a batch handed over nearly twice as fast as 1,000.
        std::size_t batch = 5000;
        std::int64_t leaseSeconds = 60;     // a claim older than this was lost with its worker
        std::int64_t firstPauseSeconds = 2; // after the first failed attempt; doubled after each further one
        std::int64_t longestPauseSeconds = 3600;
        int maxAttempts = 12;
        // Rows per step of a batch: sent, then their outcomes written, so a crash sends at most one step
        // again (the batch's later rows were not sent yet: they only wait for their lease).
        std::size_t step = 250;
        // Queued deliveries wake the worker at once; the poll finds retries that came due and claims
        // whose lease ran out.
        std::chrono::milliseconds idlePoll{1000};
    };

    // The pause before attempt `attempts + 1` of a delivery that has failed `attempts` times.
    static std::int64_t pauseAfter(int attempts, const Options& options);

    DeliveryWorker(Store& store, std::vector<std::unique_ptr<PushTransport>> transports, Options options);
    ~DeliveryWorker();
    DeliveryWorker(const DeliveryWorker&) = delete;
    DeliveryWorker& operator=(const DeliveryWorker&) = delete;

    void start();
    void stop();
    // Deliveries were queued: a round starts now instead of at the next poll.
    void wake();
    // One round over every transport; the number of deliveries handed over. The thread runs these.
    std::size_t runOnce();
    bool empty() const { return m_transports.empty(); }
    // Whether the transport of `platform` can send now; nothing when there is none.
    std::optional<bool> available(const std::string& platform);
    // What became of the deliveries each transport was handed since the start, for the metrics.
    struct Outcomes {
        std::string transport;
        std::uint64_t sent = 0, retry = 0, failed = 0, unregistered = 0;
    };
    std::vector<Outcomes> outcomes() const;

private:
    // One per transport, in their order; the worker's thread writes, a scrape reads.
    struct Counts {
        std::atomic<std::uint64_t> sent{0}, retry{0}, failed{0}, unregistered{0};
    };

    void run();
    // Sends one claimed step and writes its outcomes; the number handed over.
    std::size_t deliver(PushTransport& transport, Counts& counts, const std::vector<PushDelivery>& step);

    Store& m_store;
    std::vector<std::unique_ptr<PushTransport>> m_transports;
    Options m_options;
    std::unique_ptr<Counts[]> m_counts;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    bool m_woken = false;
    std::thread m_thread;
};
