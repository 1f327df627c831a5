#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// A picture of palette indices for the pictures we draw ourselves (map tiles, demo logos and offers).
class Canvas {
public:
    struct Color {
        std::uint8_t r, g, b;
    };

    Canvas(int width, int height, std::vector<Color> palette);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<Color>& palette() const { return m_palette; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    // Pixels of this palette index are see-through (a round logo's corners).
    void setTransparent(std::uint8_t color) { m_transparent = color; }
    std::optional<std::uint8_t> transparent() const { return m_transparent; }

    void fill(std::uint8_t color);
    void rect(int x, int y, int w, int h, std::uint8_t color);
    void circle(int cx, int cy, int radius, std::uint8_t color);
    // A straight band of the given width between two points.
    void line(double x0, double y0, double x1, double y1, double width, std::uint8_t color);

private:
    void set(int x, int y, std::uint8_t color);

    int m_width;
    int m_height;
    std::vector<Color> m_palette;
    std::vector<std::uint8_t> m_pixels;
    std::optional<std::uint8_t> m_transparent;
};
