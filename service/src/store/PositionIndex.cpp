#include "store/PositionIndex.h"

#include "geo/GeoMath.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>
#include <type_traits>

namespace bgi = boost::geometry::index;

namespace {

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Single-precision points are off by up to about 1e-7 of the radius: candidates this close to the
// last one wanted are all taken, so ties and near-ties are decided by the exact order, not by rounding.
constexpr double kChordSlack = 1e-6;
// The half side of the cube the walk looks in first, as a chord of the unit sphere (about 13 km): wide
// enough for a page almost anywhere in a dense catalogue, narrow enough to prune most of the tree.
constexpr double kFirstReach = 2e-3;
// How many more than wanted the walk asks for: several companies often share one address.
constexpr std::size_t kAskMargin = 6;
// A cube's corners in single precision are widened by this, so it holds every point it should.
constexpr double kCubeMargin = 1e-6;
// The tree and this file compute a chord's square in a different order: they may differ by this much.
constexpr double kChordRounding = 1e-12;

// The least and greatest cosine over [from, to] (radians): the ends, and any whole turn or half turn
// between them.
std::pair<double, double> cosineRange(double from, double to)
{
    if (to - from >= 2 * std::numbers::pi)
        return {-1, 1};
    double low = std::min(std::cos(from), std::cos(to)), high = std::max(std::cos(from), std::cos(to));
    for (double k = std::ceil(from / std::numbers::pi); k * std::numbers::pi <= to; ++k) {
        if (std::fmod(k, 2) == 0)
            high = 1;
        else
            low = -1;
    }
    return {low, high};
}

std::pair<double, double> sineRange(double from, double to)
{
    return cosineRange(from - std::numbers::pi / 2, to - std::numbers::pi / 2);
}

std::pair<double, double> productRange(std::pair<double, double> a, std::pair<double, double> b)
{
    const double p[] = {a.first * b.first, a.first * b.second, a.second * b.first, a.second * b.second};
    return {*std::min_element(std::begin(p), std::end(p)), *std::max_element(std::begin(p), std::end(p))};
}

} // namespace

PositionIndex::Point PositionIndex::onSphere(double lat, double lon)
{
    const double phi = radians(lat), lambda = radians(lon);
    return Point(static_cast<float>(std::cos(phi) * std::cos(lambda)),
                 static_cast<float>(std::cos(phi) * std::sin(lambda)), static_cast<float>(std::sin(phi)));
}

PositionIndex::Patch PositionIndex::patchOf(double lat0, double lat1, double lon0, double lon1)
{
    const auto cosLat = cosineRange(radians(lat0), radians(lat1));
    const auto sinLat = sineRange(radians(lat0), radians(lat1));
    const auto cosLon = cosineRange(radians(lon0), radians(lon1));
    const auto sinLon = sineRange(radians(lon0), radians(lon1));
    const auto x = productRange(cosLat, cosLon), y = productRange(cosLat, sinLon);
    // Widened by far more than a single-precision point is off, so no point of the box falls outside.
    constexpr double margin = 1e-5;
    const auto low = [](double v) { return static_cast<float>(v - margin); };
    const auto high = [](double v) { return static_cast<float>(v + margin); };
    return Patch(Point(low(x.first), low(y.first), low(sinLat.first)),
                 Point(high(x.second), high(y.second), high(sinLat.second)));
}

bool PositionIndex::clipToCube(Patch& patch, const Point& centre, double reach)
{
    bool clipped = false;
    const auto clip = [&](auto axis) {
        constexpr std::size_t d = decltype(axis)::value;
        const double at = boost::geometry::get<d>(centre);
        const double low = at - reach - kCubeMargin, high = at + reach + kCubeMargin;
        if (low > boost::geometry::get<boost::geometry::min_corner, d>(patch)) {
            boost::geometry::set<boost::geometry::min_corner, d>(patch, static_cast<float>(low));
            clipped = true;
        }
        if (high < boost::geometry::get<boost::geometry::max_corner, d>(patch)) {
            boost::geometry::set<boost::geometry::max_corner, d>(patch, static_cast<float>(high));
            clipped = true;
        }
    };
    clip(std::integral_constant<std::size_t, 0>{});
    clip(std::integral_constant<std::size_t, 1>{});
    clip(std::integral_constant<std::size_t, 2>{});
    return clipped;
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
        listed.push_back(
            {e.id, static_cast<float>(e.lat), static_cast<float>(e.lon), e.categoryId, e.jobs, e.week});
        exact.emplace_back(e.lat, e.lon);
    }
    std::vector<std::uint32_t> weekUse;
    for (const auto& e : entries) {
        if (weekUse.size() <= e.week)
            weekUse.resize(e.week + 1u);
        ++weekUse[e.week];
    }
    const std::unique_lock lock(m_mutex);
    m_listed = std::move(listed);
    m_exact = std::move(exact);
    m_tree = std::move(tree);
    m_weekUse = std::move(weekUse);
    m_openTree.clear();
    m_openTreeWeeks = nullptr;
    m_openTreeAskedFor = nullptr;
    ++m_loads;
}

void PositionIndex::entered(const Located& value)
{
    const std::uint16_t week = value.entry.week;
    if (m_weekUse.size() <= week)
        m_weekUse.resize(week + 1u);
    ++m_weekUse[week];
    if (openInTree(week))
        m_openTree.insert(value);
    if (m_makingOpenTree)
        m_changedWhileMaking.push_back(value.entry.id);
}

void PositionIndex::left(const Located& value)
{
    const std::uint16_t week = value.entry.week;
    if (week < m_weekUse.size() && m_weekUse[week] > 0)
        --m_weekUse[week];
    if (openInTree(week))
        m_openTree.remove(value);
    if (m_makingOpenTree)
        m_changedWhileMaking.push_back(value.entry.id);
}

void PositionIndex::keepOpenTree(const OpenWeeks& open)
{
    if (!open || open->empty())
        return;
    {
        const std::shared_lock lock(m_mutex);
        if (m_openTreeAskedFor == open)
            return;
    }
    // One thread makes it; the others walk the whole tree meanwhile rather than wait.
    const std::unique_lock making(m_openTreeMaking, std::try_to_lock);
    if (!making.owns_lock())
        return;
    const auto isOpen = [&open](std::uint16_t week) {
        return week != 0 && week < open->size() && (*open)[week];
    };
    std::vector<Located> located;
    std::uint64_t loads = 0;
    bool few = false;
    {
        const std::shared_lock lock(m_mutex);
        if (m_openTreeAskedFor == open)
            return;
        std::size_t count = 0;
        for (std::size_t w = 1; w < open->size() && w < m_weekUse.size(); ++w)
            if ((*open)[w])
                count += m_weekUse[w];
        few = count * kFewOpen <= m_listed.size();
        if (few) {
            located.reserve(count);
            for (std::size_t i = 0; i < m_listed.size(); ++i) {
                const Listed& l = m_listed[i];
                if (isOpen(l.week))
                    located.push_back(
                        {onSphere(m_exact[i].first, m_exact[i].second),
                         Entry{l.id, m_exact[i].first, m_exact[i].second, l.categoryId, l.jobs, l.week}});
            }
        }
        loads = m_loads;
        // Written by this thread alone, and read by writers, who hold the lock on their own.
        m_makingOpenTree = few;
        m_changedWhileMaking.clear();
    }
    Tree tree;
    if (few)
        tree = Tree(located.begin(), located.end());
    const std::unique_lock lock(m_mutex);
    m_makingOpenTree = false;
    if (m_loads != loads)
        return;
    // What changed while it was made: out as it was taken (`located` is in id order), in as it is now.
    std::sort(m_changedWhileMaking.begin(), m_changedWhileMaking.end());
    m_changedWhileMaking.erase(std::unique(m_changedWhileMaking.begin(), m_changedWhileMaking.end()),
                               m_changedWhileMaking.end());
    for (const auto id : few ? m_changedWhileMaking : std::vector<std::int64_t>{}) {
        const auto taken = std::lower_bound(located.begin(), located.end(), id,
                                            [](const Located& v, std::int64_t i) { return v.entry.id < i; });
        if (taken != located.end() && taken->entry.id == id)
            tree.remove(*taken);
        const std::size_t at = position(id);
        if (at < m_listed.size() && m_listed[at].id == id && isOpen(m_listed[at].week)) {
            const Listed& l = m_listed[at];
            const auto [lat, lon] = m_exact[at];
            tree.insert(Located{onSphere(lat, lon), Entry{id, lat, lon, l.categoryId, l.jobs, l.week}});
        }
    }
    m_changedWhileMaking.clear();
    m_openTree = few ? std::move(tree) : Tree();
    m_openTreeWeeks = few ? open : nullptr;
    m_openTreeAskedFor = open;
}

std::pair<std::size_t, PositionIndex::OpenWeeks> PositionIndex::openTree() const
{
    const std::shared_lock lock(m_mutex);
    return {m_openTree.size(), m_openTreeWeeks};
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
    const Listed listed{
        entry.id,  static_cast<float>(entry.lat), static_cast<float>(entry.lon), entry.categoryId, entry.jobs,
        entry.week};
    const auto offset = static_cast<std::ptrdiff_t>(at);
    if (at < m_listed.size() && m_listed[at].id == entry.id) {
        const auto [lat, lon] = m_exact[at];
        const Located held{onSphere(lat, lon), Entry{entry.id, lat, lon, 0, false, m_listed[at].week}};
        m_tree.remove(held);
        left(held);
        m_listed[at] = listed;
        m_exact[at] = {entry.lat, entry.lon};
    } else {
        m_listed.insert(m_listed.begin() + offset, listed);
        m_exact.insert(m_exact.begin() + offset, {entry.lat, entry.lon});
    }
    const Located value{onSphere(entry.lat, entry.lon), entry};
    m_tree.insert(value);
    entered(value);
}

std::uint16_t PositionIndex::weekNumber(const std::optional<OpeningWeek>& week)
{
    if (!week)
        return 0;
    const std::lock_guard lock(m_weeksMutex);
    // Few different weeks in practice: the same hours are kept by many companies.
    for (std::size_t i = 1; i < m_weeks.size(); ++i)
        if (m_weeks[i] == *week)
            return static_cast<std::uint16_t>(i);
    if (m_weeks.size() > 0xFFFF)
        return 0;
    m_weeks.push_back(*week);
    return static_cast<std::uint16_t>(m_weeks.size() - 1);
}

std::optional<std::uint16_t> PositionIndex::weekOf(std::int64_t id) const
{
    const std::shared_lock lock(m_mutex);
    const std::size_t at = position(id);
    if (at == m_listed.size() || m_listed[at].id != id)
        return std::nullopt;
    return m_listed[at].week;
}

bool PositionIndex::setWeek(std::int64_t id, std::uint16_t week)
{
    const std::unique_lock lock(m_mutex);
    const std::size_t at = position(id);
    if (at == m_listed.size() || m_listed[at].id != id)
        return false;
    Listed& l = m_listed[at];
    const auto [lat, lon] = m_exact[at];
    const Located held{onSphere(lat, lon), Entry{id, lat, lon, 0, false, l.week}};
    m_tree.remove(held);
    left(held);
    l.week = week;
    const Located value{onSphere(lat, lon), Entry{id, lat, lon, l.categoryId, l.jobs, week}};
    m_tree.insert(value);
    entered(value);
    return true;
}

PositionIndex::OpenWeeks PositionIndex::openWeeks(int minuteOfWeek)
{
    OpenWeeks result;
    {
        const std::lock_guard lock(m_weeksMutex);
        if (minuteOfWeek != m_openMinute || m_weeks.size() != m_openWeekCount) {
            auto open = std::make_shared<std::vector<bool>>(m_weeks.size());
            bool any = false;
            for (std::size_t i = 1; i < m_weeks.size(); ++i)
                any = ((*open)[i] = m_weeks[i].openAt(minuteOfWeek)) || any;
            // Nobody open at all: an empty list without a walk.
            if (!any)
                open->clear();
            // Most minutes open and close nobody: the set, and the tree made for it, stay.
            if (!m_open || *m_open != *open)
                m_open = std::move(open);
            m_openMinute = minuteOfWeek;
            m_openWeekCount = m_weeks.size();
        }
        result = m_open;
    }
    keepOpenTree(result);
    return result;
}

void PositionIndex::erase(std::int64_t id)
{
    const std::unique_lock lock(m_mutex);
    const std::size_t at = position(id);
    if (at < m_listed.size() && m_listed[at].id == id) {
        const auto [lat, lon] = m_exact[at];
        // The tree finds a value by its point and tells values apart by id.
        const Located held{onSphere(lat, lon), Entry{id, lat, lon, 0, false, m_listed[at].week}};
        m_tree.remove(held);
        left(held);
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
    const double dLat = GeoMath::latitudeSpan(box.halfSideKm);
    const double dLon = GeoMath::longitudeSpan(box.halfSideKm, box.centerLat);
    if (filter.open && filter.open->empty())
        return found;
    const auto accepts = [&](const Located& v) {
        const Entry& e = v.entry;
        return filter.accepts(e.categoryId, e.jobs, e.week) &&
               !(std::abs(e.lat - box.centerLat) > dLat || std::abs(e.lon - box.centerLon) > dLon);
    };
    const Patch patch =
        patchOf(box.centerLat - dLat, box.centerLat + dLat, box.centerLon - dLon, box.centerLon + dLon);
    const Point centre = onSphere(box.centerLat, box.centerLon);
    const double c[] = {boost::geometry::get<0>(centre), boost::geometry::get<1>(centre),
                        boost::geometry::get<2>(centre)};
    const auto chordTo = [&c](const Point& p) {
        const double dx = boost::geometry::get<0>(p) - c[0], dy = boost::geometry::get<1>(p) - c[1],
                     dz = boost::geometry::get<2>(p) - c[2];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    struct Near {
        double chord;
        const Located* value;
    };
    std::vector<Near> near;
    const auto byChord = [](const Near& a, const Near& b) { return a.chord < b.chord; };
    // The walk looks within a cube around the centre first, grown when it does not hold what the page
    // needs, so the tree prunes by place from the start instead of queueing every branch until it has
    // found enough; nodes outside the piece of the sphere that the box covers are never opened, so a
    // sparse area or a rare filter costs what the companies near it cost. It asks for a few more than
    // wanted: the companies as near as the last wanted one (within what single-precision points can
    // tell apart) must all come in, so that the exact distance decides between them.
    double reach = kFirstReach;
    std::size_t ask = wanted + kAskMargin;
    double enough = std::numeric_limits<double>::infinity();
    const std::shared_lock lock(m_mutex);
    // At an hour when few are open, only the open companies' tree is walked.
    const Tree& tree = filter.open && filter.open == m_openTreeWeeks ? m_openTree : m_tree;
    for (;;) {
        Patch around = patch;
        const bool whole = !clipToCube(around, centre, reach);
        near.clear();
        tree.query(bgi::intersects(around) && bgi::nearest(centre, static_cast<unsigned>(ask)) &&
                       bgi::satisfies(accepts),
                   boost::make_function_output_iterator([&](const Located& v) {
                       near.push_back({chordTo(v.at), &v});
                   }));
        enough = std::numeric_limits<double>::infinity();
        if (near.size() >= wanted) {
            const auto last = near.begin() + static_cast<std::ptrdiff_t>(wanted - 1);
            std::nth_element(near.begin(), last, near.end(), byChord);
            enough = last->chord + kChordSlack;
        }
        // Every company the box accepts within this chord of the centre is in `near`: those outside
        // the cube are farther than its half side, and the tree left out none nearer than those it
        // returned (the rounding of a chord aside).
        double complete = whole ? std::numeric_limits<double>::infinity() : reach;
        const double farthest =
            near.empty() ? 0 : std::max_element(near.begin(), near.end(), byChord)->chord - kChordRounding;
        if (near.size() == ask)
            complete = std::min(complete, farthest);
        if (complete == std::numeric_limits<double>::infinity() || enough < complete)
            break;
        if (near.size() == ask && farthest <= enough) {
            ask *= 2; // more ties at the page's edge than asked for
        } else {
            // Too few in the cube: the whole box. Enough, but the page's edge lies past the cube: a cube
            // just past that edge.
            reach = enough < std::numeric_limits<double>::infinity() ? enough * 1.25 : 4.0;
        }
    }
    for (const Near& n : near) {
        if (n.chord > enough)
            continue;
        const Entry& e = n.value->entry;
        // The exact distance decides the order among the candidates the chords let through.
        found.push_back(
            {e.id, GeoMath::distanceKm(box.centerLat, box.centerLon, e.lat, e.lon), e.lat, e.lon});
    }
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return a.distanceKm < b.distanceKm || (a.distanceKm == b.distanceKm && a.id < b.id);
    });
    if (found.size() > wanted)
        found.resize(wanted);
    return found;
}

std::optional<std::vector<PositionIndex::Candidate>>
PositionIndex::nearestMatching(const Box& box, std::size_t wanted, const Filter& filter, std::size_t most,
                               const Matching& matching) const
{
    // Each walk's nearest come first in the next, longer one (the same order, ties by id), so only what
    // it adds is asked about.
    std::vector<Candidate> found;
    std::size_t looked = 0;
    for (std::size_t ask = 2 * wanted;; ask *= 4) {
        ask = std::min(ask, std::max(most, wanted));
        const auto near = nearest(box, ask, filter);
        if (near.size() > looked) {
            const std::vector<Candidate> batch(near.begin() + static_cast<std::ptrdiff_t>(looked),
                                               near.end());
            const auto accepted = matching(batch);
            for (const auto& c : batch)
                if (std::binary_search(accepted.begin(), accepted.end(), c.id))
                    found.push_back(c);
            looked = near.size();
        }
        if (found.size() >= wanted) {
            found.resize(wanted);
            return found;
        }
        if (near.size() < ask)
            return found; // the box holds no more
        if (ask >= most)
            return std::nullopt;
    }
}

std::size_t PositionIndex::size() const
{
    const std::shared_lock lock(m_mutex);
    return m_listed.size();
}
