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
    // The part of `base` a stored text takes in front to be absolute: none (a full address, or not a
    // path), the scheme only ("//host/path" names its own host), or all of it ("/media/...").
    enum class Anchor : char { None = '0', Scheme = '1', Base = '2' };
    static Anchor anchorOf(std::string_view pathOrUrl);
    static std::string_view prefix(Anchor anchor, std::string_view base);
    // 127.0.0.0/8, ::1 or "localhost".
    static bool isLoopback(const std::string& host);
};
