#include "host/ServiceHost.h"

#include "geo/Gazetteer.h"
#include "host/ServiceGauges.h"
#include "http/PublicUrl.h"
#include "log/ErrorLog.h"
#include "pictures/UploadedPicture.h"
#include "push/ApnsTransport.h"
#include "push/FcmTransport.h"
#include "push/MqttTransport.h"
#include "store/StoreOpener.h"

#include <condition_variable>
#include <csignal>
#include <ctime>
#include <malloc.h>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace {

// What the serving process waits for: SIGTERM and SIGINT stop it, SIGHUP reopens its logs.
sigset_t serviceSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    return signals;
}

// Threads started in its scope leave the service's signals to the thread that waits for them.
class StopSignalsBlocked {
public:
    StopSignalsBlocked()
    {
        const sigset_t signals = serviceSignals();
        pthread_sigmask(SIG_BLOCK, &signals, &m_previous);
    }
    ~StopSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }

private:
    sigset_t m_previous;
};

// http://HOST:PORT, an IPv6 host in brackets.
std::string httpAddress(const std::string& host, std::uint16_t port)
{
    const bool v6 = host.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::string hostName()
{
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 ? name : "host";
}

} // namespace

ServiceHost::ServiceHost(Settings settings)
    : m_settings(std::move(settings))
    , m_outbox(m_settings.outboxDir())
{
}

bool ServiceHost::open(std::string& error)
{
    // Threads start here (the PostgreSQL store's listener, the push client's network thread): a stop
    // signal that reached one of them would end the process without a clean stop.
    const StopSignalsBlocked blocked;
    if (m_settings.publicUrl.empty() && !PublicUrl::isLoopback(m_settings.listenHost)) {
        error = "serving on " + m_settings.listenHost +
                " needs --public-url: links in mails are built from it, never from a request's Host";
        return false;
    }
    // First, so that what opening the store says goes there too.
    const LogFormat format = m_settings.logJson ? LogFormat::Json : LogFormat::Text;
    ErrorLog::setFormat(format);
    if (!m_settings.logFile.empty() && !ErrorLog::openFile(m_settings.logFile, error))
        return false;
    const unsigned cpus = m_settings.workerThreads();
    // A worker waits with its request for the database's answer: on PostgreSQL twice as many as there
    // are CPUs keep them busy while some wait for the rows an instance does not keep.
    const unsigned threads =
        m_settings.threads || !StoreOpener::isPostgres(m_settings.db) ? cpus : 2 * cpus;
    // Every worker and picture thread has its connection, and the main thread one more.
    m_store = StoreOpener::open(m_settings, threads + m_settings.pictureThreads + 1, error);
    if (!m_store)
        return false;
    m_limiter = StoreOpener::loginLimiter(*m_store, LoginLimiter::Limits{});
    m_hashing = std::make_unique<HashingPool>(HashingPool::threadsFor(cpus), 16 * threads);
    m_context = std::make_unique<ServiceContext>(
        ServiceContext{*m_store, m_settings, *m_limiter, Gazetteer::builtIn(), m_outbox, *m_hashing});
    if (!m_settings.accessLog.empty() && !m_accessLog.open(m_settings.accessLog, format)) {
        error = "cannot write the access log " + m_settings.accessLog;
        return false;
    }
    m_picturePool = std::make_unique<HandlerPool>(m_settings.pictureThreads, m_settings.pictureThreads);
    m_context->picturePool = m_picturePool.get();
    m_routes = std::make_unique<ServiceRoutes>(*m_context);
    ServerOptions options;
    options.threads = threads;
    options.trustForwardedFor = m_settings.trustForwardedFor;
    options.bodyBudget = std::size_t(m_settings.bodyBudgetMiB) * 1024 * 1024;
    options.bodyGrace = m_settings.bodyGrace;
    options.minBodyRate = m_settings.minBodyRate;
    options.connectionsPerAddress = m_settings.connectionsPerAddress;
    if (!m_settings.metricsHost.empty()) {
        m_metrics = std::make_unique<Metrics>(m_routes->router().routes());
        options.metrics = &m_metrics->requests();
    }
    m_server = std::make_unique<Server>(m_routes->router(), m_accessLog, options);
    if (!m_server->listen(m_settings.listenHost, m_settings.listenPort, error))
        return false;
    m_context->mailLinkBase = m_settings.publicUrl.empty() ? address() : m_settings.publicUrl;
    if (!m_settings.smtpUrl.empty()) {
        m_delivery = std::make_unique<MailDelivery>(
            m_outbox, SmtpSender({m_settings.smtpUrl, m_settings.smtpUser, m_settings.smtpPassword}),
            m_settings.smtpFirstRetry);
        m_outbox.setOnQueued([delivery = m_delivery.get()] { delivery->wake(); });
    }
    if (!openPush(error))
        return false;
    m_context->deliveryStates = [this] { return deliveryStates(); };
    return openMetrics(error);
}

bool ServiceHost::openMetrics(std::string& error)
{
    if (!m_metrics)
        return true;
    ServiceGauges::install(*m_metrics, {*m_server, *m_routes, *m_store, *m_push, m_outbox, *m_limiter});
    m_metricsListener = std::make_unique<MetricsListener>(*m_metrics);
    if (!m_metricsListener->listen(m_settings.metricsHost, m_settings.metricsPort, error)) {
        error = "metrics listener on " + m_settings.metricsHost + ": " + error;
        return false;
    }
    ErrorLog::info("metrics on " + httpAddress(m_settings.metricsHost, m_metricsListener->port()) +
                   "/metrics");
    return true;
}

std::vector<PartState> ServiceHost::deliveryStates()
{
    std::vector<PartState> parts;
    if (const auto broker = m_push->available("desktop"))
        parts.push_back({"broker", *broker ? "connected" : "unreachable", *broker});
    else
        parts.push_back({"broker", "none", true});
    if (!m_delivery)
        parts.push_back({"mail", "outbox", true}); // kept in the folder for someone else to send
    else if (m_delivery->failing() > 0)
        parts.push_back({"mail", "failing", false});
    else
        parts.push_back({"mail", "ok", true});
    return parts;
}

bool ServiceHost::openPush(std::string& error)
{
    std::vector<std::unique_ptr<PushTransport>> transports;
    if (!m_settings.pushBrokerHost.empty()) {
        const auto password = m_settings.pushBrokerPassword(error);
        if (!password)
            return false;
        MqttTransport::Options mqtt;
        mqtt.host = m_settings.pushBrokerHost;
        mqtt.port = m_settings.pushBrokerPort;
        mqtt.user = m_settings.pushBrokerUser;
        mqtt.password = *password;
        mqtt.clientId = m_settings.pushClientId.empty()
                            ? MqttTransport::defaultClientId(hostName(), m_settings.listenHost, port())
                            : m_settings.pushClientId;
        transports.push_back(std::make_unique<MqttTransport>(std::move(mqtt)));
    }
    if (!m_settings.fcmCredentialsFile.empty()) {
        auto fcm = std::make_unique<FcmTransport>(FcmTransport::Options{m_settings.fcmUrl, m_settings.fcmCredentialsFile});
        if (!fcm->load(error))
            return false;
        transports.push_back(std::move(fcm));
    }
    if (!m_settings.apnsKeyFile.empty()) {
        auto apns = std::make_unique<ApnsTransport>(ApnsTransport::Options{
            m_settings.apnsUrl, m_settings.apnsKeyFile, m_settings.apnsKeyId, m_settings.apnsTeamId, m_settings.apnsTopic});
        if (!apns->load(error))
            return false;
        transports.push_back(std::move(apns));
    }
    m_push = std::make_unique<DeliveryWorker>(*m_store, std::move(transports), DeliveryWorker::Options{});
    m_store->setPushQueued([worker = m_push.get()] { worker->wake(); });
    return true;
}

std::string ServiceHost::address() const
{
    return httpAddress(m_settings.listenHost, port());
}

ServiceHost::~ServiceHost()
{
    m_sweeper = {};
    // The store's listener thread outlives the worker it would wake.
    if (m_store)
        m_store->setPushQueued({});
}

void ServiceHost::start()
{
    m_server->start();
    if (m_metricsListener)
        m_metricsListener->start();
    // Mail left from an earlier run goes first.
    if (m_delivery)
        m_delivery->start();
    m_push->start();
    m_sweeper = std::jthread([this](std::stop_token stop) {
        auto nextStoreSweep = std::chrono::steady_clock::now();
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait_for(lock, stop, std::chrono::seconds(1), [] { return false; });
            if (stop.stop_requested())
                return;
            ErrorLog::flush();
            // The freed pages go back to the system, so the resident size falls after a burst.
            if (m_routes->sweepCaches() + m_store->sweepCaches() > 0)
                malloc_trim(0);
            if (m_settings.sweepEvery.count() > 0 && std::chrono::steady_clock::now() >= nextStoreSweep) {
                sweepStore();
                nextStoreSweep = std::chrono::steady_clock::now() + m_settings.sweepEvery;
            }
        }
    });
}

void ServiceHost::sweepStore()
{
    const Store::SweepRules rules{std::time(nullptr), std::int64_t(m_settings.retentionDays) * 86400,
                                  std::string(UploadedPicture::kPathPrefix),
                                  std::string(UploadedPicture::kPathSuffix)};
    if (const std::size_t left = m_outbox.removeLeftovers(std::chrono::hours(1)))
        ErrorLog::info("sweep: removed " + std::to_string(left) + " half-written mails from the outbox");
    const auto swept = m_store->sweepExpired(rules);
    if (!swept)
        ErrorLog::write("sweep: the store could not be swept; tried again later");
    else if (swept->tokens + swept->resetLinks + swept->deliveries + swept->pictures > 0)
        ErrorLog::info("sweep: removed " + std::to_string(swept->tokens) + " login tokens, " +
                       std::to_string(swept->resetLinks) + " reset links, " +
                       std::to_string(swept->deliveries) + " delivered pushes, " +
                       std::to_string(swept->pictures) + " pictures");
}

void ServiceHost::stop()
{
    m_sweeper = {};
    m_server->stop();
    if (m_metricsListener)
        m_metricsListener->stop();
    if (m_delivery)
        m_delivery->stop();
    m_push->stop();
}

void ServiceHost::join()
{
    m_server->join();
    if (m_metricsListener)
        m_metricsListener->join();
}

void ServiceHost::holdSignals()
{
    const sigset_t signals = serviceSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void ServiceHost::runUntilSignal()
{
    // Every thread started from here inherits the blocked signals, so they reach only the sigwait.
    holdSignals();
    const sigset_t signals = serviceSignals();
    start();
    int received = 0;
    while (sigwait(&signals, &received) == 0 && received == SIGHUP)
        reopenLogs();
    stop();
    join();
}

void ServiceHost::reopenLogs()
{
    // logrotate has moved the files: the next lines go to new ones under the same names. One that
    // cannot be opened keeps its old file, and says so there.
    std::string error;
    if (!ErrorLog::reopen(error))
        ErrorLog::write(error);
    if (!m_accessLog.reopen())
        ErrorLog::write("cannot reopen the access log " + m_settings.accessLog);
    ErrorLog::info("logs reopened");
}
