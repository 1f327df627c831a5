#pragma once

#include <string>

// Map tiles of an invented city for demos and tests, where no real tile server is to be had: a grid of
// blocks whose streets, avenues, parks and ponds stay at the same place at every zoom, so a view pans
// and zooms like a real map. Seamless, since every pixel follows from its world position alone.
class DemoTileRenderer {
public:
    static constexpr int kSide = 256;
    static constexpr int kMaxZoom = 19;
    // The tile template that points the map page at them: `--tile-url /tiles/{z}/{x}/{y}.png`.
    static constexpr const char* kTemplate = "/tiles/{z}/{x}/{y}.png";

    // The tile's PNG; `x` and `y` lie in [0, 2^zoom).
    static std::string png(int zoom, int x, int y);
};
