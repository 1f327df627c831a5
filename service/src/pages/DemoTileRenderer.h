#pragma once

#include <string>

// The demo map's tiles (DemoStreets), addressed as Leaflet asks for them.
class DemoTileRenderer {
public:
    static constexpr int kSide = 256;
    static constexpr int kMaxZoom = 19;
    // The tile template that points the map page at them: `--tile-url /tiles/{z}/{x}/{y}.png`.
    static constexpr const char* kTemplate = "/tiles/{z}/{x}/{y}.png";

    // The tile's PNG; `x` and `y` lie in [0, 2^zoom).
    static std::string png(int zoom, int x, int y);
};
