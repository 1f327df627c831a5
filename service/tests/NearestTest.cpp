// Nearest-first answers against a plain reference: every searchable company's exact great-circle
// distance, sorted, over a catalogue spread across the country and a few companies on both sides of
// the zero lines, at positions of every density.
#include "demo/DemoCatalogue.h"
#include "geo/GeoMath.h"
#include "store/sqlite/SqliteConnection.h"
#include "store/sqlite/SqliteStore.h"
#include "support/ScratchSqliteFile.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Row {
    std::int64_t id;
    double lat, lon;
    std::int64_t categoryId;
    bool jobs;
};

struct Catalogue {
    ScratchSqliteFile file{"velmora-nearest"};
    SqliteStore store;
    std::vector<Row> rows; // the searchable companies, read back from the file

    Catalogue()
    {
        std::string error;
        if (!store.open(file.string(), error))
            throw std::runtime_error(error);
        DemoCatalogue demo(6000);
        const auto users = demo.users();
        // Around both zero lines, two at one spot so that ties need their rule, and two whose distances
        // from Sydney's centre differ by half a metre, less than single-precision positions can tell.
        const std::vector<std::pair<double, double>> places = {{0.01, -0.01},
                                                             {-0.02, 0.03},
                                                             {0.3, -0.4},
                                                             {-0.5, -0.5},
                                                             {0.05, 0.05},
                                                             {0.05, 0.05},
                                                             {-33.868051, 151.211098},
                                                             {-33.868045, 151.211096},
                                                             {0.2, 0.1}};
        std::size_t extra = 0;
        store.importCatalogue(demo.categories(), users,
                              [&](CompanyImport& c) {
                                  if (demo.next(c))
                                      return true;
                                  if (extra == places.size())
                                      return false;
                                  c.company.nazev = "Nula " + std::to_string(extra);
                                  c.company.categoryId = 1;
                                  c.company.lat = places[extra].first;
                                  c.company.lon = places[extra].second;
                                  c.company.prace = extra % 2 == 0;
                                  ++extra;
                                  return true;
                              },
                              {});
        SqliteConnection db;
        if (!db.open(file.string(), error))
            throw std::runtime_error(error);
        auto s = db.prepare("SELECT id, gps_lat, gps_lon, IFNULL(category_id, 0), prace FROM company "
                            "WHERE visible = 1 AND gps_lat IS NOT NULL AND gps_lon IS NOT NULL "
                            "AND gps_lat != 0 AND gps_lon != 0");
        while (s.step())
            rows.push_back({s.integer(0), s.real(1), s.real(2), s.integer(3), s.integer(4) != 0});
    }

    // The reference: all companies in the box, by exact distance, ties by id.
    std::vector<std::int64_t> expected(const Box& box, std::size_t offset, std::size_t limit, bool jobsOnly,
                                       std::optional<std::int64_t> categoryId) const
    {
        const double dLat = GeoMath::latitudeSpan(box.halfSideKm);
        const double dLon = GeoMath::longitudeSpan(box.halfSideKm, box.centerLat);
        std::vector<std::pair<double, std::int64_t>> inBox;
        for (const auto& r : rows) {
            if (std::abs(r.lat - box.centerLat) > dLat || std::abs(r.lon - box.centerLon) > dLon)
                continue;
            if ((jobsOnly && !r.jobs) || (categoryId && r.categoryId != *categoryId))
                continue;
            inBox.emplace_back(GeoMath::distanceKm(box.centerLat, box.centerLon, r.lat, r.lon), r.id);
        }
        std::sort(inBox.begin(), inBox.end());
        std::vector<std::int64_t> ids;
        for (std::size_t i = offset; i < std::min(inBox.size(), offset + limit); ++i)
            ids.push_back(inBox[i].second);
        return ids;
    }
};

Catalogue& catalogue()
{
    static const auto instance = std::make_unique<Catalogue>();
    return *instance;
}

std::vector<std::int64_t> idsOf(const std::vector<CompanyHit>& hits)
{
    std::vector<std::int64_t> ids;
    for (const auto& h : hits)
        ids.push_back(h.company.id);
    return ids;
}

struct Place {
    const char* name;
    double lat, lon, square;
    std::size_t atLeast; // companies in the first page, so that no case passes empty by accident
};

class Nearest : public ::testing::TestWithParam<Place> {};

TEST_P(Nearest, MatchesTheExactOrderOnEveryPageAndFilter)
{
    const Place p = GetParam();
    auto& c = catalogue();
    const Box box{p.lat, p.lon, p.square};
    EXPECT_GE(c.expected(box, 0, 25, false, std::nullopt).size(), p.atLeast);
    for (const std::size_t offset : {0u, 25u}) {
        const auto got = idsOf(c.store.nearest(box, offset, 25));
        EXPECT_EQ(got, c.expected(box, offset, 25, false, std::nullopt)) << "offset " << offset;
    }
    // Where a page ends is decided by the exact distances too.
    EXPECT_EQ(idsOf(c.store.nearest(box, 0, 1)), c.expected(box, 0, 1, false, std::nullopt));
    // A search without words is nearest first with its filters.
    SearchQuery query;
    query.box = box;
    query.jobsOnly = true;
    EXPECT_EQ(idsOf(c.store.search(query)), c.expected(box, 0, 100, true, std::nullopt));
    query.jobsOnly = false;
    query.categoryId = 1;
    EXPECT_EQ(idsOf(c.store.search(query)), c.expected(box, 0, 100, false, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Positions, Nearest,
    ::testing::Values(Place{"PragueCentre", 50.0875, 14.4213, 10, 25},
                      Place{"DefaultPosition", 50.0, 15.0, 1, 3}, Place{"DefaultWide", 50.0, 15.0, 150, 25},
                      Place{"Village", 49.3, 16.9, 10, 1}, Place{"FarFromAnything", 48.95, 13.0, 40, 1},
                      Place{"FarWithinASmallSquare", 48.95, 13.0, 2, 0},
                      Place{"OutsideTheCountry", 48.2082, 16.3738, 150, 25},
                      Place{"WholeCountry", 49.8, 15.5, 2000, 25}, Place{"ZeroLines", 0.0, 0.0, 100, 7},
                      Place{"SouthWestOfZero", -0.001, -0.001, 60, 5},
                      Place{"TieAtOneSpot", 0.05, 0.05, 1, 2}, Place{"NearTie", -33.87, 151.21, 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NearestIndex, FollowsAPositionSetLater)
{
    auto& c = catalogue();
    // A company without a position joins the index when it gets one.
    CompanyImport item;
    SqliteConnection db;
    std::string error;
    ASSERT_TRUE(db.open(c.file.string(), error));
    ASSERT_TRUE(db.exec("INSERT INTO company (nazev, visible) VALUES ('Bez polohy', 1)"));
    const auto id = db.lastInsertId();
    const Box box{-10.0, -10.0, 5};
    EXPECT_TRUE(c.store.nearest(box, 0, 5).empty());
    ASSERT_TRUE(c.store.setMissingPosition(id, -10.001, -10.001));
    EXPECT_EQ(idsOf(c.store.nearest(box, 0, 5)), std::vector<std::int64_t>{id});
}

} // namespace
