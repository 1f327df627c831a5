#include "push/MqttTransport.h"

#include "log/ErrorLog.h"

#include <algorithm>
#include <mosquitto.h>

namespace {

// The library's global state, set up once for the process.
void initLibrary()
{
    static const int once = mosquitto_lib_init();
    (void)once;
}

} // namespace

// The token becomes one level of the topic, so "/", "+" and "#" must not get through: "ab-1" gives
// the prefix followed by "ab-1", while "a/b" and "a+" give "".
std::string MqttTransport::topicOf(const std::string& token)
{
    if (token.empty() || token.size() > 200)
        return {};
    for (const char c : token) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == ':';
        if (!plain)
            return {};
    }
    return kTopicPrefix + token;
}

std::string MqttTransport::defaultClientId(const std::string& hostName, const std::string& listenHost,
                                           std::uint16_t listenPort)
{
    std::string id = "velmora-service-" + hostName + "-" + listenHost + "-" + std::to_string(listenPort);
    for (char& c : id) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_';
        if (!plain)
            c = '-';
    }
    return id;
}

MqttTransport::MqttTransport(Options options)
    : m_options(std::move(options))
{
    initLibrary();
    start();
}

MqttTransport::~MqttTransport()
{
    stop();
}

void MqttTransport::start()
{
    // A clean session: what the service has not seen acknowledged it queues again itself.
    m_client = mosquitto_new(m_options.clientId.c_str(), true, this);
    if (!m_client)
        return;
    mosquitto_username_pw_set(m_client, m_options.user.c_str(), m_options.password.c_str());
    mosquitto_connect_callback_set(m_client, &MqttTransport::onConnect);
    mosquitto_disconnect_callback_set(m_client, &MqttTransport::onDisconnect);
    mosquitto_publish_callback_set(m_client, &MqttTransport::onPublish);
    // No cap on messages awaiting their acknowledgement: a batch goes out in one stream.
    mosquitto_max_inflight_messages_set(m_client, 0);
    // A step's last publish goes out at once instead of waiting for the broker's delayed acknowledgement
    // of the one before (Nagle): 40 ms a step otherwise.
    mosquitto_int_option(m_client, MOSQ_OPT_TCP_NODELAY, 1);
    mosquitto_reconnect_delay_set(m_client, 1, 30, true);
    // A broker that is down now is tried again by the network thread, with a growing pause. The thread
    // runs first: started after a connection attempt that was refused, it would never try again.
    mosquitto_loop_start(m_client);
    mosquitto_connect_async(m_client, m_options.host.c_str(), m_options.port, 30);
}

void MqttTransport::stop()
{
    if (!m_client)
        return;
    mosquitto_disconnect(m_client);
    mosquitto_loop_stop(m_client, true);
    mosquitto_destroy(m_client);
    m_client = nullptr;
    std::lock_guard lock(m_mutex);
    m_connected = false;
}

bool MqttTransport::available()
{
    std::lock_guard lock(m_mutex);
    return m_connected;
}

std::vector<PushAnswer> MqttTransport::send(const std::vector<PushDelivery>& batch)
{
    const PushAnswer unacknowledged{PushAnswer::Kind::Retry, 0, "no acknowledgement from the broker"};
    std::vector<PushAnswer> answers(batch.size(), unacknowledged);
    {
        std::lock_guard lock(m_mutex);
        m_waiting.clear();
        m_early.clear();
        m_answers = &answers;
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const std::string topic = topicOf(batch[i].token);
        if (topic.empty()) {
            answers[i] = {PushAnswer::Kind::Rejected, 0, "the token cannot name a topic"};
            continue;
        }
        int mid = 0;
        const int rc =
            mosquitto_publish(m_client, &mid, topic.c_str(), static_cast<int>(batch[i].payload.size()),
                              batch[i].payload.data(), 1, false);
        std::lock_guard lock(m_mutex);
        if (rc != MOSQ_ERR_SUCCESS)
            answers[i] = {PushAnswer::Kind::Retry, 0, std::string("publish: ") + mosquitto_strerror(rc)};
        else if (m_early.erase(mid)) // acknowledged already, on the network thread
            answers[i] = {PushAnswer::Kind::Sent, 0, {}};
        else
            m_waiting.emplace(mid, i);
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, m_options.ackTimeout, [&] { return m_waiting.empty() || !m_connected; });
    m_waiting.clear();
    m_answers = nullptr;
    lock.unlock();
    // The library keeps every publish it did not see acknowledged (also one it could not hand over) and
    // publishes it again once it is connected, while the worker sends that delivery again itself: the
    // device would get it twice. A fresh client holds nothing.
    const bool heldByTheLibrary = std::any_of(answers.begin(), answers.end(), [](const PushAnswer& a) {
        return a.kind == PushAnswer::Kind::Retry;
    });
    if (heldByTheLibrary) {
        stop();
        start();
    }
    return answers;
}

void MqttTransport::onConnect(mosquitto*, void* self, int rc)
{
    auto* t = static_cast<MqttTransport*>(self);
    {
        std::lock_guard lock(t->m_mutex);
        t->m_connected = rc == 0;
        if (rc != 0 && t->m_lastRefusal != mosquitto_connack_string(rc)) {
            // Once per kind of refusal (a wrong password is not worth a line a second).
            t->m_lastRefusal = mosquitto_connack_string(rc);
            ErrorLog::write("push broker refused the connection: " + t->m_lastRefusal);
        }
        t->m_changed.notify_all();
    }
    if (rc == 0)
        t->becameAvailable();
}

void MqttTransport::onDisconnect(mosquitto*, void* self, int rc)
{
    auto* t = static_cast<MqttTransport*>(self);
    std::lock_guard lock(t->m_mutex);
    t->m_connected = false;
    t->m_changed.notify_all();
    // 0 is our own disconnect at the end. A broker that keeps ending the connection (another client with
    // our id, a restart loop) gets one line a pause, not one a second.
    if (rc == 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (t->m_lastLossReport != std::chrono::steady_clock::time_point{} &&
        now - t->m_lastLossReport < t->m_options.lossReportPause) {
        ++t->m_unreportedLosses;
        return;
    }
    std::string line =
        "push broker connection of client " + t->m_options.clientId + " lost: " + mosquitto_strerror(rc);
    if (t->m_unreportedLosses)
        line += " (and " + std::to_string(t->m_unreportedLosses) + " more times since the last line)";
    ErrorLog::warning(line + "; connecting again");
    t->m_lastLossReport = now;
    t->m_unreportedLosses = 0;
}

void MqttTransport::onPublish(mosquitto*, void* self, int mid)
{
    auto* t = static_cast<MqttTransport*>(self);
    std::lock_guard lock(t->m_mutex);
    if (const auto it = t->m_waiting.find(mid); it != t->m_waiting.end()) {
        (*t->m_answers)[it->second] = {PushAnswer::Kind::Sent, 0, {}};
        t->m_waiting.erase(it);
        if (t->m_waiting.empty())
            t->m_changed.notify_all();
    } else {
        t->m_early.insert(mid);
    }
}
