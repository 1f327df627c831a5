#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A local server speaking APNs's HTTP/2 API (libnghttp2, cleartext HTTP/2 with prior knowledge: the
// frames and headers of APNs without its TLS). It checks the provider token's ES256 signature against
// the team key's public half, and answers by the device token: "dead…" 410 Unregistered, "beef…" 429
// TooManyRequests once and then success, any other success.
class ApnsStandIn {
public:
    struct Seen {
        std::map<std::string, std::string> headers; // pseudo-headers too (":method", ":path")
        std::string body;
        int status = 0;
    };

    explicit ApnsStandIn(std::string publicKeyPem);
    ~ApnsStandIn();

    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::vector<Seen> seen();

    // For the session callbacks.
    struct Stream {
        Seen seen;
        std::string reply;
        std::size_t sent = 0;
    };
    void answer(Stream& stream);

private:
    void serve(int fd);

    std::string m_publicKey;
    std::uint16_t m_port = 0;
    int m_listener = -1;
    std::mutex m_mutex;
    std::vector<Seen> m_seen;
    std::map<std::string, int> m_throttled;
    std::thread m_thread;
    std::vector<int> m_connections;
    std::vector<std::thread> m_connectionThreads;
};
