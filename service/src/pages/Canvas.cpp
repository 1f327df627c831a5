/*
 * Draws filled shapes into a row-by-row array of palette indices. fill and rect write to the array
 * directly, circle stacks rects one pixel high, and line tests the pixels around its band and
 * writes through set. Shapes are clipped to the picture, so a caller may draw partly outside it,
 * and a later shape overwrites an earlier one without blending.
 */
#include "pages/Canvas.h"

#include <algorithm>
#include <cmath>

Canvas::Canvas(int width, int height, std::vector<Color> palette)
    : m_width(width)
    , m_height(height)
    , m_palette(std::move(palette))
    , m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0)
{
}

void Canvas::set(int x, int y, std::uint8_t color)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_pixels[static_cast<std::size_t>(y) * m_width + x] = color;
}

void Canvas::fill(std::uint8_t color)
{
    std::fill(m_pixels.begin(), m_pixels.end(), color);
}

void Canvas::rect(int x, int y, int w, int h, std::uint8_t color)
{
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    // A box beside the picture gives x1 below x0, which counts as no pixels.
    const int x1 = std::min(m_width, x + w), y1 = std::min(m_height, y + h);
    for (int yy = y0; yy < y1; ++yy)
        std::fill_n(m_pixels.begin() + static_cast<std::ptrdiff_t>(yy) * m_width + x0, std::max(0, x1 - x0),
                    color);
}

void Canvas::circle(int cx, int cy, int radius, std::uint8_t color)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        // Radius 5 at dy 3 gives half 4, so a row of 9 pixels; at dy 5 a single pixel is left.
        const int half = static_cast<int>(std::sqrt(double(radius * radius - dy * dy)));
        rect(cx - half, cy + dy, 2 * half + 1, 1, color);
    }
}

void Canvas::line(double x0, double y0, double x1, double y1, double width, std::uint8_t color)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    const int minX = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) - width)));
    const int maxX = std::min(m_width - 1, static_cast<int>(std::ceil(std::max(x0, x1) + width)));
    const int minY = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - width)));
    const int maxY = std::min(m_height - 1, static_cast<int>(std::ceil(std::max(y0, y1) + width)));
    const double half2 = width * width / 4;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            // t is the nearest point's place along the segment. Clamping it rounds the band's
            // ends, and a line of zero length becomes a dot.
            double t = length2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / length2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double px = x0 + t * dx - x, py = y0 + t * dy - y;
            if (px * px + py * py <= half2)
                set(x, y, color);
        }
}
