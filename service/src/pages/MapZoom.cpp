/*
 * Projects points to map pixels and steps the zoom out until enough of them fall inside the view.
 * startZoom repeats the count of inView at each step.
 */
#include "pages/MapZoom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Web Mercator at zoom 0: the world is 256 pixels square, as Leaflet draws it.
double worldX(double lon)
{
    return (lon + 180.0) / 360.0 * 256.0;
}

double worldY(double lat)
{
    // The tangent grows without bound towards the poles; at this latitude the projected world is a
    // square.
    const double clamped = std::clamp(lat, -85.0511, 85.0511) * std::numbers::pi / 180.0;
    return (1.0 - std::log(std::tan(clamped) + 1.0 / std::cos(clamped)) / std::numbers::pi) / 2.0 * 256.0;
}

} // namespace

int MapZoom::inView(Point center, int zoom, const std::vector<Point>& points, const Viewport& viewport)
{
    const double scale = std::ldexp(1.0, zoom);
    // The default viewport leaves 136 pixels to each side and 156 up and down.
    const double halfW = viewport.width / 2 - viewport.margin;
    const double halfH = viewport.height / 2 - viewport.margin;
    const double cx = worldX(center.lon);
    const double cy = worldY(center.lat);
    int count = 0;
    for (const Point& p : points) {
        double dx = worldX(p.lon) - cx;
        // The short way round the antimeridian.
        if (dx > 128)
            dx -= 256;
        else if (dx < -128)
            dx += 256;
        const double dy = worldY(p.lat) - cy;
        if (std::abs(dx) * scale <= halfW && std::abs(dy) * scale <= halfH)
            ++count;
    }
    return count;
}

int MapZoom::startZoom(Point center, int requested, const std::vector<Point>& points, const Viewport& viewport)
{
    const int wanted = std::min<int>(kWanted, static_cast<int>(points.size()));
    int zoom = requested;
    // A company 0.01 degrees east lies 466 pixels away at zoom 16, 233 at 15 and 116.5 at 14, the
    // first that fits. With no points the requested zoom stays.
    while (zoom > kMinZoom && inView(center, zoom, points, viewport) < wanted)
        --zoom;
    return zoom;
}

int MapZoom::startZoom(Point center, int requested, const std::vector<Point>& points)
{
    return startZoom(center, requested, points, Viewport{});
}
