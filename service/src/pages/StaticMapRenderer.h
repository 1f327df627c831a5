#pragma once

#include <string>

// A street-map picture around a position, drawn by us, for development without the real static-map
// service: blocks, streets and a park laid out from the position, so each place looks its own.
class StaticMapRenderer {
public:
    static constexpr int kMaxSide = 1280;

    static std::string png(double lat, double lon, int zoom, int width, int height);
};
