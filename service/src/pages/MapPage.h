#pragma once

#include "store/Records.h"

#include <string>
#include <vector>

// The Leaflet page of the companies around a position. A tap on a pin goes to /gm/detail/ID, whose
// last segment the app reads as the company id. Without a tile address the pins stand on a plain ground.
class MapPage {
public:
    struct View {
        double lat = 0;
        double lon = 0;
        int zoom = 16;
        std::string tileUrl;
        std::string tileAttribution;
    };
    static std::string render(const View& view, const std::vector<CompanyHit>& companies);
};
