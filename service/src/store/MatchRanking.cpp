#include "store/MatchRanking.h"

#include "geo/GeoMath.h"
#include "store/FlatDistance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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
    std::sort(matches.begin(), matches.end(),
              [](const PositionIndex::Listed& a, const PositionIndex::Listed& b) {
                  const auto ra = rowOf(a.lat), rb = rowOf(b.lat);
                  return ra < rb || (ra == rb && (a.lon < b.lon || (a.lon == b.lon && a.id < b.id)));
              });
}

std::vector<PositionIndex::Candidate> MatchRanking::nearest(const Matches& matches, const Box& box,
                                                            const PositionIndex::Filter& filter,
                                                            std::size_t limit, const PositionIndex& positions,
                                                            const std::vector<std::int64_t>& leftOut)
{
    using Candidate = PositionIndex::Candidate;
    if (limit == 0)
        return {};
    // Ranked by a flat-earth distance, which needs no trigonometry per match; the half again as many
    // kept absorb its error before the great-circle distance orders them. The nearest so far are a
    // heap with the farthest of them on top.
    const FlatDistance flat(box);
    const std::size_t keep = limit + limit / 2;
    std::vector<Candidate> found;
    found.reserve(keep + 1);
    const auto consider = [&](const PositionIndex::Listed& e) {
        const auto km = flat.of(e.lat, e.lon);
        if (!km || !filter.accepts(e.categoryId, e.jobs, e.week) ||
            (!leftOut.empty() && std::binary_search(leftOut.begin(), leftOut.end(), e.id)))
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
    // FlatDistance takes for inside, which decides. The rows nearest the centre first, so that the
    // nearest fill the heap at once, and no row whose nearest latitude is farther than the farthest kept.
    const double dLat = GeoMath::latitudeSpan(box.halfSideKm);
    const double dLon = GeoMath::longitudeSpan(box.halfSideKm, box.centerLat);
    const double kmPerDegree = 1.0 / GeoMath::latitudeSpan(1.0);
    struct Row {
        Matches::const_iterator begin, end;
        double nearestKm;
    };
    std::vector<Row> rows;
    const std::int32_t lastRow = rowOf(box.centerLat + dLat);
    auto at = std::partition_point(matches.begin(), matches.end(), [&](const PositionIndex::Listed& e) {
        return rowOf(e.lat) < rowOf(box.centerLat - dLat);
    });
    while (at != matches.end() && rowOf(at->lat) <= lastRow) {
        const std::int32_t r = rowOf(at->lat);
        const auto end = std::partition_point(
            at, matches.end(), [r](const PositionIndex::Listed& e) { return rowOf(e.lat) == r; });
        // Less by a margin than what the row's latitudes are away: a latitude next to a row's edge may
        // fall either side of it.
        const double away =
            std::max({0.0, r / kRowsPerDegree - box.centerLat, box.centerLat - (r + 1) / kRowsPerDegree});
        rows.push_back({at, end, std::max(0.0, away - 1e-6) * kmPerDegree * (1 - 1e-9)});
        at = end;
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.nearestKm < b.nearestKm; });
    // Within a row, from the centre's longitude outward each way, until the longitude alone puts a match
    // farther than the farthest kept: over a country-wide box a common word's row is thousands long, and
    // the nearest are a few dozen of them.
    const double kmPerLonDegree = kmPerDegree * std::cos(box.centerLat * std::numbers::pi / 180.0) * (1 - 1e-9);
    const auto beyond = [&](const PositionIndex::Listed& e) {
        return found.size() == keep &&
               std::abs(static_cast<double>(e.lon) - box.centerLon) * kmPerLonDegree > found.front().distanceKm;
    };
    for (const Row& row : rows) {
        if (found.size() == keep && row.nearestKm > found.front().distanceKm)
            break;
        const auto middle = std::partition_point(row.begin, row.end, [&](const PositionIndex::Listed& e) {
            return static_cast<double>(e.lon) < box.centerLon;
        });
        for (auto e = middle; e != row.end && static_cast<double>(e->lon) - box.centerLon <= dLon && !beyond(*e);
             ++e)
            consider(*e);
        for (auto e = middle; e != row.begin;) {
            --e;
            if (static_cast<double>(e->lon) - box.centerLon < -dLon || beyond(*e))
                break;
            consider(*e);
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

std::vector<std::int64_t> MatchRanking::ids(const Matches& matches)
{
    std::vector<std::int64_t> out;
    out.reserve(matches.size());
    for (const auto& e : matches)
        out.push_back(e.id);
    std::sort(out.begin(), out.end());
    return out;
}
