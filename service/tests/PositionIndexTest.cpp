// The position index's nearest walk against a plain reference (every entry in the box, by exact
// great-circle distance, ties by id) over places that make the walk work hard: many companies at one
// address at the page's edge, a village far from anything, a rare filter in a sparse area, a box across
// the date line, the zero lines, near a pole, a nearer company just beyond where the walk looks
// first, and the same after moves and removals.
#include "store/PositionIndex.h"

#include "geo/GeoMath.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace {

constexpr std::int32_t kRareCategory = 99;

struct World {
    std::vector<PositionIndex::Entry> entries;
    PositionIndex index;

    World()
    {
        std::mt19937_64 random(18);
        std::int64_t id = 1;
        const auto add = [&](double lat, double lon, std::int32_t category) {
            entries.push_back({id, lat, lon, category, id % 3 == 0});
            id += 1 + static_cast<std::int64_t>(random() % 3); // ids with gaps, as rows have
        };
        // Towns of every size, some of whose companies share an address (up to 30 at one point).
        const std::vector<std::pair<double, double>> towns = {{50.08, 14.42}, {49.19, 16.61},  {0.0, 0.0},
                                                              {-0.3, 0.2},    {0.1, -179.95},  {0.1, 179.95},
                                                              {89.9, 10.0},   {-33.87, 151.21}};
        std::normal_distribution<double> spread(0, 0.05);
        std::uniform_int_distribution<int> category(1, 12);
        for (const auto& [lat, lon] : towns) {
            for (int address = 0; address < 400; ++address) {
                const double la = std::clamp(lat + spread(random), -89.99, 89.99);
                double lo = lon + spread(random);
                lo = lo > 180 ? lo - 360 : lo < -180 ? lo + 360 : lo;
                const int sharing = address % 40 == 0 ? 30 : address % 7 == 0 ? 3 : 1;
                for (int i = 0; i < sharing; ++i)
                    add(la, lo, category(random));
            }
        }
        // A sparse land around a village: companies tens of km apart, one of a rare kind far out.
        std::uniform_real_distribution<double> sparseLat(47.0, 48.0), sparseLon(20.0, 22.0);
        for (int i = 0; i < 40; ++i)
            add(sparseLat(random), sparseLon(random), category(random));
        add(47.9, 21.9, kRareCategory);
        add(47.5, 21.0, 5);
        // Ten companies near a point, then thirty at one address just beyond them: the page ends among
        // the thirty.
        for (int i = 0; i < 10; ++i)
            add(60.0 + 0.0003 * i, 5.0 - 0.0002 * i, 1 + i % 12);
        for (int i = 0; i < 30; ++i)
            add(60.005, 5.0, 1 + i % 12);
        // Where the tree's axes run east and north (the equator at 90 and -90 degrees), one company
        // diagonally away and a nearer one straight east: first found alone by a cube around the
        // centre that holds the diagonal one but not the straight one.
        constexpr double kmPerDegree = 111.195;
        for (const auto& [lon, km] : std::vector<std::pair<double, double>>{{90.0, 12.0}, {-90.0, 24.0}}) {
            add(km / kmPerDegree, lon + km / kmPerDegree, 1);
            add(0.0, lon + 1.125 * km / kmPerDegree, 1);
        }
        // Equal distances east and west of a point on the equator, and north and south of it.
        for (const auto& [lat, lon] : std::vector<std::pair<double, double>>{
                 {10.0, 30.01}, {10.0, 29.99}, {10.01, 30.0}, {9.99, 30.0}, {10.0, 30.02}})
            add(lat, lon, 1);
        index.load([this](const auto& take) {
            for (const auto& e : entries)
                take(e);
            return true;
        });
    }

    std::vector<std::pair<std::int64_t, double>> expected(const Box& box, std::size_t wanted,
                                                          const PositionIndex::Filter& filter) const
    {
        const double dLat = GeoMath::latitudeSpan(box.halfSideKm);
        const double dLon = GeoMath::longitudeSpan(box.halfSideKm, box.centerLat);
        std::vector<std::pair<double, std::int64_t>> inBox;
        for (const auto& e : entries) {
            if (std::abs(e.lat - box.centerLat) > dLat || std::abs(e.lon - box.centerLon) > dLon)
                continue;
            if ((filter.jobsOnly && !e.jobs) || (filter.categoryId && e.categoryId != *filter.categoryId))
                continue;
            inBox.emplace_back(GeoMath::distanceKm(box.centerLat, box.centerLon, e.lat, e.lon), e.id);
        }
        std::sort(inBox.begin(), inBox.end());
        inBox.resize(std::min(inBox.size(), wanted));
        std::vector<std::pair<std::int64_t, double>> ids;
        for (const auto& [km, id] : inBox)
            ids.emplace_back(id, km);
        return ids;
    }

    std::vector<std::pair<std::int64_t, double>> got(const Box& box, std::size_t wanted,
                                                     const PositionIndex::Filter& filter) const
    {
        std::vector<std::pair<std::int64_t, double>> ids;
        for (const auto& c : index.nearest(box, wanted, filter))
            ids.emplace_back(c.id, c.distanceKm);
        return ids;
    }
};

struct Place {
    const char* name;
    double lat, lon, halfSideKm;
    std::size_t atLeast; // entries in the box, so that no case passes empty by accident
};

class IndexWalk : public ::testing::TestWithParam<Place> {
protected:
    static World& world()
    {
        static World instance;
        return instance;
    }

    static void expectSameAsReference(const Place& p, const char* when)
    {
        const Box box{p.lat, p.lon, p.halfSideKm};
        const std::vector<PositionIndex::Filter> filters = {
            {}, {true, std::nullopt, {}}, {false, 3, {}}, {false, kRareCategory, {}}, {true, 5, {}}};
        // Page ends of every kind: one, a page, a page and one, later pages (a page's offset asks for
        // the offset and the page), more than the box holds.
        for (const std::size_t wanted : {1u, 2u, 25u, 26u, 50u, 75u, 100u, 2000u})
            for (const auto& filter : filters)
                EXPECT_EQ(world().got(box, wanted, filter), world().expected(box, wanted, filter))
                    << when << ": " << wanted << " wanted, jobs " << filter.jobsOnly << ", category "
                    << filter.categoryId.value_or(0);
    }
};

TEST_P(IndexWalk, MatchesTheReferenceOnEveryPageAndFilter)
{
    const Place p = GetParam();
    EXPECT_GE(world().expected(Box{p.lat, p.lon, p.halfSideKm}, 1000000, {}).size(), p.atLeast);
    expectSameAsReference(p, "as loaded");
}

TEST_P(IndexWalk, MatchesTheReferenceAfterMovesAndRemovals)
{
    auto& w = world();
    // Every fifth entry moves a little (put takes the tree's other way in), every seventh goes.
    std::vector<PositionIndex::Entry> kept;
    for (std::size_t i = 0; i < w.entries.size(); ++i) {
        auto e = w.entries[i];
        if (i % 7 == 3) {
            w.index.erase(e.id);
            continue;
        }
        if (i % 5 == 1) {
            e.lat = std::clamp(e.lat + 0.001, -89.99, 89.99);
            e.lon -= 0.002;
            w.index.put(e);
        }
        kept.push_back(e);
    }
    const auto before = w.entries;
    w.entries = kept;
    expectSameAsReference(GetParam(), "after moves and removals");
    // Back as loaded, for the cases that follow.
    w.entries = before;
    for (const auto& e : kept)
        w.index.erase(e.id);
    for (const auto& e : before)
        w.index.put(e);
    expectSameAsReference(GetParam(), "put back");
}

// Open now at night: a company in ten keeps night hours, the others day hours or none, so the open
// companies are few enough for a tree of their own, which must give what filtering every company gives,
// also while companies change their hours, move and go.
class OpenAtNight : public ::testing::Test {
protected:
    static constexpr int kMondayNight = 23 * 60;
    static constexpr int kTuesdayNight = 24 * 60 + 23 * 60;
    static constexpr int kMondayNoon = 12 * 60;

    void SetUp() override
    {
        const auto week = [](const OpeningDay& monday, const OpeningDay& others) {
            std::vector<OpeningDay> days(7, others);
            days[0] = monday;
            return OpeningWeek::of(days);
        };
        day = index.weekNumber(week({"8:00", "18:00"}, {"8:00", "18:00"}));
        night = index.weekNumber(week({"22:00", "3:00"}, {"22:00", "3:00"}));
        mondayNight = index.weekNumber(week({"22:00", "24:00"}, {"0:00", "0:00"}));
        std::mt19937_64 random(7);
        std::normal_distribution<double> spread(0, 0.1);
        for (std::int64_t id = 1; id <= 20000; ++id) {
            const std::uint16_t w = id % 10 == 0   ? night
                                    : id % 10 == 1 ? mondayNight
                                    : id % 10 == 2 ? 0
                                                   : day;
            entries.push_back({id, 50.08 + spread(random), 14.42 + spread(random),
                               static_cast<std::int32_t>(id % 5), id % 3 == 0, w});
        }
        index.load([this](const auto& take) {
            for (const auto& e : entries)
                take(e);
            return true;
        });
    }

    std::vector<std::int64_t> expected(const Box& box, std::size_t wanted,
                                       const PositionIndex::Filter& filter) const
    {
        const double dLat = GeoMath::latitudeSpan(box.halfSideKm);
        const double dLon = GeoMath::longitudeSpan(box.halfSideKm, box.centerLat);
        std::vector<std::pair<double, std::int64_t>> found;
        for (const auto& e : entries)
            if (std::abs(e.lat - box.centerLat) <= dLat && std::abs(e.lon - box.centerLon) <= dLon &&
                filter.accepts(e.categoryId, e.jobs, e.week))
                found.emplace_back(GeoMath::distanceKm(box.centerLat, box.centerLon, e.lat, e.lon), e.id);
        std::sort(found.begin(), found.end());
        std::vector<std::int64_t> ids;
        for (std::size_t i = 0; i < found.size() && i < wanted; ++i)
            ids.push_back(found[i].second);
        return ids;
    }

    void expectSameAsFiltering(int minute, const char* when)
    {
        const auto open = index.openWeeks(minute);
        for (const Box& box : {Box{50.08, 14.42, 2}, Box{50.3, 14.7, 10}, Box{50.08, 14.42, 150}})
            for (const std::size_t wanted : {1u, 25u, 100u, 5000u})
                for (PositionIndex::Filter filter :
                     {PositionIndex::Filter{}, PositionIndex::Filter{true, 3, {}}}) {
                    filter.open = open;
                    std::vector<std::int64_t> got;
                    for (const auto& c : index.nearest(box, wanted, filter))
                        got.push_back(c.id);
                    EXPECT_EQ(got, expected(box, wanted, filter))
                        << when << ": " << box.centerLat << " " << box.halfSideKm << " km, " << wanted;
                }
    }

    std::size_t openCount(int minute)
    {
        const auto open = index.openWeeks(minute);
        return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [&](const auto& e) {
            return PositionIndex::Filter{false, std::nullopt, open}.accepts(e.categoryId, e.jobs, e.week);
        }));
    }

    std::vector<PositionIndex::Entry> entries;
    PositionIndex index;
    std::uint16_t day = 0, night = 0, mondayNight = 0;
};

TEST_F(OpenAtNight, WalksATreeOfTheOpenOnesWhenFewAreOpen)
{
    const auto open = index.openWeeks(kMondayNight);
    EXPECT_EQ(index.openTree(), std::make_pair(openCount(kMondayNight), open));
    EXPECT_EQ(openCount(kMondayNight), 4000u);
    expectSameAsFiltering(kMondayNight, "Monday night");
    // The next minute opens and closes nobody: the same set, the same tree.
    EXPECT_EQ(index.openWeeks(kMondayNight + 1), open);
    EXPECT_EQ(index.openTree().second, open);
    // At noon most are open: the whole tree is walked.
    expectSameAsFiltering(kMondayNoon, "noon");
    EXPECT_EQ(index.openTree(), std::make_pair(std::size_t{0}, PositionIndex::OpenWeeks{}));
    expectSameAsFiltering(kTuesdayNight, "Tuesday night");
    EXPECT_EQ(index.openTree().first, 2000u);
}

TEST_F(OpenAtNight, FollowsNewHoursMovesAndRemovals)
{
    expectSameAsFiltering(kMondayNight, "as loaded");
    for (auto& e : entries) {
        if (e.id % 7 == 0) {
            e.week = e.week == night ? day : night;
            EXPECT_TRUE(index.setWeek(e.id, e.week));
        } else if (e.id % 11 == 0) {
            e.lat += 0.01;
            index.put(e);
        }
    }
    std::erase_if(entries, [this](const auto& e) {
        if (e.id % 13 != 0)
            return false;
        index.erase(e.id);
        return true;
    });
    const PositionIndex::Entry added{30000, 50.08, 14.42, 1, true, night};
    entries.push_back(added);
    index.put(added);
    EXPECT_EQ(index.openTree().first, openCount(kMondayNight));
    expectSameAsFiltering(kMondayNight, "after the changes");
}

TEST_F(OpenAtNight, TakesInWhatChangesWhileTheTreeIsMade)
{
    // Two nights with different open sets, asked in turn, make a tree on every asking, while another
    // thread changes hours and positions.
    std::atomic<bool> done = false;
    std::thread writer([&] {
        std::mt19937_64 random(3);
        for (int round = 0; round < 20000; ++round) {
            auto& e = entries[random() % entries.size()];
            // Between the two night weeks, so that as many stay open on Monday night.
            if (e.week == night || e.week == mondayNight) {
                e.week = e.week == night ? mondayNight : night;
                index.setWeek(e.id, e.week);
            } else {
                e.lon += 0.001;
                index.put(e);
            }
        }
        done = true;
    });
    int asked = 0;
    while (!done) {
        index.openWeeks(asked++ % 2 == 0 ? kMondayNight : kTuesdayNight);
        std::this_thread::yield();
    }
    writer.join();
    EXPECT_GT(asked, 2);
    index.openWeeks(kTuesdayNight);
    EXPECT_EQ(index.openTree().first, openCount(kTuesdayNight));
    expectSameAsFiltering(kTuesdayNight, "after the changes");
    EXPECT_EQ(index.openTree().first, openCount(kMondayNight));
    expectSameAsFiltering(kMondayNight, "after the changes");
}

INSTANTIATE_TEST_SUITE_P(
    Positions, IndexWalk,
    ::testing::Values(Place{"Town", 50.08, 14.42, 10, 500}, Place{"TownWide", 50.1, 14.5, 150, 1000},
                      Place{"TownEdge", 50.25, 14.6, 10, 5}, Place{"BetweenTowns", 49.6, 15.5, 150, 1000},
                      Place{"Village", 47.5, 21.0, 10, 1}, Place{"SparseWide", 47.5, 21.0, 100, 10},
                      Place{"FarFromAnything", 45.0, 25.0, 40, 0}, Place{"ZeroLines", 0.0, 0.0, 60, 1000},
                      Place{"SouthWestOfZero", -0.01, -0.01, 5, 50},
                      Place{"DateLineEast", 0.1, 179.99, 30, 500},
                      Place{"DateLineWest", 0.1, -179.99, 30, 500}, Place{"NearThePole", 89.95, 0.0, 20, 100},
                      Place{"EqualDistances", 10.0, 30.0, 5, 5}, Place{"ManyAtOneAddress", 60.0, 5.0, 3, 40},
                      Place{"StraightAndDiagonal", 0.0, 90.0, 50, 2},
                      Place{"StraightAndDiagonalFarther", 0.0, -90.0, 100, 2},
                      Place{"Everywhere", 30.0, 60.0, 20000, 5000}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
