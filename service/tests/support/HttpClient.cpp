/*
 * Sends requests to a loopback port and blocks until the reply is read. The connection opens with
 * the first request and is reused until a response ends keep-alive; read() then closes it and the
 * next request connects anew. Network and parse errors are thrown to the caller.
 */
#include "support/HttpClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

// Keeps the Boost types out of the header. The stream is built on ioc, so ioc has to be declared
// first.
struct HttpClient::Impl {
    std::uint16_t port;
    net::io_context ioc;
    beast::tcp_stream stream{ioc};
    beast::flat_buffer buffer;
    bool connected = false;

    void connect()
    {
        if (connected)
            return;
        stream.connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
        connected = true;
    }

    Response read()
    {
        http::response_parser<http::string_body> parser;
        // Sets the body limit to 64 MiB; a larger reply makes the read throw.
        parser.body_limit(64 * 1024 * 1024);
        http::read(stream, buffer, parser);
        auto& res = parser.get();
        Response out;
        out.status = static_cast<int>(res.result_int());
        out.body = res.body();
        out.keepAlive = res.keep_alive();
        for (const auto& field : res)
            out.headers[std::string(field.name_string())] = std::string(field.value());
        if (!out.keepAlive) {
            beast::error_code ignored;
            stream.socket().close(ignored);
            connected = false;
            // Bytes left from the closed connection would otherwise be parsed as the start of the
            // next reply.
            buffer.clear();
        }
        return out;
    }

    Response request(http::verb verb, const std::string& target, const std::string& body)
    {
        connect();
        http::request<http::string_body> req{verb, target, 11};
        req.set(http::field::host, "127.0.0.1:" + std::to_string(port));
        if (verb == http::verb::post) {
            req.set(http::field::content_type, "application/x-www-form-urlencoded");
            req.body() = body;
        }
        req.prepare_payload();
        http::write(stream, req);
        return read();
    }
};

HttpClient::HttpClient(std::uint16_t port)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->port = port;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
HttpClient::~HttpClient() = default;

HttpClient::Response HttpClient::get(const std::string& target)
{
    return m_impl->request(http::verb::get, target, {});
}

HttpClient::Response HttpClient::post(const std::string& target, const std::string& formBody)
{
    return m_impl->request(http::verb::post, target, formBody);
}

HttpClient::Response HttpClient::send(const std::string& rawRequest)
{
    m_impl->connect();
    // Written straight to the socket, so a malformed request goes out unaltered.
    net::write(m_impl->stream.socket(), net::buffer(rawRequest));
    return m_impl->read();
}
