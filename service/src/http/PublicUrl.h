#pragma once

#include <string>
#include <string_view>

struct Request;
struct Settings;

// Scheme and host for absolute links in replies and pages: the configured public address, otherwise
// http:// and the Host the client used (our loopback development setup).
class PublicUrl {
public:
    static std::string base(const Request& request, const Settings& settings);
    // A stored "/media/..." path made absolute; other texts unchanged.
    static std::string absolute(std::string_view pathOrUrl, const std::string& base);
    // 127.0.0.0/8, ::1 or "localhost".
    static bool isLoopback(const std::string& host);
};
