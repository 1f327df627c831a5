/*
 * Runs jobs on a fixed set of threads fed from one bounded queue. submit() adds at the back or
 * refuses, and each thread loops in run(), taking from the front. One mutex guards the queue and
 * the stop flag, and the destructor joins only after the queue has drained.
 */
#include "auth/HashingPool.h"

#include <algorithm>

HashingPool::HashingPool(unsigned threads, std::size_t queueLimit)
    : m_queueLimit(queueLimit)
{
    for (unsigned i = 0; i < std::max(1u, threads); ++i)
        m_threads.emplace_back([this] { run(); });
}

HashingPool::~HashingPool()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (auto& thread : m_threads)
        thread.join();
}

unsigned HashingPool::threadsFor(unsigned requestThreads)
{
    // 16 request threads give 4; 3 divide to 0 and are raised to 1.
    return std::max(1u, requestThreads / 4);
}

bool HashingPool::submit(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_queue.size() >= m_queueLimit)
            return false;
        m_queue.push_back(std::move(job));
    }
    m_changed.notify_one();
    return true;
}

void HashingPool::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // Whoever waits for a queued job gets its answer, also while the service stops.
        if (m_queue.empty())
            return;
        auto job = std::move(m_queue.front());
        m_queue.pop_front();
        // Unlocked while the job runs, so other threads can submit and take jobs meanwhile.
        lock.unlock();
        job();
        lock.lock();
    }
}
