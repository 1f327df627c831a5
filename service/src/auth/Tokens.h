#pragma once

#include <string>
#include <string_view>

// Random secrets handed to clients and the form in which the database keeps them.
class Tokens {
public:
    // 256 random bits as 64 hexadecimal digits.
    static std::string newToken();
    // 128 random bits as 32 hexadecimal digits: share hashes.
    static std::string newShortToken();
    // SHA-256 of the token, as raw bytes: what the store keeps and looks up.
    // A password to mail to a new owner: `length` characters from letters and digits that cannot be
    // mistaken for one another (no 0/O, 1/l/I).
    static std::string newPassword(std::size_t length = 12);
    static std::string storedForm(std::string_view token);
    static std::string hex(std::string_view bytes);
};
