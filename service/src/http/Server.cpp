#include "http/Server.h"

#include "http/HttpSession.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <csignal>
#include <pthread.h>

namespace net = boost::asio;
using tcp = net::ip::tcp;

std::vector<std::unique_ptr<net::io_context>> Server::makeContexts(unsigned threads)
{
    std::vector<std::unique_ptr<net::io_context>> contexts;
    const unsigned n = threads ? threads : std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i)
        contexts.push_back(std::make_unique<net::io_context>(1));
    return contexts;
}

Server::Server(const Router& router, AccessLog& log, ServerOptions options)
    : m_router(router)
    , m_log(log)
    , m_options(options)
    , m_contexts(makeContexts(options.threads))
    , m_acceptor(*m_contexts.front())
    , m_drainTimer(*m_contexts.front())
{
    m_options.threads = static_cast<unsigned>(m_contexts.size());
    for (auto& context : m_contexts)
        m_work.push_back(net::make_work_guard(*context));
}

Server::~Server()
{
    stop();
    join();
    m_destroying = true;
}

bool Server::listen(const std::string& host, std::uint16_t port, std::string& error)
{
    boost::system::error_code ec;
    const auto address = net::ip::make_address(host, ec);
    if (ec) {
        error = "not an IP address: " + host;
        return false;
    }
    const tcp::endpoint endpoint(address, port);
    m_acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        m_acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec)
        m_acceptor.bind(endpoint, ec);
    if (!ec)
        m_acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    m_port = m_acceptor.local_endpoint().port();
    m_host = host;
    return true;
}

void Server::start()
{
    accept();
    for (auto& context : m_contexts)
        m_threads.emplace_back([&context] { context->run(); });
}

void Server::runUntilSignal()
{
    // The pool's threads inherit the blocked signals, so SIGTERM and SIGINT reach only the sigwait here.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    start();
    int received = 0;
    sigwait(&signals, &received);
    stop();
    join();
}

void Server::accept()
{
    // Connections go round the threads.
    auto& context = *m_contexts[m_nextContext++ % m_contexts.size()];
    m_acceptor.async_accept(context, [this](boost::system::error_code ec, tcp::socket socket) {
        if (m_stopping.load() || !m_acceptor.is_open())
            return;
        if (!ec) {
            socket.set_option(tcp::no_delay(true), ec);
            auto session = std::make_shared<HttpSession>(std::move(socket), *this);
            attach(session);
            session->start();
        }
        accept();
    });
}

void Server::stop()
{
    if (m_stopping.exchange(true))
        return;
    // The acceptor, the drain timer and the work guards are only touched on the first thread.
    net::post(control(), [this] {
        boost::system::error_code ignored;
        m_acceptor.close(ignored);
        // Connections that do not finish in time are cut.
        m_drainTimer.expires_after(m_options.drainTimeout);
        m_drainTimer.async_wait([this](boost::system::error_code ec) {
            if (ec)
                return;
            for (auto& context : m_contexts)
                context->stop();
        });
        cancelDrainTimerIfIdle();
    });
    std::vector<std::shared_ptr<HttpSession>> sessions;
    {
        const std::lock_guard lock(m_sessionsMutex);
        for (auto& [raw, weak] : m_sessions)
            if (auto s = weak.lock())
                sessions.push_back(std::move(s));
    }
    for (auto& s : sessions)
        s->stop();
}

void Server::cancelDrainTimerIfIdle()
{
    const std::lock_guard lock(m_sessionsMutex);
    if (!m_sessions.empty())
        return;
    m_drainTimer.cancel();
    // With no connection left the threads may run out of work and end.
    m_work.clear();
}

void Server::join()
{
    for (auto& t : m_threads)
        if (t.joinable() && t.get_id() != std::this_thread::get_id())
            t.join();
    m_threads.clear();
}

void Server::attach(const std::shared_ptr<HttpSession>& session)
{
    const std::lock_guard lock(m_sessionsMutex);
    m_sessions.emplace(session.get(), session);
}

void Server::detach(HttpSession* session)
{
    {
        const std::lock_guard lock(m_sessionsMutex);
        m_sessions.erase(session);
    }
    if (m_stopping.load() && !m_destroying.load())
        net::post(control(), [this] { cancelDrainTimerIfIdle(); });
}
