#include "store/PositionIndex.h"

#include "geo/GeoMath.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>

namespace bgi = boost::geometry::index;

namespace {

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Single-precision points are off by up to about 1e-7 of the radius: candidates this close to the
// last one wanted are all taken, so ties and near-ties are decided by the exact order, not by rounding.
constexpr double kChordSlack = 1e-6;

double chordOf(double km)
{
    return 2 * std::sin(std::min(std::numbers::pi, km / GeoMath::kEarthRadiusKm) / 2);
}

} // namespace

PositionIndex::Point PositionIndex::onSphere(double lat, double lon)
{
    const double phi = radians(lat), lambda = radians(lon);
    return Point(static_cast<float>(std::cos(phi) * std::cos(lambda)),
                 static_cast<float>(std::cos(phi) * std::sin(lambda)), static_cast<float>(std::sin(phi)));
}

void PositionIndex::replace(std::vector<Entry> entries)
{
    const auto byId = [](const Entry& a, const Entry& b) { return a.id < b.id; };
    if (!std::is_sorted(entries.begin(), entries.end(), byId))
        std::sort(entries.begin(), entries.end(), byId);
    std::vector<Located> located;
    located.reserve(entries.size());
    for (const auto& e : entries)
        located.push_back({onSphere(e.lat, e.lon), e});
    Tree tree(located.begin(), located.end()); // packed: the best tree for a bulk of points
    std::vector<Listed> listed;
    std::vector<std::pair<double, double>> exact;
    listed.reserve(entries.size());
    exact.reserve(entries.size());
    for (const auto& e : entries) {
        listed.push_back({e.id, static_cast<float>(e.lat), static_cast<float>(e.lon), e.categoryId, e.jobs});
        exact.emplace_back(e.lat, e.lon);
    }
    const std::unique_lock lock(m_mutex);
    m_listed = std::move(listed);
    m_exact = std::move(exact);
    m_tree = std::move(tree);
}

std::size_t PositionIndex::position(std::int64_t id) const
{
    return static_cast<std::size_t>(
        std::lower_bound(m_listed.begin(), m_listed.end(), id,
                         [](const Listed& e, std::int64_t v) { return e.id < v; }) -
        m_listed.begin());
}

void PositionIndex::put(const Entry& entry)
{
    const std::unique_lock lock(m_mutex);
    const std::size_t at = position(entry.id);
    const Listed listed{entry.id, static_cast<float>(entry.lat), static_cast<float>(entry.lon),
                        entry.categoryId, entry.jobs};
    const auto offset = static_cast<std::ptrdiff_t>(at);
    if (at < m_listed.size() && m_listed[at].id == entry.id) {
        const auto [lat, lon] = m_exact[at];
        m_tree.remove(Located{onSphere(lat, lon), Entry{entry.id, lat, lon, 0, false}});
        m_listed[at] = listed;
        m_exact[at] = {entry.lat, entry.lon};
    } else {
        m_listed.insert(m_listed.begin() + offset, listed);
        m_exact.insert(m_exact.begin() + offset, {entry.lat, entry.lon});
    }
    m_tree.insert(Located{onSphere(entry.lat, entry.lon), entry});
}

void PositionIndex::erase(std::int64_t id)
{
    const std::unique_lock lock(m_mutex);
    const std::size_t at = position(id);
    if (at < m_listed.size() && m_listed[at].id == id) {
        const auto [lat, lon] = m_exact[at];
        // The tree finds a value by its point and tells values apart by id.
        m_tree.remove(Located{onSphere(lat, lon), Entry{id, lat, lon, 0, false}});
        const auto offset = static_cast<std::ptrdiff_t>(at);
        m_listed.erase(m_listed.begin() + offset);
        m_exact.erase(m_exact.begin() + offset);
    }
}

std::vector<PositionIndex::Candidate> PositionIndex::nearest(const Box& box, std::size_t wanted,
                                                             const Filter& filter) const
{
    std::vector<Candidate> found;
    if (wanted == 0 || box.halfSideKm <= 0)
        return found;
    const Point centre = onSphere(box.centerLat, box.centerLon);
    const std::shared_lock lock(m_mutex);
    const auto all = bgi::nearest(centre, static_cast<unsigned>(m_tree.size()));
    if (filter.jobsOnly || filter.categoryId) {
        const auto passes = [&filter](const Located& v) {
            return (!filter.jobsOnly || v.entry.jobs) &&
                   (!filter.categoryId || v.entry.categoryId == *filter.categoryId);
        };
        collect(all && bgi::satisfies(passes), centre, box, wanted, found);
    } else {
        collect(all, centre, box, wanted, found);
    }
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return a.distanceKm < b.distanceKm || (a.distanceKm == b.distanceKm && a.id < b.id);
    });
    if (found.size() > wanted)
        found.resize(wanted);
    return found;
}

template <typename Query>
void PositionIndex::collect(Query query, const Point& centre, const Box& box, std::size_t wanted,
                            std::vector<Candidate>& found) const
{
    const double dLat = GeoMath::latitudeSpan(box.halfSideKm);
    const double dLon = GeoMath::longitudeSpan(box.halfSideKm, box.centerLat);
    // Nothing inside the box lies farther than its farthest corner: past that the walk can stop.
    double reach = 0;
    for (const double la : {box.centerLat - dLat, box.centerLat + dLat})
        for (const double lo : {box.centerLon - dLon, box.centerLon + dLon})
            reach = std::max(
                reach, GeoMath::distanceKm(box.centerLat, box.centerLon, std::clamp(la, -90.0, 90.0), lo));
    const double reachChord = std::min(2.0, chordOf(reach)) + kChordSlack;
    double enough = std::numeric_limits<double>::infinity();
    const auto cx = static_cast<double>(boost::geometry::get<0>(centre)),
               cy = static_cast<double>(boost::geometry::get<1>(centre)),
               cz = static_cast<double>(boost::geometry::get<2>(centre));
    for (auto it = m_tree.qbegin(query); it != m_tree.qend(); ++it) {
        const double dx = boost::geometry::get<0>(it->at) - cx, dy = boost::geometry::get<1>(it->at) - cy,
                     dz = boost::geometry::get<2>(it->at) - cz;
        const double chord = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (chord > reachChord || chord > enough)
            break;
        const Entry& e = it->entry;
        if (std::abs(e.lat - box.centerLat) > dLat || std::abs(e.lon - box.centerLon) > dLon)
            continue;
        // The exact distance decides the order among the candidates the chords let through.
        found.push_back(
            {e.id, GeoMath::distanceKm(box.centerLat, box.centerLon, e.lat, e.lon), e.lat, e.lon});
        if (found.size() == wanted)
            enough = chord + kChordSlack;
    }
}
