/*
 * Plays Apple's push service for tests: it takes HTTP/2 requests without TLS on a loopback port,
 * checks the provider token and answers with a status chosen by the request. An accepting thread
 * gives each connection its own thread running serve(), where nghttp2 callbacks collect headers
 * and body by stream. When a request is complete, frameReceived() passes it to answer(), which
 * settles the reply and records the request for seen(). The mutex guards that record and the
 * throttling counts, which the connection threads share.
 */
#include "support/ApnsStandIn.h"

#include "encoding/Base64.h"

#include <arpa/inet.h>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <nghttp2/nghttp2.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The state of one connection, handed to the nghttp2 callbacks as their user pointer. The
// callbacks run on the thread that serves the connection, so the streams need no lock. Streams
// stay in the map until the connection ends, which keeps the pointer held by a pending reply
// valid.
struct Connection {
    ApnsStandIn* server;
    int fd;
    std::map<int32_t, std::unique_ptr<ApnsStandIn::Stream>> streams;
};

// Turns the URL alphabet back into the plain one and restores the padding that JWTs leave out. A
// 64-byte signature arrives as 86 characters and gets two "=" to make 88.
std::optional<std::string> fromBase64Url(std::string text)
{
    for (char& c : text)
        c = c == '-' ? '+' : c == '_' ? '/' : c;
    while (text.size() % 4)
        text += '=';
    return Base64::decode(text, 1 << 16);
}

// An ES256 JWT's signature (r and s, 32 bytes each) checked against a PEM public key.
bool verifyEs256(const std::string& pem, const std::string& jwt)
{
    const auto dot = jwt.rfind('.');
    const auto raw = dot == std::string::npos ? std::nullopt : fromBase64Url(jwt.substr(dot + 1));
    // The exact length matters beyond the format: the code below reads 32 bytes from the start and
    // 32 more after them.
    if (!raw || raw->size() != 64)
        return false;
    std::unique_ptr<ECDSA_SIG, decltype(&ECDSA_SIG_free)> sig(ECDSA_SIG_new(), ECDSA_SIG_free);
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw->data());
    // ECDSA_SIG_set0 takes over both numbers, so they are freed together with sig and must not be
    // freed here.
    ECDSA_SIG_set0(sig.get(), BN_bin2bn(bytes, 32, nullptr), BN_bin2bn(bytes + 32, 32, nullptr));
    unsigned char* der = nullptr;
    // OpenSSL verifies ECDSA signatures in DER form, while a JWT carries bare r and s, hence the
    // conversion. With der null, the call allocates the buffer, which derOwner then frees.
    const int derSize = i2d_ECDSA_SIG(sig.get(), &der);
    struct Free {
        void operator()(unsigned char* p) const { OPENSSL_free(p); }
    };
    std::unique_ptr<unsigned char, Free> derOwner(der);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                            EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const std::string input = jwt.substr(0, dot);
    // key is null when the PEM text cannot be read, so it is tested before use. A result of 1
    // alone means a match; 0 and negative values both count as refusal.
    return key && derSize > 0 && EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
           EVP_DigestVerify(ctx.get(), der, static_cast<std::size_t>(derSize),
                            reinterpret_cast<const unsigned char*>(input.data()), input.size()) == 1;
}

ssize_t sendBytes(nghttp2_session*, const uint8_t* data, size_t length, int, void* user)
{
    // A short send is fine, since nghttp2 calls again for the rest. MSG_NOSIGNAL turns a write to
    // a closed connection into an error instead of a SIGPIPE that would end the test process.
    const ssize_t n = ::send(static_cast<Connection*>(user)->fd, data, length, MSG_NOSIGNAL);
    return n < 0 ? NGHTTP2_ERR_CALLBACK_FAILURE : n;
}

int beginHeaders(nghttp2_session*, const nghttp2_frame* frame, void* user)
{
    // Trailers also arrive as HEADERS frames but in another category. Without this check they
    // would replace the stream and lose what had been collected.
    if (frame->hd.type == NGHTTP2_HEADERS && frame->headers.cat == NGHTTP2_HCAT_REQUEST)
        static_cast<Connection*>(user)->streams[frame->hd.stream_id] = std::make_unique<ApnsStandIn::Stream>();
    return 0;
}

int header(nghttp2_session*, const nghttp2_frame* frame, const uint8_t* name, size_t nameLength, const uint8_t* value,
           size_t valueLength, uint8_t, void* user)
{
    auto& streams = static_cast<Connection*>(user)->streams;
    if (const auto it = streams.find(frame->hd.stream_id); it != streams.end())
        it->second->seen.headers[std::string(reinterpret_cast<const char*>(name), nameLength)] =
            std::string(reinterpret_cast<const char*>(value), valueLength);
    return 0;
}

int dataChunk(nghttp2_session*, uint8_t, int32_t stream, const uint8_t* data, size_t length, void* user)
{
    auto& streams = static_cast<Connection*>(user)->streams;
    if (const auto it = streams.find(stream); it != streams.end())
        it->second->seen.body.append(reinterpret_cast<const char*>(data), length);
    return 0;
}

// Copies the next part of the reply, with stream->sent marking how far earlier calls got. The EOF
// flag goes out with the last bytes; without it nghttp2 would go on asking and the stream would
// stay open.
ssize_t readReply(nghttp2_session*, int32_t, uint8_t* buffer, size_t length, uint32_t* flags,
                  nghttp2_data_source* source, void*)
{
    auto* stream = static_cast<ApnsStandIn::Stream*>(source->ptr);
    const std::size_t n = std::min(length, stream->reply.size() - stream->sent);
    std::memcpy(buffer, stream->reply.data() + stream->sent, n);
    stream->sent += n;
    if (stream->sent == stream->reply.size())
        *flags |= NGHTTP2_DATA_FLAG_EOF;
    return static_cast<ssize_t>(n);
}

int frameReceived(nghttp2_session* session, const nghttp2_frame* frame, void* user)
{
    auto* connection = static_cast<Connection*>(user);
    // A request ends with whichever frame carries END_STREAM: the headers when there is no body,
    // otherwise the last DATA frame.
    if ((frame->hd.type != NGHTTP2_HEADERS && frame->hd.type != NGHTTP2_DATA) ||
        !(frame->hd.flags & NGHTTP2_FLAG_END_STREAM))
        return 0;
    const auto it = connection->streams.find(frame->hd.stream_id);
    if (it == connection->streams.end())
        return 0;
    auto& stream = *it->second;
    connection->server->answer(stream);
    const std::string status = std::to_string(stream.seen.status);
    std::vector<nghttp2_nv> headers;
    auto add = [&](const char* name, const std::string& value) {
        headers.push_back({reinterpret_cast<uint8_t*>(const_cast<char*>(name)),
                           reinterpret_cast<uint8_t*>(const_cast<char*>(value.c_str())), std::strlen(name),
                           value.size(), NGHTTP2_NV_FLAG_NONE});
    };
    // The ":status" pseudo-header has to precede ordinary headers. The entries point into local
    // strings, which is enough because nghttp2 copies names and values when the response is
    // submitted.
    add(":status", status);
    const std::string json = "application/json";
    if (!stream.reply.empty())
        add("content-type", json);
    nghttp2_data_provider provider{};
    provider.source.ptr = &stream;
    provider.read_callback = &readReply;
    // Without a provider the response is headers alone and ends the stream. This call just queues
    // it; nghttp2_session_send() in serve() writes it out.
    nghttp2_submit_response(session, frame->hd.stream_id, headers.data(), headers.size(),
                            stream.reply.empty() ? nullptr : &provider);
    return 0;
}

} // namespace

ApnsStandIn::ApnsStandIn(std::string publicKeyPem)
    : m_publicKey(std::move(publicKeyPem))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    // The port stays zero, so the system picks a free one, and getsockname reads it back. The
    // socket is listening before the constructor returns, so a client may connect right away.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_listener, 8);
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &size);
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] {
        for (;;) {
            const int fd = ::accept(m_listener, nullptr, nullptr);
            if (fd < 0)
                return;
            // Each connection on its own thread: a client keeps an idle one open beside a new one.
            std::lock_guard lock(m_mutex);
            m_connections.push_back(fd);
            m_connectionThreads.emplace_back([this, fd] { serve(fd); });
        }
    });
}

ApnsStandIn::~ApnsStandIn()
{
    ::shutdown(m_listener, SHUT_RDWR);
    ::close(m_listener);
    // After this join no connection can be added, so the lists are read without the lock. Shutting
    // the sockets down wakes threads blocked in recv, and descriptors are closed after those
    // threads have ended, so that no number is reused under them.
    m_thread.join();
    for (const int fd : m_connections)
        ::shutdown(fd, SHUT_RDWR);
    for (auto& t : m_connectionThreads)
        t.join();
    for (const int fd : m_connections)
        ::close(fd);
}

std::vector<ApnsStandIn::Seen> ApnsStandIn::seen()
{
    std::lock_guard lock(m_mutex);
    return m_seen;
}

void ApnsStandIn::serve(int fd)
{
    Connection connection{this, fd, {}};
    nghttp2_session_callbacks* callbacks = nullptr;
    nghttp2_session_callbacks_new(&callbacks);
    nghttp2_session_callbacks_set_send_callback(callbacks, &sendBytes);
    nghttp2_session_callbacks_set_on_begin_headers_callback(callbacks, &beginHeaders);
    nghttp2_session_callbacks_set_on_header_callback(callbacks, &header);
    nghttp2_session_callbacks_set_on_data_chunk_recv_callback(callbacks, &dataChunk);
    nghttp2_session_callbacks_set_on_frame_recv_callback(callbacks, &frameReceived);
    nghttp2_session* session = nullptr;
    nghttp2_session_server_new(&session, callbacks, &connection);
    nghttp2_session_callbacks_del(callbacks);
    // A server has to open with a SETTINGS frame, so it is queued and sent before anything is
    // read.
    nghttp2_submit_settings(session, NGHTTP2_FLAG_NONE, nullptr, 0);
    nghttp2_session_send(session);
    std::vector<uint8_t> buffer(16384);
    while (nghttp2_session_want_read(session) || nghttp2_session_want_write(session)) {
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        // The callbacks, and with them answer(), run inside nghttp2_session_mem_recv, and the send
        // after it delivers what they queued. Zero from recv means that the client or the
        // destructor ended the connection.
        if (n <= 0 || nghttp2_session_mem_recv(session, buffer.data(), static_cast<size_t>(n)) < 0 ||
            nghttp2_session_send(session) != 0)
            break;
    }
    nghttp2_session_del(session);
}

void ApnsStandIn::answer(Stream& stream)
{
    std::lock_guard lock(m_mutex);
    // Looking up a missing header with [] adds it with an empty value, so a request without
    // "apns-topic" that reaches that check is recorded with an empty one.
    auto& h = stream.seen.headers;
    const std::string prefix = "/3/device/";
    const std::string path = h[":path"];
    const std::string device = path.starts_with(prefix) ? path.substr(prefix.size()) : std::string();
    const std::string auth = h["authorization"];
    auto reply = [&](int status, const std::string& reason) {
        stream.seen.status = status;
        stream.reply = reason.empty() ? std::string() : "{\"reason\":\"" + reason + "\"}";
        // The copy is made after the status is set, so the record shows the request together with
        // its answer.
        m_seen.push_back(stream.seen);
    };
    if (h[":method"] != "POST" || device.empty())
        return reply(404, "BadPath");
    if (!auth.starts_with("bearer ") || !verifyEs256(m_publicKey, auth.substr(7)))
        return reply(403, "InvalidProviderToken");
    if (h["apns-topic"].empty())
        return reply(400, "MissingTopic");
    if (device.starts_with("dead"))
        return reply(410, "Unregistered");
    // The count is raised after the comparison, so a "beef" device gets 429 on its first accepted
    // request and 200 from then on, even over a new connection.
    if (device.starts_with("beef") && m_throttled[device]++ == 0)
        return reply(429, "TooManyRequests");
    reply(200, {});
}
