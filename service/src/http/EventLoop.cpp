#include "http/EventLoop.h"

EventLoop::EventLoop(unsigned threads)
    : m_threadCount(threads)
    // A loop of one thread tells Asio so: its queue then skips the locks that sharing needs.
    , m_context(static_cast<int>(threads))
    , m_work(boost::asio::make_work_guard(m_context))
{
}

void EventLoop::start()
{
    for (unsigned i = 0; i < m_threadCount; ++i)
        m_threads.emplace_back([this] { m_context.run(); });
}

void EventLoop::join()
{
    for (auto& t : m_threads)
        if (t.joinable() && t.get_id() != std::this_thread::get_id())
            t.join();
    m_threads.clear();
}
