#pragma once

#include <string>
#include <string_view>

// MD5 as lowercase hex: only to turn a password typed on our reset page into the digest the app would
// send for it, so both lead to the same argon2id check. Never used to protect anything by itself.
class Md5 {
public:
    static std::string hex(std::string_view data);
};
