#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Password hashing (argon2id, 19 MiB and tens of milliseconds each) on a few threads of its own, so that
// a burst of logins takes those threads and a bounded queue, never the request threads: the catalogue is
// served meanwhile. A job that finds the queue full is refused at once and the caller answers "later".
class HashingPool {
public:
    HashingPool(unsigned threads, std::size_t queueLimit);
    // Runs what is queued, then ends the threads.
    ~HashingPool();
    HashingPool(const HashingPool&) = delete;
    HashingPool& operator=(const HashingPool&) = delete;

    // False, and `job` dropped, when the queue is full.
    bool submit(std::function<void()> job);

    // The threads a service with `requestThreads` gives it: a quarter of them, at least one.
    static unsigned threadsFor(unsigned requestThreads);

private:
    void run();

    std::size_t m_queueLimit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
