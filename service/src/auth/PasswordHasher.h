#pragma once

#include <string>
#include <string_view>

// argon2id over the MD5 digest that the app sends in place of the password, so a leaked database
// yields neither the passwords nor digests that would log in. Parameters: 2 passes over 19 MiB.
class PasswordHasher {
public:
    static std::string hash(std::string_view digest);
    static bool verify(std::string_view stored, std::string_view digest);
    // The app's digest form: 32 lowercase hexadecimal digits.
    static bool isDigest(std::string_view text);
};
