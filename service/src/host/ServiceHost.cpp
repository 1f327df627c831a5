#include "host/ServiceHost.h"

#include "geo/Gazetteer.h"
#include "http/PublicUrl.h"

#include <condition_variable>
#include <csignal>
#include <malloc.h>
#include <mutex>
#include <pthread.h>

ServiceHost::ServiceHost(Settings settings)
    : m_settings(std::move(settings))
    , m_outbox(m_settings.outboxDir())
    , m_context{m_store, m_settings, m_limiter, Gazetteer::builtIn(), m_outbox}
{
}

bool ServiceHost::open(std::string& error)
{
    if (m_settings.db.empty()) {
        error = "no database given (--db FILE)";
        return false;
    }
    if (m_settings.publicUrl.empty() && !PublicUrl::isLoopback(m_settings.listenHost)) {
        error = "serving on " + m_settings.listenHost +
                " needs --public-url: links in mails are built from it, never from a request's Host";
        return false;
    }
    const unsigned threads = m_settings.workerThreads();
    // Every worker thread has its connection, and the main thread one more.
    m_store.setPageCacheKiB(std::size_t{m_settings.pageCacheMiB} * 1024 / (threads + 1));
    m_store.setMemoryMapBytes(std::uint64_t{m_settings.mmapMiB} << 20);
    if (!m_store.open(m_settings.db, error))
        return false;
    m_store.setSearchCacheLimit(std::size_t(m_settings.searchCacheMiB) * 1024 * 1024);
    m_store.setTokenLimits(
        {std::int64_t(m_settings.tokenIdleDays) * 86400, std::int64_t(m_settings.tokenLifetimeDays) * 86400});
    if (!m_settings.accessLog.empty() && !m_accessLog.open(m_settings.accessLog)) {
        error = "cannot write the access log " + m_settings.accessLog;
        return false;
    }
    m_routes = std::make_unique<ServiceRoutes>(m_context);
    ServerOptions options;
    options.threads = threads;
    options.trustForwardedFor = m_settings.trustForwardedFor;
    options.bodyBudget = std::size_t(m_settings.bodyBudgetMiB) * 1024 * 1024;
    options.connectionsPerAddress = m_settings.connectionsPerAddress;
    m_server = std::make_unique<Server>(m_routes->router(), m_accessLog, options);
    if (!m_server->listen(m_settings.listenHost, m_settings.listenPort, error))
        return false;
    m_context.mailLinkBase = m_settings.publicUrl.empty() ? address() : m_settings.publicUrl;
    if (!m_settings.smtpUrl.empty()) {
        m_delivery = std::make_unique<MailDelivery>(
            m_outbox, SmtpSender({m_settings.smtpUrl, m_settings.smtpUser, m_settings.smtpPassword}),
            m_settings.smtpFirstRetry);
        m_outbox.setOnQueued([delivery = m_delivery.get()] { delivery->wake(); });
    }
    return true;
}

std::string ServiceHost::address() const
{
    const bool v6 = m_settings.listenHost.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + m_settings.listenHost + "]" : m_settings.listenHost) + ":" +
           std::to_string(port());
}

ServiceHost::~ServiceHost()
{
    m_sweeper = {};
}

void ServiceHost::start()
{
    m_server->start();
    // Mail left from an earlier run goes first.
    if (m_delivery)
        m_delivery->start();
    m_sweeper = std::jthread([this](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait_for(lock, stop, std::chrono::seconds(1), [] { return false; });
            if (stop.stop_requested())
                return;
            // The freed pages go back to the system, so the resident size falls after a burst.
            if (m_routes->sweepCaches() + m_store.sweepCaches() > 0)
                malloc_trim(0);
        }
    });
}

void ServiceHost::stop()
{
    m_sweeper = {};
    m_server->stop();
    if (m_delivery)
        m_delivery->stop();
}

void ServiceHost::runUntilSignal()
{
    // Every thread started from here inherits the blocked signals, so SIGTERM and SIGINT reach only the
    // sigwait.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    start();
    int received = 0;
    sigwait(&signals, &received);
    stop();
    join();
}
