#pragma once

#include <cstdint>
#include <string>

// The logos and offer pictures of the demo catalogue, drawn from a number so that a million companies
// need no stored pictures: /media/demo/logo/N.png and /media/demo/offer/N.png.
class DemoPictures {
public:
    static std::string logo(std::uint32_t seed);
    static std::string offer(std::uint32_t seed);
};
