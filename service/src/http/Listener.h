#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <functional>

// Accepts connections on one worker thread's event loop. Every worker has one, each with its own
// listening socket on the service's port (SO_REUSEPORT), so a burst of connections is taken by all the
// threads at once instead of waiting for one. The connections themselves still go round the threads, so
// each serves an even share. Out of descriptors it pauses instead of spinning.
class Listener {
public:
    using Accepted = std::function<void(boost::asio::ip::tcp::socket socket)>;
    // The event loop the next connection is served on.
    using NextContext = std::function<boost::asio::io_context&()>;

    Listener(boost::asio::io_context& context, Accepted accepted, NextContext next);

    // Opens, binds and listens on `endpoint`, beside the service's other listeners on that port.
    void listen(const boost::asio::ip::tcp::endpoint& endpoint, boost::system::error_code& ec);
    boost::asio::ip::tcp::endpoint endpoint() const;

    // Both on the listener's thread.
    void start();
    void close();

private:
    void onAccept(boost::system::error_code ec, boost::asio::ip::tcp::socket socket);

    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::steady_timer m_pause;
    Accepted m_accepted;
    NextContext m_next;
    bool m_closed = false;
};
