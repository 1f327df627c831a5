#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <functional>

// Accepts connections on one worker thread's event loop. Every worker has one, each on its own
// descriptor of the one listening socket, so a new connection is taken by whichever thread is free
// instead of waiting for one busy thread. Out of descriptors it pauses instead of spinning.
class Listener {
public:
    using Accepted = std::function<void(boost::asio::ip::tcp::socket socket)>;

    Listener(boost::asio::io_context& context, Accepted accepted);

    // Opens, binds and listens on `endpoint`.
    void listen(const boost::asio::ip::tcp::endpoint& endpoint, boost::system::error_code& ec);
    // Accepts from the socket `first` listens on, through a descriptor of its own.
    void share(Listener& first, boost::system::error_code& ec);
    boost::asio::ip::tcp::endpoint endpoint() const;

    // Both on the listener's thread.
    void start();
    void close();

private:
    void onAccept(boost::system::error_code ec, boost::asio::ip::tcp::socket socket);

    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::steady_timer m_pause;
    Accepted m_accepted;
    bool m_closed = false;
};
