#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <optional>
#include <thread>
#include <vector>

// One io_context and the small group of threads that run it. The server has several: a connection
// belongs to one loop and is a strand on it, so its next step runs on whichever of that loop's threads
// is free, while each loop has its own epoll wait and its own queue, so a thread that the system takes
// off its core holds up at most the loop it was waiting for, and only until a sibling takes over.
class EventLoop {
public:
    explicit EventLoop(unsigned threads);
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    boost::asio::io_context& context() { return m_context; }
    unsigned threads() const { return m_threadCount; }

    void start();
    // Lets the threads end once the loop runs out of work.
    void release() { m_work.reset(); }
    // Ends the threads at once, work left or not.
    void stop() { m_context.stop(); }
    void join();

private:
    using WorkGuard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;
    unsigned m_threadCount;
    boost::asio::io_context m_context;
    std::optional<WorkGuard> m_work;
    std::vector<std::thread> m_threads;
};
