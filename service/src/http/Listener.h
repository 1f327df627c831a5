#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <functional>

// Accepts connections on the server's event loop. There are as many listeners as threads, each with its
// own listening socket on the service's port (SO_REUSEPORT), so a burst of connections is taken by all
// the threads at once instead of waiting for one. Each accepted connection gets a strand of its own:
// its work runs on whichever thread is free, one step at a time. Out of descriptors it pauses instead
// of spinning.
class Listener {
public:
    using Accepted = std::function<void(boost::asio::ip::tcp::socket socket)>;

    Listener(boost::asio::io_context& context, Accepted accepted);

    // Opens, binds and listens on `endpoint`, beside the service's other listeners on that port.
    void listen(const boost::asio::ip::tcp::endpoint& endpoint, boost::system::error_code& ec);
    boost::asio::ip::tcp::endpoint endpoint() const;

    // From any thread: both run on the listener's own strand.
    void start();
    void close();

private:
    void accept();
    void onAccept(boost::system::error_code ec, boost::asio::ip::tcp::socket socket);

    boost::asio::io_context& m_context;
    boost::asio::strand<boost::asio::io_context::executor_type> m_strand;
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::steady_timer m_pause;
    Accepted m_accepted;
    bool m_closed = false;
};
