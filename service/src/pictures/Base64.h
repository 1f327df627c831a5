#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Reads the Base64 text of an uploaded picture. Line breaks are skipped (MIME wraps at 76), and a space
// is read as "+": a form body that sent "+" unescaped reaches us with it decoded to a space. Anything else
// outside the alphabet, padding inside the text, or a length no encoder writes, gives nothing.
class Base64 {
public:
    static std::optional<std::string> decode(std::string_view text, std::size_t maxBytes);
};
