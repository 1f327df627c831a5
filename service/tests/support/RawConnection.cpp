/*
 * Exchanges raw bytes with the service over a blocking loopback socket, without parsing any HTTP.
 */
#include "support/RawConnection.h"

#include <boost/asio/write.hpp>
#include <poll.h>

RawConnection::RawConnection(std::uint16_t port)
{
    m_socket.connect({boost::asio::ip::make_address("127.0.0.1"), port});
}

void RawConnection::send(const std::string& bytes)
{
    boost::system::error_code ignored;
    boost::asio::write(m_socket, boost::asio::buffer(bytes), ignored);
}

std::string RawConnection::readToEnd()
{
    std::string out;
    boost::system::error_code ec;
    char buffer[4096];
    // The end of the stream arrives as an error code, which ends the loop after the last bytes are
    // kept.
    while (!ec) {
        const std::size_t n = m_socket.read_some(boost::asio::buffer(buffer), ec);
        out.append(buffer, n);
    }
    return out;
}

bool RawConnection::answeredWithin(int ms)
{
    pollfd one{m_socket.native_handle(), POLLIN, 0};
    // A timeout (0) and a failed poll (-1) both count as no answer.
    return ::poll(&one, 1, ms) > 0;
}
