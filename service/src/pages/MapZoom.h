#pragma once

#include <vector>

// The zoom the map page opens at: the one asked for, or further out until the nearest companies are in
// view, so a user in a quiet area does not look at an empty map.
class MapZoom {
public:
    struct Point {
        double lat = 0;
        double lon = 0;
    };
    // The view in CSS pixels. The default is the map area of the smallest phone the app runs on, so the
    // companies are in view on every device.
    struct Viewport {
        double width = 320;
        double height = 360;
        double margin = 24; // a pin this close to the edge is cut off
    };

    static constexpr int kWanted = 8;
    static constexpr int kMinZoom = 3;

    // The zoom asked for, or the first one further out at which `kWanted` of `points` (all of them when
    // there are fewer) stand in the view around `center`; never below `kMinZoom`.
    static int startZoom(Point center, int requested, const std::vector<Point>& points,
                         const Viewport& viewport);
    static int startZoom(Point center, int requested, const std::vector<Point>& points);
    static int inView(Point center, int zoom, const std::vector<Point>& points, const Viewport& viewport);
};
