#pragma once

#include "store/Records.h"

#include <string>
#include <vector>

// The Leaflet page of the companies around a position. A tap on a pin shows a small card; a tap on the
// card goes to /gm/detail/ID, whose last segment the app reads as the company id. Without a tile address
// the pins stand on a plain ground.
class MapPage {
public:
    enum class Centre { Device, Place };
    struct View {
        double lat = 0;
        double lon = 0;
        int zoom = 16;
        // The zoom the app asked for; `zoom` may be further out so that the nearest companies show.
        // 0: the same as `zoom`.
        int askedZoom = 0;
        Centre centre = Centre::Device; // the user's dot, or the pin of a place looked up on the map site
        std::string tileUrl;
        std::string tileAttribution;
    };
    static std::string render(const View& view, const std::vector<CompanyHit>& companies);
};
