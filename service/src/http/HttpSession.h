#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <memory>
#include <optional>
#include <string>

class Server;
struct Request;

// One connection: reads a request, runs its handler, writes the reply, and reads the next one while the
// client keeps the connection alive.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(boost::asio::ip::tcp::socket socket, Server& server);
    ~HttpSession();

    void start();
    // From any thread: closes the connection now when idle, otherwise after the reply in flight.
    void stop();

private:
    using Body = boost::beast::http::string_body;

    void read();
    void onRead(boost::beast::error_code ec);
    void respond();
    void onWrite(boost::beast::error_code ec, bool keepAlive);
    void close();
    bool buildRequest(Request& request);

    boost::beast::tcp_stream m_stream;
    Server& m_server;
    boost::beast::flat_buffer m_buffer;
    std::optional<boost::beast::http::request_parser<Body>> m_parser;
    boost::beast::http::response<Body> m_response;
    std::string m_peer;
    bool m_busy = false;
    bool m_closeAfterReply = false;
};
