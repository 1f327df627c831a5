/*
 * Draws an invented street map around a position. The position is projected to world pixels, a
 * grid of blocks counted from the world's origin covers the picture, and one avenue is laid on top
 * before PngWriter encodes it. Colours and the avenue's course come from mix(), not from a random
 * source, so the same arguments give the same picture.
 */
#include "pages/StaticMapRenderer.h"

#include "pages/Canvas.h"
#include "pages/PngWriter.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// The values are indexes into the palette given to the canvas in png(), so both must keep the same
// order.
enum : std::uint8_t { Street, Block, Edge, Park, Water, Avenue };

// Hashes a pair of grid numbers. The casts to unsigned make negative numbers and overflow wrap in
// a defined way.
std::uint32_t mix(std::int64_t a, std::int64_t b)
{
    std::uint64_t h = static_cast<std::uint64_t>(a) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(b) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return static_cast<std::uint32_t>(h >> 32);
}

} // namespace

std::string StaticMapRenderer::png(double lat, double lon, int zoom, int width, int height)
{
    Canvas canvas(width, height,
                  {{255, 255, 255},
                   {232, 228, 218},
                   {200, 196, 186},
                   {196, 224, 176},
                   {170, 205, 235},
                   {252, 214, 120}});
    canvas.fill(Street);
    // World pixel coordinates of the centre in Web Mercator at this zoom.
    const double scale = 256.0 * std::pow(2.0, zoom);
    // Longitude 0 and latitude 0 fall in the middle: at zoom 1 the world is 512 pixels wide and
    // the centre is (256, 256). y grows southwards.
    const double cx = (lon + 180.0) / 360.0 * scale;
    const double latRad = lat * std::numbers::pi / 180.0;
    const double cy = (1 - std::log(std::tan(latRad) + 1 / std::cos(latRad)) / std::numbers::pi) / 2 * scale;
    // Blocks of about 40 m, whatever the zoom.
    const double metersPerPixel = 156543.03392 * std::cos(latRad) / std::pow(2.0, zoom);
    // On the equator 40 m is about 67 pixels at zoom 18 but 8 at zoom 15, where the floor of 24
    // takes over and a block stands for more than 40 m.
    const double spacing = std::max(24.0, 40.0 / metersPerPixel);
    const double streetWidth = std::max(3.0, spacing / 6);
    const double left = cx - width / 2.0, top = cy - height / 2.0;

    // Starts one cell early, so blocks cut by the left and top edges are drawn too.
    const auto firstI = static_cast<std::int64_t>(std::floor(left / spacing)) - 1;
    const auto firstJ = static_cast<std::int64_t>(std::floor(top / spacing)) - 1;
    // Streets are what the blocks leave free; a block now and then is a park or a pond.
    for (std::int64_t i = firstI; i * spacing < left + width + spacing; ++i)
        for (std::int64_t j = firstJ; j * spacing < top + height + spacing; ++j) {
            const int x = static_cast<int>(std::lround(i * spacing - left + streetWidth / 2));
            const int y = static_cast<int>(std::lround(j * spacing - top + streetWidth / 2));
            const int side = static_cast<int>(spacing - streetWidth);
            const std::uint32_t h = mix(i, j);
            // One pixel larger on each side; the block drawn over it leaves that pixel as an
            // outline.
            canvas.rect(x - 1, y - 1, side + 2, side + 2, Edge);
            canvas.rect(x, y, side, side, h % 11 == 0 ? Park : h % 37 == 0 ? Water : Block);
        }
    // One avenue crosses the picture, its course taken from the position.
    const std::uint32_t h =
        mix(static_cast<std::int64_t>(cx / (spacing * 8)), static_cast<std::int64_t>(cy / (spacing * 8)));
    // The remainder is made signed before the subtraction, or it would wrap below zero. The slope
    // runs from -0.7 to 0.7.
    const double slope = (static_cast<int>(h % 5) - 2) * 0.35;
    const double y0 = height / 2.0 + (static_cast<int>(h % 7) - 3) * spacing / 2;
    // Drawn first and wider than the avenue, so a rim remains on both sides.
    canvas.line(-10, y0 - slope * width / 2, width + 10, y0 + slope * width / 2, streetWidth * 1.8, Edge);
    canvas.line(-10, y0 - slope * width / 2, width + 10, y0 + slope * width / 2, streetWidth * 1.5, Avenue);
    return PngWriter::encode(canvas);
}
