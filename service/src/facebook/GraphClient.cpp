/*
 * Turns a Facebook access token into a person through two HTTPS or loopback HTTP requests. The
 * first asks the host about the token, authenticated by the application's id and secret; the
 * second reads the profile with the token itself. Both go through one blocking GET helper that
 * yields a body only for status 200, so a refusal, a timeout and a malformed answer all reach the
 * caller as nothing.
 */
#include "facebook/GraphClient.h"

#include "log/ErrorLog.h"

#include <boost/json/parse.hpp>
#include <curl/curl.h>
#include <memory>

namespace json = boost::json;

namespace {

std::string escaped(CURL* curl, const std::string& value)
{
    char* out = curl_easy_escape(curl, value.data(), static_cast<int>(value.size()));
    std::string text = out ? out : "";
    curl_free(out);
    return text;
}

// libcurl's write callback, which may run several times for one answer. Returning fewer bytes than
// were offered makes libcurl abort the transfer, so an answer over 256 KiB ends as an error in
// `get`.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* target)
{
    auto* body = static_cast<std::string*>(target);
    // Graph answers are small; a host that sends megabytes is not one we talk to.
    if (body->size() + size * count > 256 * 1024)
        return 0;
    body->append(data, size * count);
    return size * count;
}

// A missing key and a value that is not a string both read as empty, so callers test only for
// emptiness.
std::string textOf(const json::object& o, const char* key)
{
    const json::value* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

bool isLoopback(const std::string& host)
{
    return host.starts_with("127.") || host.starts_with("localhost") || host.starts_with("[::1]");
}

} // namespace

GraphClient::GraphClient(std::string host, std::string appId, std::string appSecret,
                         std::chrono::milliseconds timeout)
    : m_origin(originOf(host))
    , m_appId(std::move(appId))
    , m_appSecret(std::move(appSecret))
    , m_timeout(timeout)
{
}

std::string GraphClient::originOf(const std::string& host)
{
    if (host.starts_with("http://") || host.starts_with("https://"))
        return host.back() == '/' ? host.substr(0, host.size() - 1) : host;
    return (isLoopback(host) ? "http://" : "https://") + host;
}

std::optional<std::string> GraphClient::get(const std::string& target) const
{
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return std::nullopt;
    std::string body;
    const std::string url = m_origin + target;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(m_timeout.count()));
    // Keeps libcurl from using signals for its timeouts, which would affect the whole
    // multithreaded process.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    const CURLcode rc = curl_easy_perform(curl.get());
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (rc != CURLE_OK) {
        // The address carries tokens: only the outcome is logged.
        ErrorLog::write(std::string("graph host: ") + curl_easy_strerror(rc));
        return std::nullopt;
    }
    if (status != 200)
        return std::nullopt;
    return body;
}

std::optional<GraphClient::Person> GraphClient::personOf(const std::string& accessToken) const
{
    // Without the secret the token check cannot be made, so nobody is identified and no request is
    // sent.
    if (accessToken.empty() || m_appSecret.empty())
        return std::nullopt;
    // This handle only serves the escaping; `get` opens its own for each request.
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return std::nullopt;
    const std::string token = escaped(curl.get(), accessToken);

    // The token check: valid, and issued to this application (a token of another app must not log in).
    const auto check = get("/debug_token?input_token=" + token + "&access_token=" +
                           escaped(curl.get(), m_appId + "|" + m_appSecret));
    if (!check)
        return std::nullopt;
    boost::system::error_code ec;
    const json::value checked = json::parse(*check, ec);
    const json::object* data = nullptr;
    if (!ec && checked.is_object())
        if (const json::value* d = checked.as_object().if_contains("data"))
            data = d->if_object();
    // `is_valid` must be the JSON value true; the string "true" does not pass.
    if (!data || !data->if_contains("is_valid") || data->at("is_valid") != true ||
        textOf(*data, "app_id") != m_appId)
        return std::nullopt;
    const std::string userId = textOf(*data, "user_id");

    const auto me = get("/me?fields=id,first_name,last_name,email&access_token=" + token);
    if (!me)
        return std::nullopt;
    const json::value person = json::parse(*me, ec);
    if (ec || !person.is_object())
        return std::nullopt;
    const json::object& o = person.as_object();
    Person p{textOf(o, "id"), textOf(o, "first_name"), textOf(o, "last_name"), textOf(o, "email")};
    // The profile must carry the id that the token check reported, and an empty id never counts as
    // a match.
    if (p.id.empty() || p.id != userId)
        return std::nullopt;
    return p;
}
