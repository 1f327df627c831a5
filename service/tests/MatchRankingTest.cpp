// A word's matches ranked from the band of latitudes the box spans must give what ranking all of them
// gives: the matches in the box that pass the filter, nearest first by great-circle distance, ties by id,
// including those right at the box's edges.
#include "store/MatchRanking.h"

#include "geo/GeoMath.h"
#include "store/FlatDistance.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

struct Ranking {
    const char* name;
    Box box;
    std::size_t limit;
    PositionIndex::Filter filter;
};

class MatchRankingBand : public testing::TestWithParam<Ranking> {
protected:
    void SetUp() override
    {
        std::mt19937_64 random(5);
        std::uniform_real_distribution<double> lat(48.5, 51.0), lon(12.0, 19.0);
        std::vector<PositionIndex::Entry> entries;
        const auto add = [&](double la, double lo) {
            const auto id = static_cast<std::int64_t>(entries.size() + 1);
            entries.push_back({id, la, lo, static_cast<std::int32_t>(id % 4), id % 3 == 0,
                               static_cast<std::uint16_t>(id % 2 + 1)});
        };
        for (int i = 0; i < 30000; ++i)
            add(lat(random), lon(random));
        // On the edges of every box of the table: north, south, east and west of its centre.
        for (const auto& r : kRankings) {
            const double dLat = GeoMath::latitudeSpan(r.box.halfSideKm);
            const double dLon = GeoMath::longitudeSpan(r.box.halfSideKm, r.box.centerLat);
            for (const double f : {-1.0, 1.0}) {
                add(r.box.centerLat + f * dLat, r.box.centerLon);
                add(r.box.centerLat, r.box.centerLon + f * dLon);
                add(r.box.centerLat + f * dLat * 0.999999, r.box.centerLon);
                add(r.box.centerLat + f * dLat * 1.000001, r.box.centerLon);
            }
        }
        positions.load([&](const auto& take) {
            for (const auto& e : entries)
                take(e);
            return true;
        });
        std::vector<std::int64_t> ids;
        for (const auto& e : entries)
            ids.push_back(e.id);
        positions.forEach(ids, [&](const PositionIndex::Listed& l) { matches.push_back(l); });
        MatchRanking::inOrder(matches);
    }

    std::vector<std::int64_t> expected(const Ranking& r) const
    {
        const FlatDistance flat(r.box);
        std::vector<std::pair<double, std::int64_t>> found;
        for (const auto& m : matches)
            if (flat.of(m.lat, m.lon) && r.filter.accepts(m.categoryId, m.jobs, m.week)) {
                std::int64_t id = m.id;
                double km = 0;
                positions.forEachExact({id}, [&](const PositionIndex::Entry& e) {
                    km = GeoMath::distanceKm(r.box.centerLat, r.box.centerLon, e.lat, e.lon);
                });
                found.emplace_back(km, id);
            }
        std::sort(found.begin(), found.end());
        std::vector<std::int64_t> ids;
        for (std::size_t i = 0; i < found.size() && i < r.limit; ++i)
            ids.push_back(found[i].second);
        return ids;
    }

public:
    static const std::vector<Ranking> kRankings;

protected:
    PositionIndex positions;
    MatchRanking::Matches matches;
};

const auto kOpenOne = std::make_shared<const std::vector<bool>>(std::vector<bool>{false, true, false});

const std::vector<Ranking> MatchRankingBand::kRankings = {
    {"Town", {50.08, 14.42, 10}, 8, {}},
    {"TownPage", {50.08, 14.42, 10}, 100, {}},
    {"TownJobsOnly", {50.08, 14.42, 20}, 100, {true, std::nullopt, {}}},
    {"TownOpenCategory", {49.2, 16.6, 30}, 25, {false, 2, kOpenOne}},
    {"Country", {50.0, 15.0, 2000}, 100, {}},
    // Off the middle, a filter: the rows on both sides of the centre's longitude, walked outward.
    {"CountryJobsOnly", {49.3, 17.9, 2000}, 150, {true, std::nullopt, {}}},
    {"CountryFirst", {50.9, 12.1, 1500}, 1, {}},
    {"SouthernEdge", {48.5, 15.0, 5}, 100, {}},
    // Away from the others: only the matches put on its edges.
    {"OnlyItsEdges", {45.0, 15.0, 10}, 100, {}},
};

TEST_P(MatchRankingBand, GivesWhatRankingThemAllGives)
{
    const Ranking& r = GetParam();
    std::vector<std::int64_t> got;
    for (const auto& c : MatchRanking::nearest(matches, r.box, r.filter, r.limit, positions))
        got.push_back(c.id);
    got.resize(std::min(got.size(), r.limit));
    const auto want = expected(r);
    EXPECT_EQ(got, want);
    // No case passes empty by accident.
    EXPECT_FALSE(want.empty());
}

TEST_P(MatchRankingBand, PassesOverTheIdsLeftOut)
{
    // The nearest three left out (and an id no match has), as a corrected search leaves out the matches
    // of the words as typed: the ranking goes on to the next ones instead.
    Ranking r = GetParam();
    const auto all = expected(r);
    const std::size_t leftOutCount = std::min<std::size_t>(3, all.size());
    std::vector<std::int64_t> leftOut(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(leftOutCount));
    leftOut.push_back(1'000'000);
    std::sort(leftOut.begin(), leftOut.end());
    r.limit += leftOutCount;
    auto want = expected(r);
    want.erase(want.begin(), want.begin() + static_cast<std::ptrdiff_t>(leftOutCount));
    std::vector<std::int64_t> got;
    for (const auto& c : MatchRanking::nearest(matches, r.box, r.filter, GetParam().limit, positions, leftOut))
        got.push_back(c.id);
    got.resize(std::min(got.size(), GetParam().limit));
    EXPECT_EQ(got, want);
}

TEST(MatchRanking, IdsAscending)
{
    const MatchRanking::Matches exact = {{7, 51, 14, 0, false, 0}, {2, 49, 15, 0, false, 0}};
    EXPECT_EQ(MatchRanking::ids(exact), (std::vector<std::int64_t>{2, 7}));
}

INSTANTIATE_TEST_SUITE_P(Boxes, MatchRankingBand, testing::ValuesIn(MatchRankingBand::kRankings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
