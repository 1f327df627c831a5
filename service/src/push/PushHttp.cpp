/*
 * Makes the HTTP requests and the signed tokens of the phone push transports. post() sends one
 * request on the caller's curl handle and returns either a status with its body or an error text.
 * signedJwt() encodes header and claims with base64Url(), signs that text with the PEM key and
 * appends the signature, which for ES256 first passes through rawEcdsa(). Nothing is kept here
 * between calls; what lasts, such as an open connection, lives in the caller's handle.
 */
#include "push/PushHttp.h"

#include "encoding/Base64.h"

#include <curl/curl.h>
#include <memory>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace PushHttp {

namespace {

// curl may deliver a body in several pieces, so each is appended; returning any other number than
// was received would abort the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// ES256 signatures are r and s side by side, 32 bytes each, not OpenSSL's DER.
std::string rawEcdsa(const std::string& der)
{
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    std::unique_ptr<ECDSA_SIG, decltype(&ECDSA_SIG_free)> sig(d2i_ECDSA_SIG(nullptr, &p, static_cast<long>(der.size())),
                                                              ECDSA_SIG_free);
    if (!sig)
        return {};
    // DER drops leading zero bytes, so r or s can be shorter than 32 bytes; BN_bn2binpad puts the
    // zeros back in front, which keeps s at offset 32.
    std::string raw(64, '\0');
    BN_bn2binpad(ECDSA_SIG_get0_r(sig.get()), reinterpret_cast<unsigned char*>(raw.data()), 32);
    BN_bn2binpad(ECDSA_SIG_get0_s(sig.get()), reinterpret_cast<unsigned char*>(raw.data()) + 32, 32);
    return raw;
}

} // namespace

Answer post(void* handle, const std::string& url, const std::vector<std::string>& headers, const std::string& body,
            bool http2Only)
{
    auto* curl = static_cast<CURL*>(handle);
    Answer answer;
    // Clears the options of the previous request but keeps the handle's open connections, so the
    // next POST to the same host can reuse one.
    curl_easy_reset(curl);
    curl_slist* list = nullptr;
    for (const auto& h : headers)
        list = curl_slist_append(list, h.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    // curl does not copy the body, which therefore has to live until curl_easy_perform returns;
    // the size is given as well, so a zero byte would not cut it short.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    if (http2Only) {
        // Over https this is HTTP/2 by ALPN, the connection kept; over cleartext (a local stand-in)
        // libcurl 7.88 cannot send a second POST on a kept prior-knowledge connection (nghttpd shows the
        // same), so there each request takes a fresh one.
        curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2_PRIOR_KNOWLEDGE));
        if (url.starts_with("http://"))
            curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    }
    const CURLcode rc = curl_easy_perform(curl);
    // The handle only refers to the header list, so it may be freed only once the request is over.
    curl_slist_free_all(list);
    if (rc != CURLE_OK) {
        answer.error = curl_easy_strerror(rc);
        return answer;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_off_t retry = 0;
    // curl reports 0 when the response has no Retry-After header, and turns one given as a date
    // into seconds from now.
    if (curl_easy_getinfo(curl, CURLINFO_RETRY_AFTER, &retry) == CURLE_OK)
        answer.retryAfter = retry;
    return answer;
}

// The bytes FB FF encode to "+/8=", which becomes "-_8": a JWT uses the URL alphabet without
// padding.
std::string base64Url(std::string_view bytes)
{
    std::string text = Base64::encode(bytes);
    for (char& c : text)
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    return text;
}

std::string signedJwt(Algorithm algorithm, const std::string& pem, const std::string& header, const std::string& claims)
{
    const std::string input = base64Url(header) + "." + base64Url(claims);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr),
                                                            EVP_PKEY_free);
    // A key of the other kind would sign as well, but the signature would not match the algorithm
    // named in the header.
    const int wanted = algorithm == Algorithm::RS256 ? EVP_PKEY_RSA : EVP_PKEY_EC;
    if (!key || EVP_PKEY_base_id(key.get()) != wanted)
        return {};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::size_t size = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(input.data());
    // The call without a buffer asks only for the greatest possible size. An ECDSA signature in
    // DER is often shorter, hence the resize to what the second call reports.
    if (EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &size, data, input.size()) != 1)
        return {};
    std::string signature(size, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size, data, input.size()) != 1)
        return {};
    signature.resize(size);
    if (algorithm == Algorithm::ES256)
        signature = rawEcdsa(signature);
    return signature.empty() ? std::string() : input + "." + base64Url(signature);
}

} // namespace PushHttp
