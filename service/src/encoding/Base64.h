#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Base64 in the standard alphabet, as the app writes uploaded pictures.
class Base64 {
public:
    static std::string encode(std::string_view bytes);
    // At most `maxBytes` bytes, or nothing. Line breaks are skipped (MIME wraps at 76), and a space is
    // read as "+": a form body that sent "+" unescaped reaches us with it decoded to a space. Anything
    // else outside the alphabet, padding inside the text, or a length no encoder writes, gives nothing.
    static std::optional<std::string> decode(std::string_view text, std::size_t maxBytes);
};
