#pragma once

#include <string>
#include <string_view>

// Makes a request target fit for the access log: the values of secret keys (passwords, digests, login
// and push tokens, reset and share codes) and the token segment of a device registration become "***",
// and so does personal data: e-mail addresses (any value with an "@", under whatever key) and people's
// names.
class LogRedactor {
public:
    static std::string redact(std::string_view target);
    static bool isSecretKey(std::string_view key);
    static bool isPersonalKey(std::string_view key);
};
