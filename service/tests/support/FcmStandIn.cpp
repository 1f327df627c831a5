/*
 * Plays both the OAuth token endpoint and the FCM send endpoint. One thread accepts a connection,
 * reads requests until it ends, and passes each to answer(), which chooses the reply and records
 * the request with its status in m_seen. A send passes only with the token issued last, so a
 * client has to go through /token first. m_mutex guards the record and the counters, which the
 * test's thread reads through seen().
 */
#include "support/FcmStandIn.h"

#include "encoding/Base64.h"
#include "http/QueryParser.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/json.hpp>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace json = boost::json;
using tcp = asio::ip::tcp;

namespace {

// Turns the URL alphabet back into the standard one and restores the padding that JWTs leave out.
// The 256-byte signature of a 2048-bit key comes as 342 characters and gets two "=" to reach 344.
std::optional<std::string> fromBase64Url(std::string text)
{
    for (char& c : text)
        c = c == '-' ? '+' : c == '_' ? '/' : c;
    while (text.size() % 4)
        text += '=';
    return Base64::decode(text, 1 << 20);
}

// An unreadable PEM gives a null key and so false, before the context is used. Only a result of 1
// counts as verified: OpenSSL returns 0 for a mismatch and may return a negative value for an
// error.
bool verifyRs256(const std::string& pem, const std::string& input, const std::string& signature)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                            EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    return key && EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
           EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(input.data()), input.size()) == 1;
}

// Shared by all sockets here. They are used with blocking calls only, so nothing has to run the
// context.
asio::io_context& io()
{
    static asio::io_context context;
    return context;
}

} // namespace

FcmStandIn::FcmStandIn(std::string publicKeyPem, std::string project)
    : m_publicKey(std::move(publicKeyPem))
    , m_project(std::move(project))
{
    // Port 0 lets the system choose, and local_endpoint() tells which it was. The acceptor listens
    // before the thread exists, so a client may connect as soon as the constructor returns. The
    // thread's copy of the pointer keeps the acceptor alive after that.
    auto acceptor = std::make_shared<tcp::acceptor>(io(), tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    m_port = acceptor->local_endpoint().port();
    m_thread = std::thread([this, acceptor] {
        for (;;) {
            tcp::socket socket(io());
            boost::system::error_code ec;
            acceptor->accept(socket, ec);
            if (ec || m_port == 0)
                return;
            // Kept for the whole connection, because a read may already take in bytes of the next
            // request.
            beast::flat_buffer buffer;
            // One connection is served to its end before the next is accepted, so a client that
            // keeps its connection open holds up the others, and the join in the destructor too.
            for (;;) {
                http::request<http::string_body> request;
                http::read(socket, buffer, request, ec);
                if (ec)
                    break;
                Seen seen{std::string(request.method_string()), std::string(request.target()), {}, request.body(), 0};
                for (const auto& field : request) {
                    // Header names may come in any case; in lower case, answer() and the tests
                    // find them by one spelling. If a name is repeated, the last value stays.
                    std::string name(field.name_string());
                    for (char& c : name)
                        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    seen.headers[name] = std::string(field.value());
                }
                std::map<std::string, std::string> headers;
                std::string body;
                seen = answer(std::move(seen), headers, body);
                http::response<http::string_body> reply{static_cast<http::status>(seen.status), 11};
                reply.set(http::field::content_type, "application/json; charset=UTF-8");
                for (const auto& [name, value] : headers)
                    reply.set(name, value);
                reply.body() = body;
                // Derives Content-Length from the body, so it has to come after the body is set.
                reply.prepare_payload();
                reply.keep_alive(request.keep_alive());
                http::write(socket, reply, ec);
                if (ec || !request.keep_alive())
                    break;
            }
        }
    });
}

FcmStandIn::~FcmStandIn()
{
    const std::uint16_t port = m_port;
    m_port = 0;
    // A last connection wakes the accepting thread, which then sees it should end.
    tcp::socket wake(io());
    boost::system::error_code ec;
    wake.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
    wake.close();
    m_thread.join();
}

std::vector<FcmStandIn::Seen> FcmStandIn::seen()
{
    std::lock_guard lock(m_mutex);
    return m_seen;
}

// Checks run from the outside in: endpoint, access token, JSON body, then device token. The lock
// is held throughout, so the counters and the record change together.
FcmStandIn::Seen FcmStandIn::answer(Seen r, std::map<std::string, std::string>& headers, std::string& body)
{
    std::lock_guard lock(m_mutex);
    // Each outcome leaves through here, so refused requests are recorded as well, with the status
    // they got.
    auto reply = [&](int status, const std::string& text) {
        r.status = status;
        body = text;
        m_seen.push_back(r);
        return r;
    };
    if (r.method == "POST" && r.target == "/token") {
        const auto form = QueryParser::parse(r.body);
        const std::string* grant = form ? form->one("grant_type") : nullptr;
        const std::string* given = form ? form->one("assertion") : nullptr;
        if (!grant || *grant != "urn:ietf:params:oauth:grant-type:jwt-bearer" || !given)
            return reply(400, R"({"error":"unsupported_grant_type"})");
        // In "a.b.c" the dots are at 1 and 3: the signed input is "a.b" and the signature "c".
        // With one dot or none, both searches give the same position and the assertion is refused.
        const std::string assertion = *given;
        const auto firstDot = assertion.find('.');
        const auto lastDot = assertion.rfind('.');
        const auto signature = lastDot != std::string::npos ? fromBase64Url(assertion.substr(lastDot + 1)) : std::nullopt;
        if (firstDot == lastDot || !signature || !verifyRs256(m_publicKey, assertion.substr(0, lastDot), *signature))
            return reply(400, R"({"error":"invalid_grant"})");
        return reply(200, R"({"access_token":"stand-in-)" + std::to_string(++m_issued) +
                              R"(","expires_in":3599,"token_type":"Bearer"})");
    }
    if (r.method != "POST" || r.target != "/v1/projects/" + m_project + "/messages:send")
        return reply(404, R"({"error":{"code":404,"status":"NOT_FOUND"}})");
    if (m_issued == 0 || r.headers["authorization"] != "Bearer stand-in-" + std::to_string(m_issued))
        return reply(401, R"({"error":{"code":401,"status":"UNAUTHENTICATED"}})");
    boost::system::error_code ec;
    const auto message = json::parse(r.body, ec);
    // A body that is not JSON sets ec instead of throwing, so the token stays null and the reply
    // is 400.
    const auto* token = !ec && message.is_object() && message.as_object().if_contains("message")
                            ? message.at("message").as_object().if_contains("token")
                            : nullptr;
    if (!token || !token->is_string())
        return reply(400, R"({"error":{"code":400,"status":"INVALID_ARGUMENT"}})");
    const std::string device(token->as_string());
    if (device.starts_with("unregistered-"))
        return reply(404, R"({"error":{"code":404,"status":"NOT_FOUND","details":[{"@type":)"
                          R"("type.googleapis.com/google.firebase.fcm.v1.FcmError","errorCode":"UNREGISTERED"}]}})");
    // The counter is kept per device token and read before it is raised: the first send sees 0 and
    // is refused, the next sees 1 and falls through to success.
    if (device.starts_with("throttled-") && m_throttled[device]++ == 0) {
        headers["Retry-After"] = "1";
        return reply(429, R"({"error":{"code":429,"status":"RESOURCE_EXHAUSTED","details":[{"@type":)"
                          R"("type.googleapis.com/google.firebase.fcm.v1.FcmError","errorCode":"QUOTA_EXCEEDED"}]}})");
    }
    // The text is built before reply() records this request, so the number counts the earlier
    // ones: a send right after a single token request is named "messages/1".
    return reply(200, R"({"name":"projects/)" + m_project + "/messages/" + std::to_string(m_seen.size()) + "\"}");
}
