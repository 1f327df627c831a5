#pragma once

#include "http/Reply.h"
#include "http/ResponseHead.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

class Server;
struct Request;

// One connection: reads a request's headers, judges its body by the route's limit and the server's
// budget before reading it, runs the handler, writes the reply, and reads the next one while the client
// keeps the connection alive. Its socket's executor is a strand of its own, so each step runs on
// whichever of the server's threads is free. Each wait has a deadline, kept as a time: one timer per
// connection wakes at the earliest deadline that may have passed and judges it then, so a request
// moves the deadline without arming a timer.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(boost::asio::ip::tcp::socket socket, std::string address, Server& server);
    ~HttpSession();

    void start();
    // From any thread: closes the connection now unless a request has come whole or its reply is being
    // written; then after that reply.
    void stop();
    const std::string& address() const { return m_address; }

private:
    using Body = boost::beast::http::string_body;

    void read();
    void onHeader(boost::beast::error_code ec);
    // The body in parts, each held in the budget as it comes, at the least rate.
    void readBody();
    void onBodyPart(boost::beast::error_code ec);
    bool holdBody();
    void onRead(boost::beast::error_code ec);
    void respond();
    // A handler's reply: frees the body, waits for a deferred answer's last step, then sends.
    void answer(Reply reply, std::chrono::steady_clock::time_point started);
    void send(Reply reply, std::chrono::steady_clock::time_point started);
    // A reply without running a handler; the connection closes after it.
    void refuse(Reply reply);
    void logRequest(int status, std::size_t bytes, long long micros);
    // A reply made without a handler: logged and counted.
    void logRefusal(int status, std::size_t bytes);
    // Writes the head and `m_body` in one send.
    template <typename Done> void write(Done done);
    void onWrite(boost::beast::error_code ec, bool keepAlive);
    // The wait now running ends by `deadline`; past it the socket is closed.
    void expiresAt(std::chrono::steady_clock::time_point deadline);
    void expiresAfter(std::chrono::steady_clock::duration wait);
    void armTimer(std::chrono::steady_clock::time_point at);
    void onTimer(boost::beast::error_code ec);
    // What an operation's outcome means: cut by the deadline reads as a timeout.
    boost::beast::error_code judged(boost::beast::error_code ec) const;
    void close();
    // Closes after letting the client's unread bytes drain for a moment, so it sees the reply.
    void lingeringClose();
    void drain();
    void releaseBody();
    // The request from its headers; false when its target is malformed.
    bool buildHead(Request& request);
    bool buildRequest(Request& request);

    boost::asio::ip::tcp::socket m_socket;
    boost::asio::steady_timer m_timer;
    std::chrono::steady_clock::time_point m_deadline;
    std::chrono::steady_clock::time_point m_timerAt; // when the timer wakes, if armed
    bool m_timerArmed = false;
    bool m_timedOut = false;
    Server& m_server;
    boost::beast::flat_buffer m_buffer;
    std::optional<boost::beast::http::request_parser<Body>> m_parser;
    ResponseHead m_head;
    std::string m_body;      // of the reply being written
    std::string m_address;   // the connecting address
    std::string m_requestId; // of the request being read or answered
    std::size_t m_route = 0; // its route's id (Router::routeOf), for the metrics
    bool m_inFlight = false; // counted in the metrics' requests in flight
    std::size_t m_reservedBody = 0;
    std::chrono::steady_clock::time_point m_bodyStarted;
    bool m_firstRequest = true;
    bool m_busy = false;
    bool m_closeAfterReply = false;
};
