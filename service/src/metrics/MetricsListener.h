#pragma once

#include "http/AccessLog.h"
#include "http/Router.h"
#include "http/Server.h"

#include <cstdint>
#include <memory>
#include <string>

class Metrics;

// `/metrics` on an address of its own (--metrics-listen), apart from the public listener: what the
// service shows there is for its operators, and a scrape never waits behind the public load. One thread;
// its requests are neither logged nor counted.
class MetricsListener {
public:
    explicit MetricsListener(const Metrics& metrics);

    bool listen(const std::string& host, std::uint16_t port, std::string& error);
    std::uint16_t port() const { return m_server->port(); }
    void start() { m_server->start(); }
    void stop() { m_server->stop(); }
    void join() { m_server->join(); }

private:
    Router m_router;
    AccessLog m_noLog;
    std::unique_ptr<Server> m_server;
};
