/*
 * Converts between bytes and Base64 text. Encoding turns three bytes into four characters and pads
 * the last group. Decoding looks characters up in a table built at compile time, gathers sextets
 * into groups of four, and gives nothing on malformed text or on output past the caller's limit.
 */
#include "encoding/Base64.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Both marks lie above the largest sextet, 63, and kSkip is the lower one, so a single comparison
// in decode() singles out the characters that are not data.
constexpr std::uint8_t kSkip = 0xFE;
constexpr std::uint8_t kBad = 0xFF;

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::uint8_t, 256> table()
{
    std::array<std::uint8_t, 256> t{};
    t.fill(kBad);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    // A space reads as '+', which form decoding turns into a space.
    t[' '] = 62;
    t['\r'] = kSkip;
    t['\n'] = kSkip;
    return t;
}

constexpr auto kTable = table();

} // namespace

std::string Base64::encode(std::string_view bytes)
{
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // The step through unsigned char keeps bytes from 0x80 up from being sign-extended into the
    // neighbouring bits.
    auto byte = [&](std::size_t at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])); };
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    if (i < bytes.size()) {
        // One byte left gives two characters and "==", two give three and "=": "M" becomes "TQ==",
        // "Ma" becomes "TWE=".
        const bool two = i + 1 < bytes.size();
        const std::uint32_t v = byte(i) << 16 | (two ? byte(i + 1) << 8 : 0);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += two ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64::decode(std::string_view text, std::size_t maxBytes)
{
    // Room for the whole groups plus the two bytes that an unpadded tail can carry, capped by the
    // limit.
    std::string out(std::min(maxBytes, text.size() / 4 * 3 + 2), '\0');
    char* to = out.data();
    char* const end = to + out.size();
    std::uint32_t group = 0;
    int held = 0; // sextets in `group`
    std::size_t padding = 0;
    for (const char ch : text) {
        const std::uint8_t v = kTable[static_cast<unsigned char>(ch)];
        if (v >= kSkip) {
            // '=' has no entry of its own in the table and reads as kBad, so it must be caught
            // before the refusal below.
            if (ch == '=') {
                ++padding;
                continue;
            }
            if (v == kSkip)
                continue;
            return std::nullopt;
        }
        // Data after padding is refused; line breaks there are still skipped.
        if (padding > 0)
            return std::nullopt;
        group = (group << 6) | v;
        if (++held == 4) {
            if (end - to < 3)
                return std::nullopt;
            *to++ = static_cast<char>(group >> 16);
            *to++ = static_cast<char>(group >> 8);
            *to++ = static_cast<char>(group);
            group = 0;
            held = 0;
        }
    }
    // A last group of two or three sextets carries one or two bytes; one sextet carries none.
    if (held == 1 || padding > 2 || (padding > 0 && held + padding != 4))
        return std::nullopt;
    if (held > 0 && end - to < held - 1)
        return std::nullopt;
    // Two sextets hold 12 bits and the low 4 are dropped: "TQ" is 19 and 16, so 1232 >> 4 = 77,
    // "M". Three hold 18 bits, of which the low 2 are dropped.
    if (held == 2)
        *to++ = static_cast<char>(group >> 4);
    if (held == 3) {
        *to++ = static_cast<char>(group >> 10);
        *to++ = static_cast<char>(group >> 2);
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}
