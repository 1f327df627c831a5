/*
 * Acts as one MQTT device through libmosquitto. connect() starts the library's network thread,
 * whose callbacks store the connection result, the granted QoS and the payloads under m_mutex and
 * signal m_changed, on which connect() and waitFor() wait. Messages add up across reconnects.
 */
#include "support/MqttDevice.h"

#include <mosquitto.h>

MqttDevice::MqttDevice(std::string token, std::string password, std::uint16_t port)
    : m_token(std::move(token))
    , m_password(std::move(password))
    , m_port(port)
{
    mosquitto_lib_init();
    // Not a clean session: the broker keeps the subscription and what arrives while it is away.
    m_client = mosquitto_new(m_token.c_str(), false, this);
    mosquitto_username_pw_set(m_client, m_token.c_str(), m_password.c_str());
    mosquitto_connect_callback_set(m_client, [](mosquitto*, void* self, int rc) {
        auto* d = static_cast<MqttDevice*>(self);
        std::lock_guard lock(d->m_mutex);
        d->m_connack = rc;
        d->m_changed.notify_all();
    });
    mosquitto_subscribe_callback_set(m_client, [](mosquitto*, void* self, int, int count, const int* granted) {
        auto* d = static_cast<MqttDevice*>(self);
        std::lock_guard lock(d->m_mutex);
        // 128 is MQTT's code for a refused subscription; an empty answer is treated the same, so
        // the wait in connect() ends.
        d->m_grantedQos = count > 0 ? granted[0] : 128;
        d->m_changed.notify_all();
    });
    mosquitto_message_callback_set(m_client, [](mosquitto*, void* self, const mosquitto_message* m) {
        auto* d = static_cast<MqttDevice*>(self);
        std::lock_guard lock(d->m_mutex);
        // Copied by length, because the library frees the message after the callback and a payload
        // may hold zero bytes.
        d->m_messages.emplace_back(static_cast<const char*>(m->payload), static_cast<std::size_t>(m->payloadlen));
        d->m_changed.notify_all();
    });
}

MqttDevice::~MqttDevice()
{
    disconnect();
    mosquitto_destroy(m_client);
}

bool MqttDevice::connect(const std::string& topic)
{
    {
        std::lock_guard lock(m_mutex);
        // -1 means no answer yet; without the reset, the last connection's result would pass for
        // this one's.
        m_connack = -1;
        m_grantedQos = -1;
    }
    if (mosquitto_connect(m_client, "127.0.0.1", m_port, 30) != MOSQ_ERR_SUCCESS)
        return false;
    mosquitto_loop_start(m_client);
    // Set before the wait, so that disconnect() also ends the thread after a failed connect().
    m_running = true;
    std::unique_lock lock(m_mutex);
    if (!m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_connack >= 0; }) || m_connack != 0)
        return false;
    // An empty topic relies on the subscription the broker kept in the session.
    if (topic.empty())
        return true;
    // Not held during the library call, since the callbacks take the same mutex.
    lock.unlock();
    if (mosquitto_subscribe(m_client, nullptr, topic.c_str(), 1) != MOSQ_ERR_SUCCESS)
        return false;
    lock.lock();
    return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_grantedQos >= 0; }) &&
           m_grantedQos == 1;
}

void MqttDevice::disconnect()
{
    if (!m_running)
        return;
    // Has to come first: without force, loop_stop waits for the thread, which ends once
    // disconnected.
    mosquitto_disconnect(m_client);
    mosquitto_loop_stop(m_client, false);
    m_running = false;
}

std::vector<std::string> MqttDevice::waitFor(std::size_t count, std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    // On a timeout the caller gets the messages there are, possibly fewer than count.
    m_changed.wait_for(lock, limit, [&] { return m_messages.size() >= count; });
    return m_messages;
}

std::vector<std::string> MqttDevice::received()
{
    std::lock_guard lock(m_mutex);
    return m_messages;
}
