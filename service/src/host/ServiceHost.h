#pragma once

#include "api/ServiceContext.h"
#include "api/ServiceRoutes.h"
#include "auth/HashingPool.h"
#include "auth/LoginLimiter.h"
#include "config/Settings.h"
#include "http/AccessLog.h"
#include "http/HandlerPool.h"
#include "http/Server.h"
#include "mail/MailDelivery.h"
#include "mail/Outbox.h"
#include "metrics/Metrics.h"
#include "metrics/MetricsListener.h"
#include "push/DeliveryWorker.h"
#include "store/Store.h"

#include <memory>
#include <string>
#include <thread>

// The whole service put together: store, endpoints and HTTP server. `serve` and the tests run it.
class ServiceHost {
public:
    explicit ServiceHost(Settings settings);
    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

    // Opens the database and binds the port; false with `error` set when either fails.
    bool open(std::string& error);
    ~ServiceHost();
    // The HTTP threads, mail and push delivery, the cache sweeper.
    void start();
    void stop();
    void join();
    // For the serving process, before anything else: from now on its stop and reload signals wait for
    // runUntilSignal, so one sent as soon as the address is printed is neither lost nor fatal.
    static void holdSignals();
    // Starts, serves until SIGTERM or SIGINT, then stops and joins. SIGHUP meanwhile reopens the logs.
    void runUntilSignal();
    void reopenLogs();

    std::uint16_t port() const { return m_server->port(); }
    // The metrics listener's port; 0 without one.
    std::uint16_t metricsPort() const { return m_metricsListener ? m_metricsListener->port() : 0; }
    std::string address() const;
    Store& store() { return *m_store; }
    const Settings& settings() const { return m_settings; }

private:
    bool openPush(std::string& error);
    bool openMetrics(std::string& error);
    std::vector<PartState> deliveryStates();
    // Expired tokens, delivered pushes and pictures no company names, past their retention; mails a
    // crash left half-written.
    void sweepStore();

    Settings m_settings;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<LoginLimiter> m_limiter;
    Outbox m_outbox;
    AccessLog m_accessLog;
    std::unique_ptr<ServiceContext> m_context;
    std::unique_ptr<ServiceRoutes> m_routes;
    std::unique_ptr<Metrics> m_metrics; // with --metrics-listen; before the server, whose sessions count
    std::unique_ptr<Server> m_server;
    // After the server: it ends first, with the handlers it runs, while the server is still there.
    std::unique_ptr<HandlerPool> m_picturePool;
    // After the server: it ends first, while the connections it answers still have their threads.
    std::unique_ptr<HashingPool> m_hashing;
    // Frees what the caches hold past its time, also while no request comes.
    std::jthread m_sweeper;
    std::unique_ptr<MailDelivery> m_delivery; // only with an SMTP server
    std::unique_ptr<DeliveryWorker> m_push;
    // Last, so it ends first: a scrape reads every part above.
    std::unique_ptr<MetricsListener> m_metricsListener;
};
