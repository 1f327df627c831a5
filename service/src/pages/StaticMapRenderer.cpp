/*
 * Finds the centre in Web Mercator world pixels and has the demo streets drawn for the window
 * around it, returned as PNG bytes.
 */
#include "pages/StaticMapRenderer.h"

#include "pages/DemoStreets.h"
#include "pages/PngWriter.h"

#include <cmath>
#include <numbers>

std::string StaticMapRenderer::png(double lat, double lon, int zoom, int width, int height)
{
    // World pixel coordinates of the centre in Web Mercator at this zoom.
    const double scale = 256.0 * std::pow(2.0, zoom);
    const double cx = (lon + 180.0) / 360.0 * scale;
    const double latRad = lat * std::numbers::pi / 180.0;
    const double cy = (1 - std::log(std::tan(latRad) + 1 / std::cos(latRad)) / std::numbers::pi) / 2 * scale;
    // Half the size comes off each way to get from the centre to the window's left and top edge.
    return PngWriter::encode(DemoStreets::draw(width, height, zoom, cx - width / 2.0, cy - height / 2.0));
}
