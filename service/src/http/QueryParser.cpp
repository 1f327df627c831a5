/*
 * Splits encoded pairs, decodes each side and checks the result, and also encodes texts for
 * output. Parsing cuts at "&" and at the first "=" before it decodes, so an escaped separator
 * stays part of its key or value. One bad piece makes the whole parse give nothing.
 */
#include "http/QueryParser.h"

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::string> QueryParser::decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both hex digits must exist: "%4" has size 2, and 0 + 2 >= 2 refuses it, while "%41"
            // passes.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    // The check waits for the full output because one character may be spread over several
    // escapes, as in "%C3%A9".
    if (!isUtf8(out))
        return std::nullopt;
    return out;
}

bool QueryParser::isUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0)
            return false; // no NUL inside a value: it would cut texts short further down
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        std::uint32_t code = 0;
        // The lead byte tells how many bytes follow and gives the top bits of the code point. A
        // continuation byte in this place matches no pattern and is refused.
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + extra >= text.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each further byte adds six bits: C3 A9 starts with 3, and 3 * 64 + 0x29 gives 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        // A character has one valid length, so C0 AF, a two-byte spelling of 0x2F, is refused.
        // Surrogates and codes above 0x10FFFF are refused below.
        const bool overlong =
            (extra == 1 && code < 0x80) || (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::optional<Params> QueryParser::parse(std::string_view text)
{
    Params params;
    std::size_t count = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        // Empty pieces, as in "a=1&&b=2" or after a trailing "&", are skipped and do not count
        // towards the limit.
        if (!piece.empty()) {
            if (++count > kMaxPairs)
                return std::nullopt;
            const std::size_t eq = piece.find('=');
            // Without "=" the whole piece is the key and the value is empty; "a=b=c" gives key "a"
            // and value "b=c".
            auto key = decode(piece.substr(0, eq));
            auto value = decode(eq == std::string_view::npos ? std::string_view{} : piece.substr(eq + 1));
            if (!key || !value || key->empty())
                return std::nullopt;
            params.add(std::move(*key), std::move(*value));
        }
        start = end + 1;
    }
    return params;
}

std::string QueryParser::encode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Room for the worst case, where each byte becomes three characters. A space is written as
    // "%20", which decode() reads back just as it does "+".
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}
