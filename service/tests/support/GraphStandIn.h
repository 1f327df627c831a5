#pragma once

#include "support/ServiceProcess.h"

#include <cstdint>
#include <string>

// The repository's Graph stand-in (tools/graph-standin) on a free loopback port, knowing two
// applications: ours and another one.
class GraphStandIn {
public:
    static constexpr const char* APP_ID = "1047293105628841";
    static constexpr const char* APP_SECRET = "test-secret";
    static constexpr const char* OTHER_APP_ID = "9999999999999999";
    static constexpr const char* USER_ID = "10000000000000001";
    static constexpr const char* USER_EMAIL = "petr.facebook@velmora.test";

    GraphStandIn();

    std::uint16_t port() const { return m_process.port(); }
    std::string host() const { return "127.0.0.1:" + std::to_string(port()); }
    // An access token of `appId`, through the OAuth dialog and the code exchange.
    std::string tokenFor(const std::string& appId);

private:
    ServiceProcess m_process;
};
