/*
 * Worker threads share one locked queue; a place is counted from post until its job has finished,
 * not merely left the queue.
 */
#include "http/HandlerPool.h"

HandlerPool::HandlerPool(unsigned threads, std::size_t queue)
    : m_capacity(threads + queue)
{
    for (unsigned i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { run(); });
}

HandlerPool::~HandlerPool()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (auto& thread : m_threads)
        thread.join();
}

bool HandlerPool::post(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        // With 2 threads and a queue of 3, a sixth unfinished job is refused.
        if (m_taken >= m_capacity)
            return false;
        ++m_taken;
        m_waiting.push_back(std::move(job));
    }
    m_wake.notify_one();
    return true;
}

void HandlerPool::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            // Empty here means stopping, so jobs still queued at shutdown run before the threads
            // leave.
            if (m_waiting.empty())
                return;
            job = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        // Runs unlocked, so others can post and take jobs meanwhile.
        job();
        job = nullptr; // what it holds goes before its place is given back
        const std::lock_guard lock(m_mutex);
        --m_taken;
    }
}
