#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the phone push services' transports share: one POST through libcurl, and JWT signing.
namespace PushHttp {

struct Answer {
    long status = 0; // 0: no answer, see `error`
    std::string body;
    std::int64_t retryAfter = 0;
    std::string error;
};

// `curl` is the transport's own handle, kept for its connection. `http2Only`: HTTP/2 without an upgrade
// or a fallback, as APNs speaks it.
Answer post(void* curl, const std::string& url, const std::vector<std::string>& headers, const std::string& body,
            bool http2Only = false);

std::string base64Url(std::string_view bytes);

enum class Algorithm { RS256, ES256 };
// A signed JWT of `header` and `claims` (JSON texts) with a PEM private key; empty when the key does
// not suit.
std::string signedJwt(Algorithm algorithm, const std::string& pem, const std::string& header,
                      const std::string& claims);

} // namespace PushHttp
