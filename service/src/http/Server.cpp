/*
 * Runs the service's connections from accept to shutdown. listen() must succeed before start();
 * each accepted socket then becomes an HttpSession that attach() registers and detach() removes.
 * m_sessionsMutex guards the session table and the per-address counts, while atomics carry the
 * stop flag and the total of reserved body bytes. stop() closes the listeners, tells the sessions
 * to stop and arms a drain timer; join() then waits for the loops.
 */
#include "http/Server.h"

#include "http/HttpSession.h"

#include <algorithm>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <thread>

namespace net = boost::asio;
using tcp = net::ip::tcp;

unsigned Server::threadsFor(unsigned asked)
{
    // hardware_concurrency() may return 0 when the count is unknown; the floor of 1 also keeps the
    // clamp range in loopsFor() valid.
    return asked ? asked : std::max(1u, std::thread::hardware_concurrency());
}

std::vector<std::unique_ptr<EventLoop>> Server::loopsFor(unsigned threads, unsigned threadsPerLoop)
{
    // The last group has the threads that are left when they do not divide evenly.
    const unsigned group = std::clamp(threadsPerLoop, 1u, threads);
    std::vector<std::unique_ptr<EventLoop>> loops;
    // 10 threads at 4 per loop give loops of 4, 4 and 2; 0 per loop is raised to 1, so `given`
    // still advances.
    for (unsigned given = 0; given < threads; given += group)
        loops.push_back(std::make_unique<EventLoop>(std::min(group, threads - given)));
    return loops;
}

Server::Server(const Router& router, AccessLog& log, ServerOptions options)
    : m_router(router)
    , m_log(log)
    , m_options(options)
    , m_loops(loopsFor(threadsFor(options.threads), options.threadsPerLoop))
    , m_control(net::make_strand(m_loops.front()->context()))
    , m_drainTimer(m_control)
{
    m_options.threads = threadsFor(options.threads);
    for (auto& loop : m_loops)
        for (unsigned i = 0; i < loop->threads(); ++i)
            m_listeners.push_back(std::make_unique<Listener>(
                loop->context(), [this](tcp::socket socket) { onAccept(std::move(socket)); }));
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
    tcp::endpoint endpoint(address, port);
    if (port != 0) {
        // SO_REUSEPORT would let our listeners in beside another process's on the same port (a second
        // service on one database): a port already taken is refused here.
        tcp::acceptor probe(m_loops.front()->context());
        // The probe sets only SO_REUSEADDR, so its bind fails while another socket listens on the
        // port. It closes at the end of this block, before the listeners bind.
        probe.open(endpoint.protocol(), ec);
        if (!ec)
            probe.set_option(net::socket_base::reuse_address(true), ec);
        if (!ec)
            probe.bind(endpoint, ec);
    }
    if (!ec)
        m_listeners.front()->listen(endpoint, ec);
    // Port 0 picked a free one: the other listeners join it there.
    endpoint.port(m_listeners.front()->endpoint().port());
    for (std::size_t i = 1; i < m_listeners.size() && !ec; ++i)
        m_listeners[i]->listen(endpoint, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    m_port = m_listeners.front()->endpoint().port();
    m_host = host;
    return true;
}

void Server::start()
{
    for (auto& listener : m_listeners)
        listener->start();
    for (auto& loop : m_loops)
        loop->start();
}

void Server::onAccept(tcp::socket socket)
{
    if (m_stopping.load())
        return;
    boost::system::error_code ec;
    socket.set_option(tcp::no_delay(true), ec);
    // Fails when the peer is already gone; returning then destroys the socket, which closes it.
    // The call overwrites `ec`, so a failed no_delay is ignored.
    const auto remote = socket.remote_endpoint(ec);
    if (ec)
        return;
    auto session = std::make_shared<HttpSession>(std::move(socket), remote.address().to_string(), *this);
    if (attach(session))
        session->start();
}

void Server::stop()
{
    if (m_stopping.exchange(true))
        return;
    for (auto& listener : m_listeners)
        listener->close();
    net::post(m_control, [this] {
        // Connections that do not finish in time are cut.
        m_drainTimer.expires_after(m_options.drainTimeout);
        // A cancelled wait arrives with an error, so only a real timeout stops the loops.
        m_drainTimer.async_wait([this](boost::system::error_code ec) {
            if (!ec)
                for (auto& loop : m_loops)
                    loop->stop();
        });
        // With no connections left, no detach() would follow to cancel the timer, so this checks
        // once the wait is armed.
        cancelDrainTimerIfIdle();
    });
    // Sessions are stopped outside the lock, since one that detaches from within its stop() would
    // need the same mutex; the shared pointers keep them alive meanwhile.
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
    for (auto& loop : m_loops)
        loop->release();
}

void Server::join()
{
    for (auto& loop : m_loops)
        loop->join();
}

bool Server::attach(const std::shared_ptr<HttpSession>& session)
{
    const std::lock_guard lock(m_sessionsMutex);
    // One accepted while stop() took its list would never be told to close.
    if (m_stopping.load())
        return false;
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
        // erase() returns 0 for a session that is not registered, so a refused one does not lower
        // its address's count.
        if (m_sessions.erase(session) && !m_options.trustForwardedFor) {
            const auto it = m_perAddress.find(session->address());
            if (it != m_perAddress.end() && --it->second == 0)
                m_perAddress.erase(it);
        }
    }
    if (m_stopping.load() && !m_destroying.load())
        net::post(m_control, [this] { cancelDrainTimerIfIdle(); });
}

bool Server::bodyFits(std::size_t bytes) const
{
    // min() keeps the unsigned subtraction from wrapping. With a budget of 100 and 30 held, 70
    // fits and 71 does not. Nothing is reserved, so a later reserveBody() can still fail.
    return bytes <= m_options.bodyBudget - std::min(m_bodyBytes.load(), m_options.bodyBudget);
}

bool Server::reserveBody(std::size_t bytes)
{
    std::size_t held = m_bodyBytes.load();
    // A failed exchange reloads `held`, so the budget is checked again against the newest total
    // and concurrent reservations cannot exceed it together.
    do {
        if (bytes > m_options.bodyBudget - std::min(held, m_options.bodyBudget))
            return false;
    } while (!m_bodyBytes.compare_exchange_weak(held, held + bytes));
    return true;
}

void Server::releaseBody(std::size_t bytes)
{
    // Must follow a successful reserveBody(), once and with the same size; taking off more would
    // wrap the unsigned count.
    m_bodyBytes -= bytes;
}

std::size_t Server::connections()
{
    const std::lock_guard lock(m_sessionsMutex);
    return m_sessions.size();
}
