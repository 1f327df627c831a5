#pragma once

#include "http/AccessLog.h"
#include "http/Listener.h"
#include "http/Router.h"
#include "http/ServerOptions.h"

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class HttpSession;

// HTTP/1.1 with keep-alive on a pool of threads that all run one io_context. A connection is a strand on
// it, not a thread's for life: its next step runs on whichever thread is free, so a thread that the
// system takes off its core (a busy machine) holds up only the one request it is running, never the
// connections it happened to accept. Each thread has its own store connection, so nothing is shared
// between requests but the store's file and the body budget. The server caps the connections of one
// address and pauses accepting while out of descriptors. stop() refuses new connections, closes idle and
// half-sent ones, lets the requests that have come be answered and their replies be written, and the threads
// end.
class Server {
public:
    Server(const Router& router, AccessLog& log, ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds and listens; port 0 picks a free one. False with `error` set when that fails.
    bool listen(const std::string& host, std::uint16_t port, std::string& error);
    std::uint16_t port() const { return m_port; }
    std::string host() const { return m_host; }

    void start();
    void stop();
    void join();

    // Used by the sessions.
    const Router& router() const { return m_router; }
    AccessLog& log() { return m_log; }
    const ServerOptions& options() const { return m_options; }
    bool stopping() const { return m_stopping.load(); }
    // False when `attach` refuses: the address holds its share of connections already.
    bool attach(const std::shared_ptr<HttpSession>& session);
    void detach(HttpSession* session);
    // Whether `bytes` fit in what the budget has free now.
    bool bodyFits(std::size_t bytes) const;
    // Takes `bytes` of the body budget; false, and nothing taken, when they do not fit.
    bool reserveBody(std::size_t bytes);
    void releaseBody(std::size_t bytes);
    // For the metrics: open connections, and body bytes held in the budget.
    std::size_t connections();
    std::size_t bodyInUse() const { return m_bodyBytes.load(std::memory_order_relaxed); }

private:
    void onAccept(boost::asio::ip::tcp::socket socket);
    void cancelDrainTimerIfIdle();
    static unsigned threadsFor(unsigned asked);

    const Router& m_router;
    AccessLog& m_log;
    ServerOptions m_options;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_destroying{false};
    std::uint16_t m_port = 0;
    std::string m_host;
    // Declared before the io_context: handlers it destroys last still detach their sessions.
    std::mutex m_sessionsMutex;
    std::unordered_map<HttpSession*, std::weak_ptr<HttpSession>> m_sessions;
    std::unordered_map<std::string, std::size_t> m_perAddress;
    std::atomic<std::size_t> m_bodyBytes{0};

    using WorkGuard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;
    boost::asio::io_context m_context;
    std::optional<WorkGuard> m_work;
    std::vector<std::unique_ptr<Listener>> m_listeners; // one per thread
    // The drain timer and the work guard are touched only here.
    boost::asio::strand<boost::asio::io_context::executor_type> m_control;
    boost::asio::steady_timer m_drainTimer;
    std::vector<std::thread> m_threads;
};
