#include "pages/DemoStreets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

enum : std::uint8_t { Street, Block, Edge, Park, Water, Avenue };

// A block's side at zoom 18, in pixels of that zoom (about 37 m in central Europe).
constexpr double kBlockAt18 = 96;
// Streets closer than this on the screen leave only every second, fourth... of them.
constexpr double kNarrowestBlock = 24;
// Every eighth street of those drawn is an avenue.
constexpr std::int64_t kAvenueEvery = 8;
// A large park's side, in blocks.
constexpr std::int64_t kLargePark = 4;

std::uint32_t mix(std::int64_t a, std::int64_t b)
{
    std::uint64_t h = static_cast<std::uint64_t>(a) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(b) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return static_cast<std::uint32_t>(h >> 32);
}

} // namespace

Canvas DemoStreets::draw(int width, int height, int zoom, double left, double top)
{
    Canvas canvas(width, height,
                  {{255, 255, 255},
                   {232, 228, 218},
                   {200, 196, 186},
                   {196, 224, 176},
                   {170, 205, 235},
                   {252, 214, 120}});
    canvas.fill(Block);
    // Street n of the zoom-18 grid lies at n * pitch world pixels; at lower zooms only every `step`-th
    // street is drawn, so those that remain are the same streets.
    const double pitch = kBlockAt18 * std::ldexp(1.0, zoom - 18);
    std::int64_t step = 1;
    while (pitch * static_cast<double>(step) < kNarrowestBlock)
        step *= 2;
    const double spacing = pitch * static_cast<double>(step);
    const double streetWidth = std::clamp(spacing / 6, 3.0, 16.0);
    // The first zoom-18 street at or before `from` minus one block, rounded down to a drawn one.
    const auto first = [&](double from, std::int64_t every) {
        const auto n = static_cast<std::int64_t>(std::floor(from / pitch)) - every;
        return n - ((n % every) + every) % every;
    };

    // Now and then four by four blocks make a large park, seen from further out too, while it is large
    // enough to read: further out a tile would hold billions of them (a whole-world tile took a minute).
    const double parkPitch = pitch * kLargePark;
    if (parkPitch >= kNarrowestBlock)
        for (std::int64_t i = first(left, kLargePark) / kLargePark; i * parkPitch < left + width; ++i)
            for (std::int64_t j = first(top, kLargePark) / kLargePark; j * parkPitch < top + height; ++j) {
                if (mix(i, -j) % 9 == 0) {
                    const int side = static_cast<int>(std::ceil(parkPitch));
                    canvas.rect(static_cast<int>(std::lround(i * parkPitch - left)),
                                static_cast<int>(std::lround(j * parkPitch - top)), side, side, Park);
                }
            }
    // Parks and ponds are zoom-18 blocks, shown while they are large enough to read.
    if (pitch >= 2 * kNarrowestBlock) {
        const int side = static_cast<int>(std::ceil(pitch));
        for (std::int64_t i = first(left, 1); i * pitch < left + width; ++i)
            for (std::int64_t j = first(top, 1); j * pitch < top + height; ++j) {
                const std::uint32_t h = mix(i, j);
                if (h % 11 == 0 || h % 37 == 0)
                    canvas.rect(static_cast<int>(std::lround(i * pitch - left)),
                                static_cast<int>(std::lround(j * pitch - top)), side, side,
                                h % 11 == 0 ? Park : Water);
            }
    }
    // Streets in three layers, so that crossings stay open: the edges of all, the plain streets, the
    // wider yellow avenues.
    enum class Layer { Edges, Streets, Avenues };
    const auto draw = [&](Layer layer) {
        for (const bool vertical : {true, false}) {
            const double from = vertical ? left : top;
            for (std::int64_t n = first(from, step); n * pitch < from + (vertical ? width : height) + spacing;
                 n += step) {
                const bool avenue = (n / step) % kAvenueEvery == 0;
                if (layer != Layer::Edges && avenue != (layer == Layer::Avenues))
                    continue;
                const double band =
                    (avenue ? streetWidth * 1.6 : streetWidth) + (layer == Layer::Edges ? 2 : 0);
                const int a = static_cast<int>(std::lround(n * pitch - from - band / 2));
                const int b = static_cast<int>(std::lround(band));
                const std::uint8_t colour = layer == Layer::Edges ? Edge : avenue ? Avenue : Street;
                if (vertical)
                    canvas.rect(a, 0, b, height, colour);
                else
                    canvas.rect(0, a, width, b, colour);
            }
        }
    };
    for (const Layer layer : {Layer::Edges, Layer::Streets, Layer::Avenues})
        draw(layer);
    return canvas;
}
