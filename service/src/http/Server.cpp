#include "http/Server.h"

#include "http/HttpSession.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <cerrno>
#include <cstdio>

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
    , m_acceptPause(*m_contexts.front())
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

void Server::accept()
{
    // Connections go round the threads.
    auto& context = *m_contexts[m_nextContext++ % m_contexts.size()];
    m_acceptor.async_accept(context, [this](boost::system::error_code ec, tcp::socket socket) {
        onAccept(ec, std::move(socket));
    });
}

void Server::onAccept(boost::system::error_code ec, tcp::socket socket)
{
    if (m_stopping.load() || !m_acceptor.is_open())
        return;
    if (ec == net::error::no_descriptors || ec.value() == ENFILE || ec == net::error::no_buffer_space ||
        ec == net::error::no_memory) {
        // Out of descriptors: accepting again at once would only spin. Connections wait in the backlog
        // while the ones open finish.
        std::fprintf(stderr, "accept: %s; pausing 100 ms\n", ec.message().c_str());
        m_acceptPause.expires_after(std::chrono::milliseconds(100));
        m_acceptPause.async_wait([this](boost::system::error_code e) {
            if (!e && !m_stopping.load())
                accept();
        });
        return;
    }
    if (!ec) {
        socket.set_option(tcp::no_delay(true), ec);
        const auto remote = socket.remote_endpoint(ec);
        if (!ec) {
            auto session =
                std::make_shared<HttpSession>(std::move(socket), remote.address().to_string(), *this);
            if (attach(session))
                session->start();
        }
    }
    accept();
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

bool Server::attach(const std::shared_ptr<HttpSession>& session)
{
    const std::lock_guard lock(m_sessionsMutex);
    // Behind our proxy every connection comes from the proxy: it limits its clients itself.
    if (!m_options.trustForwardedFor && m_perAddress[session->address()] >= m_options.connectionsPerAddress)
        return false;
    ++m_perAddress[session->address()];
    m_sessions.emplace(session.get(), session);
    return true;
}

void Server::detach(HttpSession* session)
{
    {
        const std::lock_guard lock(m_sessionsMutex);
        if (m_sessions.erase(session) && !m_options.trustForwardedFor) {
            const auto it = m_perAddress.find(session->address());
            if (it != m_perAddress.end() && --it->second == 0)
                m_perAddress.erase(it);
        }
    }
    if (m_stopping.load() && !m_destroying.load())
        net::post(control(), [this] { cancelDrainTimerIfIdle(); });
}

bool Server::bodyFits(std::size_t bytes) const
{
    return bytes <= m_options.bodyBudget - std::min(m_bodyBytes.load(), m_options.bodyBudget);
}

bool Server::reserveBody(std::size_t bytes)
{
    std::size_t held = m_bodyBytes.load();
    do {
        if (bytes > m_options.bodyBudget - std::min(held, m_options.bodyBudget))
            return false;
    } while (!m_bodyBytes.compare_exchange_weak(held, held + bytes));
    return true;
}

void Server::releaseBody(std::size_t bytes)
{
    m_bodyBytes -= bytes;
}
