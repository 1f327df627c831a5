#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct mosquitto;

// A desktop device at the broker as the app's push side will be: its token as user and client id, a
// persistent session, QoS 1 on its own topic. Collects what arrives.
class MqttDevice {
public:
    MqttDevice(std::string token, std::string password, std::uint16_t port);
    ~MqttDevice();
    MqttDevice(const MqttDevice&) = delete;
    MqttDevice& operator=(const MqttDevice&) = delete;

    // Connects (resuming its session) and, when `topic` is not empty, subscribes to it; false when the
    // broker refuses either.
    bool connect(const std::string& topic);
    bool connectToOwnTopic() { return connect("velmora/device/" + m_token); }
    void disconnect();

    // Waits until `count` messages have arrived or `limit` has passed; what has arrived so far.
    std::vector<std::string> waitFor(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(30));
    std::vector<std::string> received();

private:
    std::string m_token;
    std::string m_password;
    std::uint16_t m_port;
    mosquitto* m_client = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_messages;
    int m_connack = -1;
    int m_grantedQos = -1;
    bool m_running = false;
};
