#include "store/MatchRanking.h"

#include "geo/GeoMath.h"
#include "store/FlatDistance.h"

#include <algorithm>
#include <iterator>
#include <ranges>

namespace {

bool byDistance(const PositionIndex::Candidate& a, const PositionIndex::Candidate& b)
{
    return a.distanceKm < b.distanceKm || (a.distanceKm == b.distanceKm && a.id < b.id);
}

} // namespace

void MatchRanking::inOrder(Matches& matches)
{
    std::sort(matches.begin(), matches.end(), [](const PositionIndex::Listed& a, const PositionIndex::Listed& b) {
        return a.lat < b.lat || (a.lat == b.lat && a.id < b.id);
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
    // The band of latitudes the box spans, as FlatDistance tells inside from outside.
    const double dLat = GeoMath::latitudeSpan(box.halfSideKm);
    const auto from = std::partition_point(matches.begin(), matches.end(), [&](const PositionIndex::Listed& e) {
        return static_cast<double>(e.lat) - box.centerLat < -dLat;
    });
    const auto to = std::partition_point(from, matches.end(), [&](const PositionIndex::Listed& e) {
        return static_cast<double>(e.lat) - box.centerLat <= dLat;
    });
    for (const PositionIndex::Listed& e : std::ranges::subrange(from, to)) {
        const auto km = flat.of(e.lat, e.lon);
        if (!km)
            continue;
        if (!filter.accepts(e.categoryId, e.jobs, e.week))
            continue;
        const Candidate c{e.id, *km, e.lat, e.lon};
        if (found.size() == keep && !byDistance(c, found.front()))
            continue;
        found.push_back(c);
        std::push_heap(found.begin(), found.end(), byDistance);
        if (found.size() > keep) {
            std::pop_heap(found.begin(), found.end(), byDistance);
            found.pop_back();
        }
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
