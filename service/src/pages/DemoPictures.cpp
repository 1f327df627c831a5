#include "pages/DemoPictures.h"

#include "pages/Canvas.h"
#include "pages/PngWriter.h"

#include <array>

namespace {

constexpr std::array<Canvas::Color, 8> kColors = {{{224, 103, 43},
                                                   {46, 134, 171},
                                                   {88, 160, 80},
                                                   {170, 70, 130},
                                                   {240, 180, 40},
                                                   {60, 70, 90},
                                                   {200, 60, 60},
                                                   {40, 160, 150}}};

std::uint32_t next(std::uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Draws the kind's sign in a box of `size` centred on (cx, cy): `ink` on `ground` (the ground colour
// cuts holes, as in a cup's handle).
class Sign {
public:
    Sign(Canvas& canvas, double cx, double cy, double size, std::uint8_t ink, std::uint8_t ground)
        : m_c(canvas)
        , m_x(cx - size / 2)
        , m_y(cy - size / 2)
        , m_k(size / 100)
        , m_ink(ink)
        , m_ground(ground)
    {
    }

    void draw(int kind)
    {
        switch (kind) {
        case 0: // restaurant: fork and knife
            band(34, 18, 34, 82, 7);
            band(26, 18, 26, 40, 4);
            band(42, 18, 42, 40, 4);
            band(26, 40, 42, 40, 5);
            band(66, 18, 66, 82, 7);
            band(66, 18, 74, 50, 9);
            break;
        case 1: // café: a cup on its saucer, steam above
            box(26, 42, 40, 30);
            disc(46, 72, 20);
            ring(72, 54, 11, 5);
            band(18, 84, 82, 84, 6);
            band(38, 18, 42, 32, 4);
            band(52, 16, 56, 32, 4);
            break;
        case 2: // bakery: a loaf with its cuts
            disc(50, 56, 32);
            box(18, 56, 64, 24);
            cut(34, 42, 42, 60);
            cut(50, 40, 58, 58);
            cut(66, 44, 72, 58);
            break;
        case 3: // hairdresser: scissors
            ring(32, 72, 12, 6);
            ring(68, 72, 12, 6);
            band(38, 62, 70, 16, 7);
            band(62, 62, 30, 16, 7);
            break;
        case 4: // garage: a wrench
            band(30, 72, 64, 36, 12);
            ring(70, 30, 15, 9);
            cut(76, 18, 86, 28, 10);
            disc(28, 74, 9);
            break;
        case 5: // florist: a flower on its stem
            band(50, 56, 50, 88, 5);
            band(50, 76, 64, 66, 5);
            for (const auto& [x, y] : {std::pair{50.0, 22.0}, {64.0, 34.0}, {58.0, 50.0}, {42.0, 50.0}, {36.0, 34.0}})
                disc(x, y, 11);
            hole(50, 38, 7);
            break;
        case 6: // grocery: a basket
            box(20, 46, 60, 34);
            band(30, 46, 40, 20, 5);
            band(70, 46, 60, 20, 5);
            cut(34, 54, 34, 74, 4);
            cut(50, 54, 50, 74, 4);
            cut(66, 54, 66, 74, 4);
            break;
        case 7: // butcher: a leg of ham with its bone
            disc(40, 56, 24);
            band(40, 56, 74, 26, 14);
            disc(78, 20, 7);
            disc(84, 28, 7);
            break;
        case 8: // pharmacy: a cross
            box(40, 18, 20, 64);
            box(18, 40, 64, 20);
            break;
        case 9: // fitness: a dumbbell
            band(22, 50, 78, 50, 7);
            box(16, 32, 10, 36);
            box(28, 26, 10, 48);
            box(62, 26, 10, 48);
            box(74, 32, 10, 36);
            break;
        case 10: // bookshop: an open book
            box(16, 28, 32, 50);
            box(52, 28, 32, 50);
            cut(22, 40, 42, 40, 3);
            cut(22, 50, 42, 50, 3);
            cut(58, 40, 78, 40, 3);
            cut(58, 50, 78, 50, 3);
            break;
        case 11: // pub: a mug of beer with its head
            box(26, 34, 40, 48);
            disc(34, 30, 10);
            disc(50, 26, 12);
            disc(62, 30, 9);
            ring(72, 56, 12, 6);
            cut(38, 44, 38, 74, 4);
            cut(54, 44, 54, 74, 4);
            break;
        case 12: // confectionery: a cake with a candle
            box(22, 52, 56, 30);
            box(30, 38, 40, 16);
            band(50, 20, 50, 36, 4);
            disc(50, 16, 4);
            cut(22, 66, 78, 66, 4);
            break;
        case 13: // electrical goods: a bulb
            disc(50, 42, 24);
            box(40, 62, 20, 10);
            box(42, 74, 16, 6);
            box(45, 82, 10, 4);
            cut(44, 40, 56, 40, 3);
            break;
        case 14: // ironmonger: a hammer
            band(40, 40, 74, 84, 9);
            box(18, 20, 44, 18);
            box(56, 24, 14, 10);
            break;
        default: // tailor: a needle with its thread
            band(24, 80, 76, 20, 5);
            ring(72, 24, 5, 3);
            band(24, 80, 40, 62, 3);
            band(40, 62, 30, 50, 3);
            band(30, 50, 46, 40, 3);
            break;
        }
    }

private:
    double px(double v) const { return m_x + v * m_k; }
    double py(double v) const { return m_y + v * m_k; }
    int r(double v) const { return static_cast<int>(v * m_k + 0.5); }

    void band(double x0, double y0, double x1, double y1, double w)
    {
        m_c.line(px(x0), py(y0), px(x1), py(y1), w * m_k, m_ink);
    }
    void cut(double x0, double y0, double x1, double y1, double w = 5)
    {
        m_c.line(px(x0), py(y0), px(x1), py(y1), w * m_k, m_ground);
    }
    void box(double x, double y, double w, double h)
    {
        m_c.rect(static_cast<int>(px(x)), static_cast<int>(py(y)), r(w), r(h), m_ink);
    }
    void disc(double x, double y, double radius)
    {
        m_c.circle(static_cast<int>(px(x)), static_cast<int>(py(y)), r(radius), m_ink);
    }
    void hole(double x, double y, double radius)
    {
        m_c.circle(static_cast<int>(px(x)), static_cast<int>(py(y)), r(radius), m_ground);
    }
    void ring(double x, double y, double radius, double w)
    {
        disc(x, y, radius + w / 2);
        hole(x, y, radius - w / 2);
    }

    Canvas& m_c;
    double m_x, m_y, m_k;
    std::uint8_t m_ink, m_ground;
};

} // namespace

std::string DemoPictures::logo(std::uint32_t seed, std::optional<int> kind)
{
    std::uint32_t s = seed * 2654435761u + 1;
    const auto a = kColors[(kind ? static_cast<std::uint32_t>(*kind) : next(s)) % kColors.size()];
    auto b = kColors[next(s) % kColors.size()];
    if (a.r == b.r && a.g == b.g)
        b = {255, 255, 255};
    // Round: the corners are see-through, so the logo sits on any row, also a pressed one.
    Canvas c(160, 160, {{255, 255, 255}, a, b, {250, 248, 240}, {255, 255, 255}});
    c.setTransparent(0);
    c.fill(0);
    c.circle(80, 80, 76, 1);
    if (kind) {
        // The kind's sign in white on the kind's colour.
        Sign(c, 80, 80, 92, 4, 1).draw(*kind);
        return PngWriter::encode(c);
    }
    switch (next(s) % 3) {
    case 0: // a ring
        c.circle(80, 80, 50, 2);
        c.circle(80, 80, 30, 1);
        break;
    case 1: // a cross of bands
        c.line(30, 80, 130, 80, 22, 2);
        c.line(80, 30, 80, 130, 22, 2);
        break;
    default: // three dots
        c.circle(50, 90, 16, 2);
        c.circle(80, 60, 16, 3);
        c.circle(110, 90, 16, 2);
    }
    return PngWriter::encode(c);
}

std::string DemoPictures::offer(std::uint32_t seed, std::optional<int> kind)
{
    std::uint32_t s = seed * 40503u + 7;
    const auto a = kColors[(kind ? static_cast<std::uint32_t>(*kind) : next(s)) % kColors.size()];
    const auto b = kColors[next(s) % kColors.size()];
    if (kind) {
        // A poster: the kind's colour, soft rays, and its sign large on a white disc, off centre.
        Canvas c(480, 270, {{255, 255, 255}, a, {255, 255, 255}, b});
        c.fill(1);
        for (int i = 0; i < 7; ++i)
            c.line(-60 + i * 90.0, 300, 40 + i * 90.0, -30, 26, 3);
        const int cx = 300 + static_cast<int>(next(s) % 60);
        c.circle(cx, 135, 104, 2);
        Sign(c, cx, 135, 150, 1, 2).draw(*kind);
        return PngWriter::encode(c);
    }
    Canvas c(480, 270, {{250, 246, 236}, a, b, {255, 255, 255}});
    c.fill(0);
    for (int i = 0; i < 6; ++i)
        c.line(-40 + i * 110.0, 290, 60 + i * 110.0, -20, 34, i % 2 ? 1 : 2);
    c.rect(150, 85, 180, 100, 3);
    c.circle(240, 135, 36, 1);
    return PngWriter::encode(c);
}
