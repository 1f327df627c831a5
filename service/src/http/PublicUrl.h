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
    // The same as the part of `base` that goes in front, and the text after it: a reply writes both
    // without making the whole.
    struct Parts {
        std::string_view prefix;
        std::string_view rest;
    };
    static Parts absoluteParts(std::string_view pathOrUrl, std::string_view base);
    // 127.0.0.0/8, ::1 or "localhost".
    static bool isLoopback(const std::string& host);
};
