#include "http/HttpSession.h"

#include "http/QueryParser.h"
#include "http/Request.h"
#include "http/Server.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <chrono>

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

namespace {

std::string_view reason(int status)
{
    return http::obsolete_reason(static_cast<http::status>(status));
}

} // namespace

HttpSession::HttpSession(net::ip::tcp::socket socket, Server& server)
    : m_stream(std::move(socket))
    , m_server(server)
{
    boost::system::error_code ec;
    const auto remote = m_stream.socket().remote_endpoint(ec);
    m_peer = ec ? std::string("?") : remote.address().to_string();
}

HttpSession::~HttpSession()
{
    m_server.detach(this);
}

void HttpSession::start()
{
    net::dispatch(m_stream.get_executor(), [self = shared_from_this()] { self->read(); });
}

void HttpSession::stop()
{
    net::post(m_stream.get_executor(), [self = shared_from_this()] {
        self->m_closeAfterReply = true;
        const bool midRequest = self->m_parser && self->m_parser->got_some();
        if (!self->m_busy && !midRequest)
            self->close();
    });
}

void HttpSession::read()
{
    m_parser.emplace();
    m_parser->body_limit(m_server.options().bodyLimit);
    m_parser->header_limit(static_cast<std::uint32_t>(m_server.options().headerLimit));
    m_stream.expires_after(m_server.options().idleTimeout);
    http::async_read(m_stream, m_buffer, *m_parser,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
}

void HttpSession::onRead(beast::error_code ec)
{
    if (ec == http::error::end_of_stream || ec == net::error::operation_aborted) {
        close();
        return;
    }
    if (ec) {
        // A request the parser refuses gets a plain 400 before the connection goes.
        if (ec != beast::error::timeout && ec != net::error::connection_reset && m_parser->got_some()) {
            m_busy = true;
            m_response = {};
            m_response.version(11);
            m_response.result(ec == http::error::body_limit ? http::status::payload_too_large
                                                            : http::status::bad_request);
            m_response.set(http::field::content_type, "application/json; charset=utf-8");
            m_response.body() = R"({"success":false,"error":"malformed request"})";
            m_response.keep_alive(false);
            m_response.prepare_payload();
            http::async_write(
                m_stream, m_response,
                [self = shared_from_this()](beast::error_code e, std::size_t) { self->onWrite(e, false); });
            return;
        }
        close();
        return;
    }
    m_busy = true;
    respond();
}

bool HttpSession::buildRequest(Request& request)
{
    const auto& message = m_parser->get();
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    const std::size_t question = request.target.find('?');
    request.path = request.target.substr(0, question);
    request.host = std::string(message[http::field::host]);
    request.ifNoneMatch = std::string(message[http::field::if_none_match]);
    request.peer = m_peer;
    if (m_server.options().trustForwardedFor) {
        const std::string_view forwarded = message["X-Forwarded-For"];
        if (!forwarded.empty()) {
            const std::size_t comma = forwarded.rfind(',');
            std::string_view last = comma == std::string_view::npos ? forwarded : forwarded.substr(comma + 1);
            while (!last.empty() && last.front() == ' ')
                last.remove_prefix(1);
            request.peer = std::string(last);
        }
    }
    if (question != std::string::npos) {
        auto query = QueryParser::parse(std::string_view(request.target).substr(question + 1));
        if (!query)
            return false;
        request.query = std::move(*query);
    }
    request.body = message.body();
    const std::string_view type = message[http::field::content_type];
    if (message.method() == http::verb::post && type.starts_with("application/x-www-form-urlencoded")) {
        auto form = QueryParser::parse(request.body);
        if (!form)
            return false;
        request.form = std::move(*form);
    }
    return true;
}

void HttpSession::respond()
{
    const auto started = std::chrono::steady_clock::now();
    const auto& message = m_parser->get();
    Request request;
    Reply reply;
    if (message.method() != http::verb::get && message.method() != http::verb::post &&
        message.method() != http::verb::head) {
        reply = Reply::error(405, "method not allowed");
    } else if (!buildRequest(request)) {
        reply = Reply::error(400, "malformed parameters");
    } else {
        reply = m_server.router().dispatch(request);
    }
    const bool keepAlive = message.keep_alive() && !m_closeAfterReply && !m_server.stopping();

    m_response = {};
    m_response.version(message.version());
    m_response.result(static_cast<unsigned>(reply.status));
    m_response.reason(reason(reply.status));
    m_response.set(http::field::server, "velmora-service");
    m_response.set(http::field::content_type, reply.contentType);
    for (const auto& [name, value] : reply.headers)
        m_response.set(name, value);
    const std::size_t bytes = reply.body.size();
    if (message.method() == http::verb::head) {
        m_response.content_length(bytes);
    } else {
        m_response.body() = std::move(reply.body);
        m_response.prepare_payload();
    }
    m_response.keep_alive(keepAlive);

    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    m_server.log().write(m_peer, message.method_string(), message.target(), reply.status, bytes,
                         micros.count());

    http::async_write(m_stream, m_response,
                      [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
                          self->onWrite(ec, keepAlive);
                      });
}

void HttpSession::onWrite(beast::error_code ec, bool keepAlive)
{
    m_busy = false;
    if (ec || !keepAlive || m_closeAfterReply) {
        close();
        return;
    }
    read();
}

void HttpSession::close()
{
    beast::error_code ignored;
    m_stream.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    m_stream.socket().close(ignored);
}
