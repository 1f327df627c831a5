#pragma once

#include "push/PushTransport.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>

struct mosquitto;

// Desktop devices through an MQTT broker: each delivery is published with QoS 1 to the device's own
// topic, and counts as sent once the broker has acknowledged it. The device holds a persistent session
// on that topic, so the broker keeps what arrives while the device is offline.
class MqttTransport : public PushTransport {
public:
    struct Options {
        std::string host;
        std::uint16_t port = 1883;
        std::string user;
        std::string password;
        std::string clientId = "velmora-service"; // one per instance: see defaultClientId
        std::chrono::seconds lossReportPause{60}; // between two lines about lost connections
        std::chrono::milliseconds ackTimeout{10000};
    };

    static constexpr const char* kTopicPrefix = "velmora/device/";
    // The device's topic; empty for a token that cannot name one (wildcards, separators).
    static std::string topicOf(const std::string& token);
    // An id no other instance has: the host's name and the address this instance serves on, in the
    // letters a broker takes in any id ("velmora-service-web1-127.0.0.1-8081").
    static std::string defaultClientId(const std::string& hostName, const std::string& listenHost,
                                       std::uint16_t listenPort);

    explicit MqttTransport(Options options);
    ~MqttTransport() override;
    MqttTransport(const MqttTransport&) = delete;
    MqttTransport& operator=(const MqttTransport&) = delete;

    std::string platform() const override { return "desktop"; }
    std::string name() const override { return "mqtt"; }
    bool available() override;
    std::vector<PushAnswer> send(const std::vector<PushDelivery>& batch) override;

private:
    // Makes the library's client and its network thread, which connects (again, after a pause).
    void start();
    // Ends them; what the client still held is dropped.
    void stop();
    static void onConnect(mosquitto*, void* self, int rc);
    static void onDisconnect(mosquitto*, void* self, int rc);
    static void onPublish(mosquitto*, void* self, int mid);

    Options m_options;
    mosquitto* m_client = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_connected = false;
    std::string m_lastRefusal;
    // Lost connections are told at most once a pause, with how many more there were.
    std::chrono::steady_clock::time_point m_lastLossReport{};
    unsigned m_unreportedLosses = 0;
    // Message ids of the batch under way, each with its place in the batch.
    std::map<int, std::size_t> m_waiting;
    std::set<int> m_early; // acknowledged before `send` had noted the id
    std::vector<PushAnswer>* m_answers = nullptr;
};
