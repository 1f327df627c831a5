/*
 * Turns deliveries into single HTTP/2 POSTs to APNs over one kept curl handle, and each response
 * into a PushAnswer for the worker. load() has to succeed first, because available() stays false
 * while m_key is empty. send() works through a batch one delivery at a time; sendOne() takes its
 * authorization from providerToken(), which signs again only when the cached token is empty or too
 * old. A token that APNs refuses is cleared, so the next request signs a fresh one.
 */
#include "push/ApnsTransport.h"

#include "http/JsonWriter.h"
#include "push/PushHttp.h"

#include <boost/json.hpp>
#include <ctime>
#include <curl/curl.h>
#include <fstream>
#include <sstream>

namespace json = boost::json;

ApnsTransport::ApnsTransport(Options options)
    : m_options(std::move(options))
    , m_curl(curl_easy_init())
{
}

ApnsTransport::~ApnsTransport()
{
    curl_easy_cleanup(static_cast<CURL*>(m_curl));
}

bool ApnsTransport::load(std::string& error)
{
    std::ifstream in(m_options.keyFile);
    std::ostringstream content;
    content << in.rdbuf();
    if (!in || m_options.keyId.empty() || m_options.teamId.empty() || m_options.topic.empty()) {
        error = "APNs needs its key file, key id, team id and topic";
        return false;
    }
    m_key = content.str();
    // Signing a first token doubles as the check of the key: signedJwt gives an empty text for a
    // PEM without an EC key. A token that was made stays cached for the first send.
    if (providerToken().empty()) {
        error = "the APNs key in " + m_options.keyFile + " is not an EC private key";
        // available() looks at m_key alone, so a key left here would let the worker claim
        // deliveries that cannot be signed for.
        m_key.clear();
        return false;
    }
    return true;
}

const std::string& ApnsTransport::providerToken()
{
    // The token's age runs on the steady clock, so setting the system clock cannot stretch it;
    // `iat` needs calendar time, since APNs compares it with its own.
    const auto now = std::chrono::steady_clock::now();
    if (m_token.empty() || now - m_tokenMade > std::chrono::minutes(50)) {
        m_token = PushHttp::signedJwt(PushHttp::Algorithm::ES256, m_key,
                                      JsonWriter::write(json::object{{"alg", "ES256"}, {"kid", m_options.keyId}}),
                                      JsonWriter::write(json::object{{"iss", m_options.teamId},
                                                                     {"iat", std::int64_t(std::time(nullptr))}}));
        m_tokenMade = now;
    }
    return m_token;
}

std::string ApnsTransport::body(const PushDelivery& delivery)
{
    boost::system::error_code ec;
    const auto payload = json::parse(delivery.payload, ec);
    // {"alert":"Hi","chat":7} becomes {"chat":7,"aps":{"alert":"Hi","sound":"default"}}. The
    // payload's own "aps" is left out, and a payload that does not parse still yields an "aps"
    // with the sound.
    json::object out;
    if (!ec && payload.is_object())
        for (const auto& [key, value] : payload.as_object())
            if (key != "alert" && key != "aps")
                out[key] = value;
    json::object aps;
    if (!ec && payload.is_object())
        if (const auto* alert = payload.as_object().if_contains("alert"))
            aps["alert"] = *alert;
    aps["sound"] = "default";
    out["aps"] = aps;
    return JsonWriter::write(out);
}

std::vector<PushAnswer> ApnsTransport::send(const std::vector<PushDelivery>& batch)
{
    std::vector<PushAnswer> answers;
    answers.reserve(batch.size());
    for (const auto& delivery : batch)
        answers.push_back(sendOne(delivery));
    return answers;
}

PushAnswer ApnsTransport::sendOne(const PushDelivery& delivery)
{
    // Device tokens are hex; anything else would change the path.
    if (delivery.token.empty() || delivery.token.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return {PushAnswer::Kind::Unregistered, 0, "not an APNs device token"};
    const auto answer = PushHttp::post(m_curl, m_options.endpoint + "/3/device/" + delivery.token,
                                       {"authorization: bearer " + providerToken(), "apns-topic: " + m_options.topic,
                                        "apns-push-type: alert", "apns-priority: 10",
                                        "content-type: application/json"},
                                       body(delivery), true);
    if (!answer.error.empty())
        return {PushAnswer::Kind::Retry, 0, answer.error};
    std::string reason;
    boost::system::error_code ec;
    if (const auto v = json::parse(answer.body, ec); !ec && v.is_object())
        if (const auto* r = v.as_object().if_contains("reason"); r && r->is_string())
            reason = r->as_string();
    const std::string status = "HTTP " + std::to_string(answer.status) + (reason.empty() ? "" : " " + reason);
    // APNs's answers: 410 Unregistered and 400 BadDeviceToken for a token to forget, 403 for a provider
    // token to make anew, 429 and 5xx for later, other 4xx for a notification it will never take.
    if (answer.status == 200)
        return {PushAnswer::Kind::Sent, 0, {}};
    if (answer.status == 410 || reason == "BadDeviceToken" || reason == "Unregistered")
        return {PushAnswer::Kind::Unregistered, 0, status};
    // Only these two reasons blame the token. A 403 with another reason falls through to Rejected,
    // as a new token would not change it.
    if (answer.status == 403 && (reason == "ExpiredProviderToken" || reason == "InvalidProviderToken")) {
        m_token.clear();
        return {PushAnswer::Kind::Retry, 0, status};
    }
    // A retryAfter of 0 leaves the wait to the worker's own pause.
    if (answer.status == 429 || answer.status >= 500)
        return {PushAnswer::Kind::Retry, answer.retryAfter, status};
    return {PushAnswer::Kind::Rejected, 0, status};
}
