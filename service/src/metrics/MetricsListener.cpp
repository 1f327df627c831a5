/*
 * Ties a router with a single route to a private server; each request takes a fresh scrape.
 */
#include "metrics/MetricsListener.h"

#include "metrics/Metrics.h"

MetricsListener::MetricsListener(const Metrics& metrics)
{
    // The metrics are captured by reference, so they must outlive this listener.
    m_router.exact("/metrics", [&metrics](Request&) {
        Reply reply = Reply::text(metrics.scrape());
        reply.contentType = "text/plain; version=0.0.4; charset=utf-8";
        return reply;
    });
    ServerOptions options;
    options.threads = 1;
    m_server = std::make_unique<Server>(m_router, m_noLog, options);
}

bool MetricsListener::listen(const std::string& host, std::uint16_t port, std::string& error)
{
    return m_server->listen(host, port, error);
}
