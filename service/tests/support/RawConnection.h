#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <cstdint>
#include <string>

// A connection that sends what it is given and keeps whatever it has not sent yet: for requests
// HttpClient would not send (half-sent, chunked, held open).
class RawConnection {
public:
    explicit RawConnection(std::uint16_t port);

    // A connection the service has closed takes nothing more; what it answered is still there to read.
    void send(const std::string& bytes);
    // Everything until the service closes the connection.
    std::string readToEnd();
    // Whether the service has answered or closed within `ms`.
    bool answeredWithin(int ms);

private:
    boost::asio::io_context m_ioc;
    boost::asio::ip::tcp::socket m_socket{m_ioc};
};
