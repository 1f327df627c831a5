/*
 * Makes typed text harmless in three passes: bytes become code points, the code points are cleaned
 * and shortened, and the rest is written back as UTF-8 with brackets in whatever looks like a
 * link. Working on code points keeps a cut from splitting a character and lets the length count
 * characters, not bytes.
 */
#include "mail/MailText.h"

#include <vector>

namespace {

// The text's code points; a byte that starts no valid UTF-8 sequence stands as a control character,
// which becomes a space.
std::vector<char32_t> codePoints(std::string_view text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A
        // continuation byte such as 0xA9 matches none and gives 0.
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1f : length == 3 ? lead & 0x0f : lead & 0x07;
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xc0) == 0x80;
            // Each further byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9, "é".
            c = (c << 6) | (next & 0x3f);
        }
        if (!valid) {
            // Only one byte is skipped, so a valid character right after a broken one is still
            // read.
            out.push_back(0x1a);
            ++i;
            continue;
        }
        out.push_back(c);
        i += length;
    }
    return out;
}

bool breaksTheLine(char32_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}

bool isAlphanumeric(char32_t c)
{
    // Everything from 0xC0 up counts as a letter, so domains with accented or non-Latin letters
    // are caught too.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xc0;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

} // namespace

std::string MailText::line(std::string_view text, std::size_t maxCharacters)
{
    // One line, single spaces, trimmed.
    std::vector<char32_t> plain;
    for (char32_t c : codePoints(text)) {
        if (breaksTheLine(c) || c == '\t')
            c = ' ';
        // Drops leading and repeated spaces, also those just made from breaks: "a \n b" becomes "a
        // b".
        if (c == ' ' && (plain.empty() || plain.back() == ' '))
            continue;
        plain.push_back(c);
    }
    while (!plain.empty() && plain.back() == ' ')
        plain.pop_back();
    const bool cut = plain.size() > maxCharacters;
    if (cut) {
        // Leaves room for the "…": with a limit of 10, a text of 12 characters keeps 9.
        plain.resize(maxCharacters > 0 ? maxCharacters - 1 : 0);
        while (!plain.empty() && plain.back() == ' ')
            plain.pop_back();
    }

    // A scheme's "://" and a dot before a word of two characters or more (a domain, "www.") are what
    // mail programs turn into links; a dot before a single letter ("s.r.o.") is left alone.
    std::string out;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const char32_t c = plain[i];
        // Past the end this gives 0, which matches no test below, so looking ahead needs no bounds
        // checks.
        const auto at = [&](std::size_t k) { return k < plain.size() ? plain[k] : char32_t(0); };
        if (c == ':' && at(i + 1) == '/' && at(i + 2) == '/') {
            out += "[:]";
            continue;
        }
        // Numbers follow the same rule: "3.14" becomes "3[.]14", while "3.5" stays.
        if (c == '.' && i > 0 && isAlphanumeric(plain[i - 1]) && isAlphanumeric(at(i + 1)) &&
            isAlphanumeric(at(i + 2))) {
            out += "[.]";
            continue;
        }
        appendUtf8(out, c);
    }
    if (cut)
        out += "…";
    return out;
}
