#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The logos and offer pictures of the demo catalogue, drawn from a number so that a million companies
// need no stored pictures: /media/demo/logo/N.png and /media/demo/offer/N.png, or with the company's
// kind of business first (/media/demo/logo/K-N.png), the kind's own sign: a cup for a café, scissors
// for a hairdresser and so on.
class DemoPictures {
public:
    // The kinds, in the demo catalogue's order of categories.
    static constexpr int kKinds = 16;

    static std::string logo(std::uint32_t seed, std::optional<int> kind = std::nullopt);
    static std::string offer(std::uint32_t seed, std::optional<int> kind = std::nullopt);
};
