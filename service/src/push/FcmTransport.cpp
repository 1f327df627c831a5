/*
 * Sends deliveries to FCM as single POSTs over one kept curl handle, authorised by an access token
 * that is cached between requests. load() fills the account fields from the key file and has to
 * succeed before the worker sends, since available() tests m_project. For each delivery sendOne()
 * first calls refreshToken(), which returns at once while the cached token lasts and otherwise
 * exchanges a signed JWT for a new one. The response then decides whether the delivery is sent,
 * retried, rejected or its device dropped.
 */
#include "push/FcmTransport.h"

#include "http/JsonWriter.h"
#include "push/PushHttp.h"

#include <boost/json.hpp>
#include <curl/curl.h>
#include <ctime>
#include <fstream>
#include <sstream>

namespace json = boost::json;

namespace {

// A missing key and a value that is not a string both give "", so callers need a single emptiness
// test for either case.
std::string text(const json::object& o, const char* key)
{
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

} // namespace

FcmTransport::FcmTransport(Options options)
    : m_options(std::move(options))
    , m_curl(curl_easy_init())
{
}

FcmTransport::~FcmTransport()
{
    curl_easy_cleanup(static_cast<CURL*>(m_curl));
}

bool FcmTransport::load(std::string& error)
{
    std::ifstream in(m_options.credentialsFile);
    std::ostringstream content;
    content << in.rdbuf();
    boost::system::error_code ec;
    const auto value = json::parse(content.str(), ec);
    if (!in || ec || !value.is_object()) {
        error = "cannot read the FCM service account key " + m_options.credentialsFile;
        return false;
    }
    const auto& o = value.as_object();
    m_project = text(o, "project_id");
    m_clientEmail = text(o, "client_email");
    m_privateKey = text(o, "private_key");
    m_tokenUri = text(o, "token_uri");
    if (m_project.empty() || m_clientEmail.empty() || m_privateKey.empty() || m_tokenUri.empty()) {
        error = "the FCM service account key lacks project_id, client_email, private_key or token_uri";
        // m_project is what available() tests. Emptying it keeps the transport switched off even
        // when only another field was missing.
        m_project.clear();
        return false;
    }
    return true;
}

// FCM accepts only strings as data values, so strings are copied as they are and other values go
// in as their JSON text: {"alert":"Hi","chat":7} gives the data {"alert":"Hi","chat":"7"} and the
// notification body "Hi". A payload that is not a JSON object gives empty data and no
// notification.
std::string FcmTransport::body(const PushDelivery& delivery)
{
    json::object data;
    boost::system::error_code ec;
    const auto payload = json::parse(delivery.payload, ec);
    if (!ec && payload.is_object())
        for (const auto& [key, value] : payload.as_object())
            data[key] = value.is_string() ? json::value(value.as_string()) : json::value(json::serialize(value));
    json::object message;
    message["token"] = delivery.token;
    message["data"] = data;
    // Looked up in `data` rather than in the payload, so the notification body is a string even
    // when the payload's alert is not.
    if (const auto* alert = data.if_contains("alert"))
        message["notification"] = json::object{{"body", *alert}};
    return JsonWriter::write(json::object{{"message", message}});
}

bool FcmTransport::refreshToken(std::string& error)
{
    if (!m_accessToken.empty() && std::chrono::steady_clock::now() < m_tokenExpires)
        return true;
    // The JWT's claims need calendar time, which the token server compares with its own clock; the
    // expiry of the cached token below runs on the steady clock, which a change of the system time
    // does not move.
    const std::int64_t now = std::time(nullptr);
    const std::string jwt = PushHttp::signedJwt(PushHttp::Algorithm::RS256, m_privateKey, R"({"alg":"RS256","typ":"JWT"})",
                                                JsonWriter::write(json::object{
        {"iss", m_clientEmail},
        {"scope", "https://www.googleapis.com/auth/firebase.messaging"},
        {"aud", m_tokenUri},
        {"iat", now},
        {"exp", now + 3600},
    }));
    if (jwt.empty()) {
        error = "the FCM service account's private key is unusable";
        return false;
    }
    // The grant type is percent-encoded already, and the JWT needs no encoding: it consists of
    // base64url characters and dots.
    const std::string form = "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Ajwt-bearer&assertion=" + jwt;
    const auto answer = PushHttp::post(m_curl, m_tokenUri,
                             {"Content-Type: application/x-www-form-urlencoded"}, form);
    boost::system::error_code ec;
    const auto value = json::parse(answer.body, ec);
    // A failed connection ends up here too, with status 0; the message then carries curl's error
    // in place of an HTTP status.
    if (answer.status != 200 || ec || !value.is_object() || text(value.as_object(), "access_token").empty()) {
        error = "no FCM access token: " + (answer.error.empty() ? "HTTP " + std::to_string(answer.status) : answer.error);
        return false;
    }
    m_accessToken = text(value.as_object(), "access_token");
    const auto* expires = value.as_object().if_contains("expires_in");
    // With 3600 seconds, also assumed when the answer names none, the token is used for 3540. A
    // lifetime of a minute or less gives 0, so the next delivery fetches another token.
    const std::int64_t seconds = expires && expires->is_int64() ? expires->as_int64() : 3600;
    // A minute early, so no request goes out with a token about to lapse.
    m_tokenExpires = std::chrono::steady_clock::now() + std::chrono::seconds(std::max<std::int64_t>(0, seconds - 60));
    return true;
}

std::vector<PushAnswer> FcmTransport::send(const std::vector<PushDelivery>& batch)
{
    std::vector<PushAnswer> answers;
    answers.reserve(batch.size());
    for (const auto& delivery : batch)
        answers.push_back(sendOne(delivery));
    return answers;
}

PushAnswer FcmTransport::sendOne(const PushDelivery& delivery)
{
    std::string error;
    if (!refreshToken(error))
        return {PushAnswer::Kind::Retry, 0, error};
    const auto answer = PushHttp::post(m_curl,
                             m_options.endpoint + "/v1/projects/" + m_project + "/messages:send",
                             {"Authorization: Bearer " + m_accessToken, "Content-Type: application/json; UTF-8"},
                             body(delivery));
    if (!answer.error.empty())
        return {PushAnswer::Kind::Retry, 0, answer.error};
    const std::string status = "HTTP " + std::to_string(answer.status);
    // FCM's answers: 404 (or UNREGISTERED) for a token the device has given up, 400 for a malformed
    // message, 429 and 5xx for "later", with Retry-After when it names a time; 401 for a token gone stale.
    if (answer.status == 200)
        return {PushAnswer::Kind::Sent, 0, {}};
    // Tested before the 400 below, so that a body naming UNREGISTERED drops the device whatever
    // the status is.
    if (answer.status == 404 || answer.body.find("UNREGISTERED") != std::string::npos)
        return {PushAnswer::Kind::Unregistered, 0, status};
    // No return here: a 401 goes on to the Retry at the end, and the emptied token makes the next
    // refreshToken() fetch a new one.
    if (answer.status == 401)
        m_accessToken.clear();
    if (answer.status == 400 || answer.status == 403)
        return {PushAnswer::Kind::Rejected, 0, status};
    return {PushAnswer::Kind::Retry, answer.retryAfter, status};
}
