#pragma once

#include <string>
#include <vector>

// The words of a search text, as both stores look them up (each a prefix of some word of a company).
// Punctuation, Latin-1 signs and the general punctuation block (dashes, quotes) separate words like
// spaces do; every other byte from 0x80 up belongs to a word. At most eight words of a search count;
// `all` gives every word of a text (a company's fields, as the vocabulary of the index takes them).
namespace SearchWords {
std::vector<std::string> of(const std::string& text);
std::vector<std::string> all(const std::string& text);
} // namespace SearchWords
