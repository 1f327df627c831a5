#pragma once

#include <string>

// A street-map picture around a position, drawn by us, for development without the real static-map
// service: the demo streets (DemoStreets) that the demo map tiles show around the same place.
class StaticMapRenderer {
public:
    static constexpr int kMaxSide = 1280;

    static std::string png(double lat, double lon, int zoom, int width, int height);
};
