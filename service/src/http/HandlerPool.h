#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads of their own for the handlers of heavy requests (pictures to decode), so that they never
// hold an I/O thread while the requests of its other connections wait behind them. At most `queue`
// requests wait for a free thread; past that `post` refuses, and the request is answered 503 at once.
class HandlerPool {
public:
    HandlerPool(unsigned threads, std::size_t queue);
    // Runs what was posted, then ends the threads.
    ~HandlerPool();
    HandlerPool(const HandlerPool&) = delete;
    HandlerPool& operator=(const HandlerPool&) = delete;

    // False, and `job` not taken, when every thread is busy and the queue is full.
    bool post(std::function<void()> job);

private:
    void run();

    const std::size_t m_capacity; // running and waiting
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_waiting;
    std::size_t m_taken = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
