#pragma once

#include <string>
#include <string_view>

// The id that ties a request's access line to its reply (the X-Request-Id header) and to what the proxy
// in front logged: the proxy's own when it sent one of a safe form, else a fresh random one.
class RequestId {
public:
    // `offered`, when it is 1 to 64 of `A-Z a-z 0-9 - _ . :`; else 16 fresh hex digits.
    static std::string make(std::string_view offered);
    static bool wellFormed(std::string_view id);
};
