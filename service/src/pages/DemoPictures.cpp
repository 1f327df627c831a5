#include "pages/DemoPictures.h"

#include "pages/Canvas.h"
#include "pages/PngWriter.h"

#include <array>

namespace {

constexpr std::array<Canvas::Color, 8> kColors = {{{224, 103, 43},
                                                   {46, 134, 171},
                                                   {88, 160, 80},
                                                   {170, 70, 130},
                                                   {240, 180, 40},
                                                   {60, 70, 90},
                                                   {200, 60, 60},
                                                   {40, 160, 150}}};

std::uint32_t next(std::uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

} // namespace

std::string DemoPictures::logo(std::uint32_t seed)
{
    std::uint32_t s = seed * 2654435761u + 1;
    const auto a = kColors[next(s) % kColors.size()];
    auto b = kColors[next(s) % kColors.size()];
    if (a.r == b.r && a.g == b.g)
        b = {255, 255, 255};
    Canvas c(160, 160, {{255, 255, 255}, a, b, {250, 248, 240}});
    c.fill(0);
    c.circle(80, 80, 76, 1);
    switch (next(s) % 3) {
    case 0: // a ring
        c.circle(80, 80, 50, 2);
        c.circle(80, 80, 30, 1);
        break;
    case 1: // a cross of bands
        c.line(30, 80, 130, 80, 22, 2);
        c.line(80, 30, 80, 130, 22, 2);
        break;
    default: // three dots
        c.circle(50, 90, 16, 2);
        c.circle(80, 60, 16, 3);
        c.circle(110, 90, 16, 2);
    }
    return PngWriter::encode(c);
}

std::string DemoPictures::offer(std::uint32_t seed)
{
    std::uint32_t s = seed * 40503u + 7;
    const auto a = kColors[next(s) % kColors.size()];
    const auto b = kColors[next(s) % kColors.size()];
    Canvas c(480, 270, {{250, 246, 236}, a, b, {255, 255, 255}});
    c.fill(0);
    for (int i = 0; i < 6; ++i)
        c.line(-40 + i * 110.0, 290, 60 + i * 110.0, -20, 34, i % 2 ? 1 : 2);
    c.rect(150, 85, 180, 100, 3);
    c.circle(240, 135, 36, 1);
    return PngWriter::encode(c);
}
