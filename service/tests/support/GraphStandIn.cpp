#include "support/GraphStandIn.h"

#include "support/HttpClient.h"

#include <boost/json/parse.hpp>
#include <stdexcept>

GraphStandIn::GraphStandIn()
{
    if (!m_process.startProgram({"/usr/bin/python3", VELMORA_GRAPH_STANDIN, "--listen", "127.0.0.1:0", "--app",
                                 std::string(APP_ID) + ":" + APP_SECRET, "--app",
                                 std::string(OTHER_APP_ID) + ":other-secret", "--user-id", USER_ID,
                                 "--user-email", USER_EMAIL}) ||
        port() == 0)
        throw std::runtime_error("the Graph stand-in did not start");
}

std::string GraphStandIn::tokenFor(const std::string& appId)
{
    HttpClient http(port());
    // Already encoded, because HttpClient sends the target as given. Both requests use the same
    // value, as OAuth ties a code to its redirect URI. The redirect is read, not followed.
    const std::string redirect = "http%3A%2F%2F127.0.0.1%3A9%2Fcallback";
    const auto dialog = http.get("/dialog/oauth?client_id=" + appId + "&redirect_uri=" + redirect + "&state=s");
    const std::string location = dialog.headers.count("Location") ? dialog.headers.at("Location") : "";
    const std::size_t at = location.find("code=");
    if (dialog.status != 302 || at == std::string::npos)
        return {};
    // In "code=abc&state=s" this skips the five characters of "code=" and takes three. Without a
    // "&" the length is huge and substr stops at the end.
    const std::string code = location.substr(at + 5, location.find('&', at) - at - 5);
    const std::string secret = appId == APP_ID ? APP_SECRET : "other-secret";
    const auto exchange = http.post("/oauth/access_token", "client_id=" + appId + "&redirect_uri=" + redirect +
                                                               "&client_secret=" + secret + "&code=" + code);
    if (exchange.status != 200)
        return {};
    return std::string(boost::json::parse(exchange.body).at("access_token").as_string());
}
