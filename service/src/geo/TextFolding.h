#pragma once

#include <string>
#include <string_view>

// Lowercase without diacritics, for matching town names the way people type them ("Plzen" = "Plzeň").
class TextFolding {
public:
    static std::string fold(std::string_view utf8);
};
