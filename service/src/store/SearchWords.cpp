/*
 * Cuts a text into words in one pass over its bytes, which are kept as they are, without folding.
 * `of` and `all` differ only in how many words they keep.
 */
#include "store/SearchWords.h"

#include <cctype>

namespace {

std::vector<std::string> split(const std::string& text, std::size_t most)
{
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!word.empty() && words.size() < most)
            words.push_back(word);
        word.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // The sign's second byte is skipped with it; left in, it would start the next word.
        if (c == 0xC2 && next >= 0xA0 && next <= 0xBF) {
            flush();
            ++i;
        } else if (c == 0xE2 && (next == 0x80 || next == 0x81) && i + 2 < text.size()) {
            // All three bytes go, for the same reason.
            flush();
            i += 2;
        } else if (c >= 0x80 || std::isalnum(c)) {
            word += text[i];
        } else {
            flush();
        }
    }
    flush();
    return words;
}

} // namespace

std::vector<std::string> SearchWords::of(const std::string& text)
{
    return split(text, 8);
}

std::vector<std::string> SearchWords::all(const std::string& text)
{
    // A word takes at least one byte, so this limit never cuts any off.
    return split(text, text.size());
}
