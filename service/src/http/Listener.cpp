#include "http/Listener.h"

#include "log/ErrorLog.h"

#include <cerrno>
#include <unistd.h>

namespace net = boost::asio;
using tcp = net::ip::tcp;

Listener::Listener(net::io_context& context, Accepted accepted)
    : m_acceptor(context)
    , m_pause(context)
    , m_accepted(std::move(accepted))
{
}

void Listener::listen(const tcp::endpoint& endpoint, boost::system::error_code& ec)
{
    m_acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        m_acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec)
        m_acceptor.bind(endpoint, ec);
    if (!ec)
        m_acceptor.listen(net::socket_base::max_listen_connections, ec);
}

void Listener::share(Listener& first, boost::system::error_code& ec)
{
    // A duplicate, not SO_REUSEPORT: a second process started on the same port still fails to bind.
    const int descriptor = ::dup(first.m_acceptor.native_handle());
    if (descriptor < 0) {
        ec.assign(errno, boost::system::system_category());
        return;
    }
    m_acceptor.assign(first.m_acceptor.local_endpoint().protocol(), descriptor, ec);
    if (ec)
        ::close(descriptor);
}

tcp::endpoint Listener::endpoint() const
{
    boost::system::error_code ignored;
    return m_acceptor.local_endpoint(ignored);
}

void Listener::start()
{
    m_acceptor.async_accept(
        [this](boost::system::error_code ec, tcp::socket socket) { onAccept(ec, std::move(socket)); });
}

void Listener::close()
{
    m_closed = true;
    boost::system::error_code ignored;
    m_acceptor.close(ignored);
    m_pause.cancel();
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
                start();
        });
        return;
    }
    if (!ec)
        m_accepted(std::move(socket));
    start();
}
