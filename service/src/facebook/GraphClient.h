#pragma once

#include <chrono>
#include <optional>
#include <string>

// Asks Facebook's Graph host who an access token belongs to. A token counts only when the host confirms
// that it was issued to our application; then "/me" names the person.
class GraphClient {
public:
    struct Person {
        std::string id;
        std::string firstName;
        std::string lastName;
        std::string email; // empty when the person did not share it
    };

    // `host` is HOST[:PORT], or an origin with its scheme; HTTPS unless it is a loopback host.
    GraphClient(std::string host, std::string appId, std::string appSecret,
                std::chrono::milliseconds timeout = std::chrono::seconds(8));

    // The token's person, or nothing when the host refuses the token, it belongs to another application
    // or the host cannot be reached.
    std::optional<Person> personOf(const std::string& accessToken) const;

    static std::string originOf(const std::string& host);

private:
    std::optional<std::string> get(const std::string& target) const;

    std::string m_origin;
    std::string m_appId;
    std::string m_appSecret;
    std::chrono::milliseconds m_timeout;
};
