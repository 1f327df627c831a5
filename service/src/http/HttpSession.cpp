#include "http/HttpSession.h"

#include "http/HandlerPool.h"
#include "http/QueryParser.h"
#include "http/Request.h"
#include "http/RequestId.h"
#include "http/Server.h"
#include "metrics/RequestMetrics.h"

#include <array>
#include <boost/asio/buffer.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_suffix.hpp>
#include <boost/beast/http/read.hpp>
#include <chrono>

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

namespace {

using Clock = std::chrono::steady_clock;

Reply busy()
{
    Reply reply = Reply::error(503, "busy, try again");
    reply.headers.emplace_back("Retry-After", "1");
    return reply;
}

} // namespace

HttpSession::HttpSession(net::ip::tcp::socket socket, std::string address, Server& server)
    : m_socket(std::move(socket))
    , m_timer(m_socket.get_executor())
    , m_server(server)
    , m_address(std::move(address))
{
    // A reply is first written without waiting (write()): a full socket says so instead of blocking.
    beast::error_code ignored;
    m_socket.non_blocking(true, ignored);
}

HttpSession::~HttpSession()
{
    // A connection cut while its request was being answered (a stop past its drain time) leaves it.
    if (m_inFlight)
        m_server.options().metrics->abandoned();
    releaseBody();
    m_server.detach(this);
}

void HttpSession::start()
{
    net::dispatch(m_socket.get_executor(), [self = shared_from_this()] { self->read(); });
}

void HttpSession::stop()
{
    net::post(m_socket.get_executor(), [self = shared_from_this()] {
        self->m_closeAfterReply = true;
        // The read waiting for a request is called off, so an idle connection closes at once; a request
        // still arriving is cut as well (its client sends it again to another instance). A request that
        // has come whole, its completion already on its way, is still answered: the socket stays open
        // for its reply.
        if (!self->m_busy) {
            beast::error_code ignored;
            self->m_socket.cancel(ignored);
        }
    });
}

void HttpSession::releaseBody()
{
    if (m_reservedBody)
        m_server.releaseBody(m_reservedBody);
    // Zeroed so that a second call, from read or the destructor, returns nothing twice.
    m_reservedBody = 0;
}

void HttpSession::read()
{
    // The last request's body goes before its bytes leave the budget.
    m_parser.reset();
    releaseBody();
    m_parser.emplace();
    m_parser->header_limit(static_cast<std::uint32_t>(m_server.options().headerLimit));
    // The route's limit judges the body once the target is known (onHeader); Beast's default of 1 MiB
    // would refuse a larger Content-Length while the header is read.
    m_parser->body_limit(boost::none);
    expiresAfter(m_firstRequest ? m_server.options().headerTimeout : m_server.options().idleTimeout);
    m_firstRequest = false;
    m_requestId.clear();
    m_route = m_server.router().routes().size();
    http::async_read_header(
        m_socket, m_buffer, *m_parser,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHeader(self->judged(ec)); });
}

void HttpSession::expiresAfter(Clock::duration wait)
{
    expiresAt(Clock::now() + wait);
}

void HttpSession::expiresAt(Clock::time_point deadline)
{
    m_deadline = deadline;
    // A later deadline is judged when the timer wakes at the earlier one.
    if (!m_timerArmed || deadline < m_timerAt)
        armTimer(deadline);
}

void HttpSession::armTimer(Clock::time_point at)
{
    m_timerArmed = true;
    m_timerAt = at;
    // Setting the time calls off the wait before, whose handler then sees operation_aborted. The timer
    // never keeps the connection alive: it goes with the last of its operations.
    m_timer.expires_at(at);
    m_timer.async_wait([weak = weak_from_this()](beast::error_code ec) {
        if (auto self = weak.lock())
            self->onTimer(ec);
    });
}

void HttpSession::onTimer(beast::error_code ec)
{
    if (ec)
        return;
    m_timerArmed = false;
    if (m_deadline == Clock::time_point::max())
        return; // no wait in progress: the next one arms the timer again
    if (Clock::now() < m_deadline) {
        armTimer(m_deadline);
        return;
    }
    // The wait in progress ends with a timeout.
    m_timedOut = true;
    beast::error_code ignored;
    m_socket.close(ignored);
}

beast::error_code HttpSession::judged(beast::error_code ec) const
{
    return m_timedOut ? beast::error_code(beast::error::timeout) : ec;
}

void HttpSession::onHeader(beast::error_code ec)
{
    if (ec) {
        onRead(ec);
        return;
    }
    // The route's limit judges the body from its headers: nothing of a refused one is read.
    const std::string target(m_parser->get().target());
    const std::string path = target.substr(0, target.find('?'));
    m_requestId = RequestId::make(m_parser->get()["X-Request-Id"]);
    m_route = m_server.router().routeOf(path);
    const std::size_t limit = m_server.router().bodyLimit(path);
    const bool chunked = m_parser->chunked();
    const std::uint64_t announced = m_parser->content_length().value_or(0);
    if (announced > limit || (chunked && limit == 0)) {
        refuse(Reply::error(413, "request body too large"));
        return;
    }
    if (m_parser->is_done()) {
        onRead({});
        return;
    }
    if (m_closeAfterReply) {
        close();
        return;
    }
    // Who sends the body is judged before it is read, where the route can tell from the headers.
    Request head;
    if (!buildHead(head)) {
        refuse(Reply::error(400, "malformed parameters"));
        return;
    }
    if (auto refusal = m_server.router().admit(head)) {
        refuse(std::move(*refusal));
        return;
    }
    // The budget holds the bytes that have come, not the ones announced; a length that cannot fit now
    // is sent back at once.
    if (!m_server.bodyFits(static_cast<std::size_t>(announced))) {
        refuse(busy());
        return;
    }
    m_parser->body_limit(limit);
    m_bodyStarted = std::chrono::steady_clock::now();
    readBody();
}

void HttpSession::readBody()
{
    const auto& options = m_server.options();
    const std::size_t arrived = m_parser->get().body().size();
    const auto byRate = m_bodyStarted + options.bodyGrace +
                        std::chrono::seconds(arrived / std::max<std::size_t>(options.minBodyRate, 1));
    expiresAt(std::min(byRate, Clock::now() + options.idleTimeout));
    http::async_read_some(m_socket, m_buffer, *m_parser,
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              self->onBodyPart(self->judged(ec));
                          });
}

void HttpSession::onBodyPart(beast::error_code ec)
{
    if (ec) {
        if (ec == beast::error::timeout)
            // The connection is gone; the operator still sees the request that was too slow.
            logRefusal(408, 0);
        onRead(ec);
        return;
    }
    if (!holdBody()) {
        refuse(busy());
        return;
    }
    if (m_parser->is_done())
        onRead({});
    else if (m_closeAfterReply)
        close();
    else
        readBody();
}

bool HttpSession::holdBody()
{
    const std::size_t arrived = m_parser->get().body().size();
    if (arrived <= m_reservedBody)
        return true;
    if (!m_server.reserveBody(arrived - m_reservedBody))
        return false;
    m_reservedBody = arrived;
    return true;
}

void HttpSession::onRead(beast::error_code ec)
{
    if (ec == http::error::end_of_stream || ec == net::error::operation_aborted) {
        close();
        return;
    }
    if (ec) {
        // A request the parser refuses gets a plain 400 (413 past the body limit) before the connection goes.
        if (ec != beast::error::timeout && ec != net::error::connection_reset && m_parser->got_some()) {
            refuse(Reply::error(ec == http::error::body_limit ? 413 : 400, ec == http::error::body_limit
                                                                               ? "request body too large"
                                                                               : "malformed request"));
            return;
        }
        close();
        return;
    }
    m_busy = true;
    // No deadline while the request is answered; the reply's write has its own.
    m_deadline = Clock::time_point::max();
    if (auto* metrics = m_server.options().metrics) {
        metrics->started();
        m_inFlight = true;
    }
    respond();
}

void HttpSession::refuse(Reply reply)
{
    m_busy = true;
    if (m_requestId.empty())
        m_requestId = RequestId::make({});
    m_head.start(11, reply.status);
    m_head.set("Server", "velmora-service");
    m_head.set("Content-Type", reply.contentType);
    for (const auto& [name, value] : reply.headers)
        m_head.set(name, value);
    m_head.set("X-Request-Id", m_requestId);
    m_head.keepAlive(false);
    m_head.contentLength(reply.body.size());
    m_head.finish();
    m_body = std::move(reply.body);
    logRefusal(reply.status, m_body.size());
    expiresAfter(m_server.options().idleTimeout);
    write([self = shared_from_this()](beast::error_code e) {
        self->m_busy = false;
        if (e)
            self->close();
        else
            self->lingeringClose();
    });
}

template <typename Done> void HttpSession::write(Done done)
{
    // The head and the body leave in one system call, the body from the reply's own string. A reply
    // that fits in the socket's buffer, as nearly all do, is written here and now: no trip through the
    // event loop, which would hand its completion to another thread. The rest, if any, goes when the
    // socket takes it.
    const std::array<net::const_buffer, 2> parts{net::buffer(m_head.text()), net::buffer(m_body)};
    beast::error_code ec;
    const std::size_t sent = m_socket.write_some(parts, ec);
    if (ec && ec != net::error::would_block && ec != net::error::try_again) {
        done(ec);
        return;
    }
    if (sent == m_head.text().size() + m_body.size()) {
        done(beast::error_code());
        return;
    }
    beast::buffers_suffix<std::array<net::const_buffer, 2>> rest(parts);
    rest.consume(sent);
    net::async_write(m_socket, rest,
                     [self = shared_from_this(), done = std::move(done)](
                         beast::error_code e, std::size_t) mutable { done(self->judged(e)); });
}

void HttpSession::logRequest(int status, std::size_t bytes, long long micros)
{
    const auto& message = m_parser->get();
    m_server.log().write(m_address, message.method_string(), message.target(), status, bytes, micros,
                         m_requestId);
}

void HttpSession::logRefusal(int status, std::size_t bytes)
{
    // A request whose headers never came whole has no line to log; it is counted all the same.
    if (m_parser && m_parser->is_header_done())
        logRequest(status, bytes, 0);
    if (auto* metrics = m_server.options().metrics)
        metrics->refused(m_route, status);
}

bool HttpSession::buildHead(Request& request)
{
    const auto& message = m_parser->get();
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    const std::size_t question = request.target.find('?');
    request.path = request.target.substr(0, question);
    request.host = std::string(message[http::field::host]);
    request.ifNoneMatch = std::string(message[http::field::if_none_match]);
    request.peer = m_address;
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
    return true;
}

bool HttpSession::buildRequest(Request& request)
{
    if (!buildHead(request))
        return false;
    auto& message = m_parser->get();
    // Moved, not copied: a picture body is held once.
    request.body = std::move(message.body());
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
    Reply reply;
    {
        auto request = std::make_shared<Request>();
        if (message.method() != http::verb::get && message.method() != http::verb::post &&
            message.method() != http::verb::head) {
            reply = Reply::error(405, "method not allowed");
        } else if (!buildRequest(*request)) {
            reply = Reply::error(400, "malformed parameters");
        } else if (HandlerPool* pool = m_server.router().poolFor(*request)) {
            // Run there, answered here; the work guard keeps this thread's loop for the answer.
            auto job = [self = shared_from_this(), request, started,
                        work = net::make_work_guard(m_socket.get_executor())]() mutable {
                Reply done = self->m_server.router().dispatch(*request);
                request.reset();
                net::post(work.get_executor(), [self, started, done = std::move(done)]() mutable {
                    self->answer(std::move(done), started);
                });
            };
            if (pool->post(std::move(job)))
                return;
            reply = Reply::error(503, "busy, try again");
            reply.headers.emplace_back("Retry-After", "1");
        } else {
            reply = m_server.router().dispatch(*request);
        }
    }
    answer(std::move(reply), started);
}

void HttpSession::answer(Reply reply, std::chrono::steady_clock::time_point started)
{
    // The body has been handled and freed with the request.
    releaseBody();
    if (reply.deferred) {
        // The connection stays busy until the answer's last step has run here.
        const auto start = std::move(reply.deferred);
        start([self = shared_from_this(), started](Reply::Step step) {
            net::post(self->m_socket.get_executor(), [self, started, step = std::move(step)] {
                self->send(self->m_server.router().resume(step), started);
            });
        });
        return;
    }
    send(std::move(reply), started);
}

void HttpSession::send(Reply reply, std::chrono::steady_clock::time_point started)
{
    const auto& message = m_parser->get();
    const bool keepAlive = message.keep_alive() && !m_closeAfterReply && !m_server.stopping();

    m_head.start(message.version(), reply.status);
    m_head.set("Server", "velmora-service");
    m_head.set("Content-Type", reply.contentType);
    for (const auto& [name, value] : reply.headers)
        m_head.set(name, value);
    m_head.set("X-Request-Id", m_requestId);
    const std::size_t bytes = reply.body.size();
    m_head.contentLength(bytes);
    m_head.keepAlive(keepAlive);
    m_head.finish();
    // A HEAD reply names the body's length and sends none.
    m_body = message.method() == http::verb::head ? std::string() : std::move(reply.body);

    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    logRequest(reply.status, bytes, micros.count());
    if (auto* metrics = m_server.options().metrics) {
        metrics->finished(m_route, reply.status, micros);
        m_inFlight = false;
    }

    expiresAfter(m_server.options().idleTimeout);
    write([self = shared_from_this(), keepAlive](beast::error_code ec) { self->onWrite(ec, keepAlive); });
}

void HttpSession::onWrite(beast::error_code ec, bool keepAlive)
{
    m_busy = false;
    // The reply has gone: its body's memory goes back now, not with the next reply.
    m_body = std::string();
    if (ec || (!keepAlive && !m_parser->get().keep_alive()))
        close();
    else if (!keepAlive || m_closeAfterReply)
        // The client meant to keep the connection and may already be sending its next request: closing
        // on it unread would reset the connection and could lose the reply just written.
        lingeringClose();
    else
        read();
}

void HttpSession::close()
{
    beast::error_code ignored;
    m_socket.shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    m_socket.close(ignored);
    m_timer.cancel();
}

void HttpSession::lingeringClose()
{
    beast::error_code ignored;
    m_socket.shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    expiresAfter(std::chrono::seconds(2));
    drain();
}

void HttpSession::drain()
{
    m_buffer.clear();
    m_socket.async_read_some(m_buffer.prepare(16 * 1024),
                             [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                 if (self->judged(ec) || self->m_server.stopping())
                                     self->close();
                                 else
                                     self->drain();
                             });
}
