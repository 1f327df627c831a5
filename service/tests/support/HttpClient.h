#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// A blocking HTTP/1.1 client over one keep-alive connection, for tests against a real port.
class HttpClient {
public:
    struct Response {
        int status = 0;
        std::string body;
        std::map<std::string, std::string> headers;
        bool keepAlive = false;
    };

    explicit HttpClient(std::uint16_t port);
    ~HttpClient();

    // The target is sent exactly as given, already encoded.
    Response get(const std::string& target);
    Response post(const std::string& target, const std::string& formBody);
    Response send(const std::string& rawRequest); // for malformed requests

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
