#pragma once

#include <string>
#include <string_view>

// Makes a request target fit for the access log: the values of secret keys (passwords, digests, login
// and push tokens, reset and share codes) and the token segment of a device registration become "***".
class LogRedactor {
public:
    static std::string redact(std::string_view target);
    static bool isSecretKey(std::string_view key);
};
