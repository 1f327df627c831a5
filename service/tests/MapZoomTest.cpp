/*
 * Checks how MapZoom::startZoom widens a requested zoom until enough companies around the centre
 * are in view. Each case gives the points and the exact zoom expected; the test then asks inView
 * whether that zoom is wide enough and no wider than needed.
 */
#include "pages/MapZoom.h"

#include <cctype>
#include <gtest/gtest.h>

namespace {

struct ZoomCase {
    const char* name;
    int requested;
    std::vector<MapZoom::Point> points;
    // The view doubles with each step out: ±0.002° at zoom 16 is ±0.016° at 13, the first to hold
    // points 0.009° away, and ±0.064° at 11, the first to hold one at 0.05°.
    int expected;
};

// Around Prague's old town square; 0.001° of latitude is about 111 m.
constexpr MapZoom::Point kCentre{50.0875, 14.4213};

// Alternates between south and north of the centre: ring(3, 0.0005) gives latitudes 50.0870,
// 50.0880 and 50.0870. Repeated points count separately.
std::vector<MapZoom::Point> ring(int count, double degrees)
{
    std::vector<MapZoom::Point> points;
    for (int i = 0; i < count; ++i)
        points.push_back({kCentre.lat + (i % 2 ? degrees : -degrees), kCentre.lon});
    return points;
}

std::vector<MapZoom::Point> join(std::vector<MapZoom::Point> a, const std::vector<MapZoom::Point>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class StartZoom : public testing::TestWithParam<ZoomCase> {};

TEST_P(StartZoom, ZoomsOutUntilTheNearestAreInView)
{
    const ZoomCase& c = GetParam();
    const int zoom = MapZoom::startZoom(kCentre, c.requested, c.points);
    EXPECT_EQ(zoom, c.expected);
    // The rule's promise: at the chosen zoom the nearest are in view, one step closer they were not.
    const int wanted = std::min<int>(MapZoom::kWanted, static_cast<int>(c.points.size()));
    // At the widest zoom the count may fall short, as with points on another continent.
    if (zoom > MapZoom::kMinZoom)
        EXPECT_GE(MapZoom::inView(kCentre, zoom, c.points, {}), wanted);
    if (zoom < c.requested)
        EXPECT_LT(MapZoom::inView(kCentre, zoom + 1, c.points, {}), wanted);
}

// At zoom 16 the default view shows about ±0.002° of latitude around the centre.
INSTANTIATE_TEST_SUITE_P(
    MapPage, StartZoom,
    testing::Values(ZoomCase{"no companies keep the zoom", 16, {}, 16},
                    ZoomCase{"eight close ones keep the zoom", 16, ring(8, 0.0005), 16},
                    ZoomCase{"three close ones are all there are", 16, ring(3, 0.0005), 16},
                    ZoomCase{"eight a kilometre away", 16, ring(8, 0.009), 13},
                    ZoomCase{"seven close and the eighth far", 16, join(ring(7, 0.0005), ring(1, 0.05)), 11},
                    ZoomCase{"many close, more far away: eight suffice", 16,
                             join(ring(8, 0.0005), ring(20, 0.5)), 16},
                    ZoomCase{"another continent stops at the widest zoom", 16, ring(8, 40), MapZoom::kMinZoom}),
    [](const testing::TestParamInfo<ZoomCase>& info) {
        // GoogleTest allows only letters, digits and underscores here, and names must stay unique
        // after the replacement.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

} // namespace
