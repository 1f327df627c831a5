#include "http/Listener.h"

#include "log/ErrorLog.h"

#include <boost/asio/post.hpp>
#include <cerrno>

namespace net = boost::asio;
using tcp = net::ip::tcp;

Listener::Listener(net::io_context& context, Accepted accepted)
    : m_context(context)
    , m_strand(net::make_strand(context))
    , m_acceptor(m_strand)
    , m_pause(m_strand)
    , m_accepted(std::move(accepted))
{
}

void Listener::listen(const tcp::endpoint& endpoint, boost::system::error_code& ec)
{
    // Each listener has a socket of its own on the one port, so a burst waits in as many queues
    // (each of at most SOMAXCONN) and several threads take their share at once.
    using ReusePort = net::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;
    m_acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        m_acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec)
        m_acceptor.set_option(ReusePort(true), ec);
    if (!ec)
        m_acceptor.bind(endpoint, ec);
    if (!ec)
        m_acceptor.listen(net::socket_base::max_listen_connections, ec);
}

tcp::endpoint Listener::endpoint() const
{
    boost::system::error_code ignored;
    return m_acceptor.local_endpoint(ignored);
}

void Listener::start()
{
    net::post(m_strand, [this] { accept(); });
}

void Listener::close()
{
    net::post(m_strand, [this] {
        m_closed = true;
        boost::system::error_code ignored;
        m_acceptor.close(ignored);
        m_pause.cancel();
    });
}

void Listener::accept()
{
    // A connection is not tied to a thread: a thread taken off its core holds up only the request it
    // is running, and the others' next requests go to the threads that are free.
    m_acceptor.async_accept(
        net::make_strand(m_context),
        [this](boost::system::error_code ec, tcp::socket socket) { onAccept(ec, std::move(socket)); });
}

void Listener::onAccept(boost::system::error_code ec, tcp::socket socket)
{
    if (m_closed)
        return;
    if (ec == net::error::no_descriptors || ec.value() == ENFILE || ec == net::error::no_buffer_space ||
        ec == net::error::no_memory) {
        // Out of descriptors: accepting again at once would only spin. Connections wait in the backlog
        // while the ones open finish.
        ErrorLog::write("accept: " + ec.message() + "; pausing 100 ms");
        m_pause.expires_after(std::chrono::milliseconds(100));
        m_pause.async_wait([this](boost::system::error_code e) {
            if (!e && !m_closed)
                accept();
        });
        return;
    }
    if (!ec)
        m_accepted(std::move(socket));
    accept();
}
