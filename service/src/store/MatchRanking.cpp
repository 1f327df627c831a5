#include "store/MatchRanking.h"

#include "geo/GeoMath.h"
#include "store/FlatDistance.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

bool byDistance(const PositionIndex::Candidate& a, const PositionIndex::Candidate& b)
{
    return a.distanceKm < b.distanceKm || (a.distanceKm == b.distanceKm && a.id < b.id);
}

// Rows of latitude a tenth of a degree high (11 km), within each the matches by longitude.
constexpr double kRowsPerDegree = 10;

std::int32_t rowOf(double lat)
{
    return static_cast<std::int32_t>(std::floor(lat * kRowsPerDegree));
}

} // namespace

void MatchRanking::inOrder(Matches& matches)
{
    std::sort(matches.begin(), matches.end(), [](const PositionIndex::Listed& a, const PositionIndex::Listed& b) {
        const auto ra = rowOf(a.lat), rb = rowOf(b.lat);
        return ra < rb || (ra == rb && (a.lon < b.lon || (a.lon == b.lon && a.id < b.id)));
    });
}

std::vector<PositionIndex::Candidate> MatchRanking::nearest(const Matches& matches, const Box& box,
                                                            const PositionIndex::Filter& filter,
                                                            std::size_t limit, const PositionIndex& positions)
{
    using Candidate = PositionIndex::Candidate;
    // Ranked by a flat-earth distance, which needs no trigonometry per match; the half again as many
    // kept absorb its error before the great-circle distance orders them. The nearest so far are a
    // heap with the farthest of them on top.
    const FlatDistance flat(box);
    const std::size_t keep = limit + limit / 2;
    std::vector<Candidate> found;
    found.reserve(keep + 1);
    const auto consider = [&](const PositionIndex::Listed& e) {
        const auto km = flat.of(e.lat, e.lon);
        if (!km || !filter.accepts(e.categoryId, e.jobs, e.week))
            return;
        const Candidate c{e.id, *km, e.lat, e.lon};
        if (found.size() == keep && !byDistance(c, found.front()))
            return;
        found.push_back(c);
        std::push_heap(found.begin(), found.end(), byDistance);
        if (found.size() > keep) {
            std::pop_heap(found.begin(), found.end(), byDistance);
            found.pop_back();
        }
    };
    // The rows the box's latitudes span, and in each the longitudes it spans: a superset of what
    // FlatDistance takes for inside, which decides.
    const double dLat = GeoMath::latitudeSpan(box.halfSideKm);
    const double dLon = GeoMath::longitudeSpan(box.halfSideKm, box.centerLat);
    const std::int32_t lastRow = rowOf(box.centerLat + dLat);
    auto row = std::partition_point(matches.begin(), matches.end(), [&](const PositionIndex::Listed& e) {
        return rowOf(e.lat) < rowOf(box.centerLat - dLat);
    });
    while (row != matches.end() && rowOf(row->lat) <= lastRow) {
        const std::int32_t at = rowOf(row->lat);
        const auto rowEnd =
            std::partition_point(row, matches.end(), [at](const PositionIndex::Listed& e) { return rowOf(e.lat) == at; });
        const auto west = std::partition_point(row, rowEnd, [&](const PositionIndex::Listed& e) {
            return static_cast<double>(e.lon) - box.centerLon < -dLon;
        });
        for (auto e = west; e != rowEnd && static_cast<double>(e->lon) - box.centerLon <= dLon; ++e)
            consider(*e);
        row = rowEnd;
    }
    std::vector<std::int64_t> kept;
    kept.reserve(found.size());
    for (const auto& c : found)
        kept.push_back(c.id);
    std::sort(kept.begin(), kept.end());
    std::vector<Candidate> ordered;
    ordered.reserve(kept.size());
    positions.forEachExact(kept, [&](const PositionIndex::Entry& e) {
        ordered.push_back(
            {e.id, GeoMath::distanceKm(box.centerLat, box.centerLon, e.lat, e.lon), e.lat, e.lon});
    });
    std::sort(ordered.begin(), ordered.end(), byDistance);
    return ordered;
}

MatchRanking::Matches MatchRanking::without(const Matches& more, const Matches& exact)
{
    const auto held = ids(exact);
    Matches out;
    std::copy_if(more.begin(), more.end(), std::back_inserter(out), [&](const PositionIndex::Listed& e) {
        return !std::binary_search(held.begin(), held.end(), e.id);
    });
    return out;
}

std::vector<std::int64_t> MatchRanking::ids(const Matches& matches)
{
    std::vector<std::int64_t> out;
    out.reserve(matches.size());
    for (const auto& e : matches)
        out.push_back(e.id);
    std::sort(out.begin(), out.end());
    return out;
}
