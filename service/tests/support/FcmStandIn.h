#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A local server speaking FCM's HTTP v1 API and Google's OAuth token endpoint over HTTP/1.1, as libcurl
// reaches them: it hands out access tokens only for a JWT signed by the service account's key, and
// answers a send by the device token: "unregistered-…" 404 UNREGISTERED, "throttled-…" 429 with
// Retry-After once and then success, any other success.
class FcmStandIn {
public:
    struct Seen {
        std::string method;
        std::string target;
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;
        int status = 0;
    };

    // `publicKeyPem`: the service account's public key; `project`: the project id it serves.
    FcmStandIn(std::string publicKeyPem, std::string project);
    ~FcmStandIn();

    std::uint16_t port() const { return m_port; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::vector<Seen> seen();

private:
    Seen answer(Seen request, std::map<std::string, std::string>& replyHeaders, std::string& replyBody);

    std::string m_publicKey;
    std::string m_project;
    std::uint16_t m_port = 0;
    std::mutex m_mutex;
    std::vector<Seen> m_seen;
    std::map<std::string, int> m_throttled;
    int m_issued = 0;
    std::thread m_thread;
};
