#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a person typed, made fit for one line of a plain-text mail we send: no line or paragraph breaks
// (CR, LF, NEL, U+2028, U+2029) nor other control characters, runs of spaces as one, at most
// `maxCharacters` characters (a longer text ends in "…"), and nothing a mail program would take for a
// link ("http://x.example" reads "http[:]//x[.]example"). So a name cannot add paragraphs or addresses
// of its own to a mail that carries our name.
class MailText {
public:
    static std::string line(std::string_view text, std::size_t maxCharacters);
};
