#pragma once

#include "hours/OpeningWeek.h"
#include "store/Records.h"

#include <algorithm>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <utility>
#include <vector>

// The positions and filter fields of the searchable companies (visible, with a position) in memory,
// kept in step by the store's writes.
//
// Two views of the same entries: ordered by id, so a search turns the full-text index's matching ids
// into nearest-first results without a row read per match; and an R-tree over points on the unit
// sphere, whose straight-line distances order exactly as great-circle distances, so the nearest
// companies come out best first whatever the density around the position.
class PositionIndex {
public:
    // A company as the index takes it, with the row's own position: the distances the nearest walk
    // ranks by are the exact ones the replies show, so rows can be read in their final order.
    struct Entry {
        std::int64_t id;
        double lat;
        double lon;
        std::int32_t categoryId;
        bool jobs;
        // The company's opening hours as the index's number of that week (weekNumber); 0: they do not
        // tell when it is open.
        std::uint16_t week = 0;
    };
    struct Candidate {
        std::int64_t id;
        double distanceKm;
        // The row's position as the index holds it, so a store can find the row by where it lies.
        double lat;
        double lon;
    };
    // Which week numbers are open at one moment (openWeeks).
    using OpenWeeks = std::shared_ptr<const std::vector<bool>>;
    struct Filter {
        bool jobsOnly = false;
        std::optional<std::int64_t> categoryId;
        // Only the companies open then; none: open or not.
        OpenWeeks open;
        bool accepts(std::int32_t category, bool jobs, std::uint16_t week) const
        {
            return (!jobsOnly || jobs) && (!categoryId || category == *categoryId) &&
                   (!open || (week != 0 && week < open->size() && (*open)[week]));
        }
    };

    // Replaces every entry with those that `read` hands to the function it is given (a store's rows, in
    // any order); false, and the index unchanged, when `read` says it could not read them all.
    template <typename Read> bool load(Read read)
    {
        std::vector<Entry> entries;
        if (!read([&entries](const Entry& e) { entries.push_back(e); }))
            return false;
        replace(std::move(entries));
        return true;
    }
    void put(const Entry& entry);
    void erase(std::int64_t id);
    // The week's number in this index, the same for every company with the same hours; 0 for hours that
    // do not tell, and for a week beyond the 65 535 different ones the index can tell apart.
    std::uint16_t weekNumber(const std::optional<OpeningWeek>& week);
    // The company's hours' number; none when the index does not hold it.
    std::optional<std::uint16_t> weekOf(std::int64_t id) const;
    // Gives the company its hours' number; false when the index does not hold it.
    bool setWeek(std::int64_t id, std::uint16_t week);
    // Which week numbers are open at that minute of the week (0: Monday 0:00); none is when no company
    // is open then at all. The same set is the same object from one minute to the next, for as long as
    // it holds. When few companies are open then (at night), those are kept in a tree of their own as
    // well, so that an open-now walk opens only their nodes.
    OpenWeeks openWeeks(int minuteOfWeek);
    // The entries in the tree of the open companies, and the open weeks it was made for (none: no such
    // tree, the walk filters the whole one).
    std::pair<std::size_t, OpenWeeks> openTree() const;

    // The `wanted` nearest entries inside the box that pass the filter, nearest first by great-circle
    // distance (ties by id).
    std::vector<Candidate> nearest(const Box& box, std::size_t wanted, const Filter& filter) const;
    // The same for the entries that `matching` also accepts: it is handed the candidates nearest first,
    // a batch at a time, and answers with the ids of those it accepts, ascending. A word that many
    // companies have is met at once in the walk, so the page costs what its candidates cost. None when
    // `most` candidates did not hold the page: the matches lie too far apart for a walk.
    using Matching = std::function<std::vector<std::int64_t>(const std::vector<Candidate>& batch)>;
    std::optional<std::vector<Candidate>> nearestMatching(const Box& box, std::size_t wanted,
                                                          const Filter& filter, std::size_t most,
                                                          const Matching& matching) const;
    // The number of entries.
    std::size_t size() const;

    // Ranking fields in id order, compact so a search's many matches are read from few cache lines:
    // single precision (about 0.1 m) is plenty for a first ranking.
    struct Listed {
        std::int64_t id;
        float lat;
        float lon;
        std::int32_t categoryId;
        bool jobs;
        std::uint16_t week;
    };

    // Calls `visit` with the compact fields of each of the ascending `ids` that the index holds.
    template <typename Visit> void forEach(const std::vector<std::int64_t>& ascendingIds, Visit visit) const
    {
        const std::shared_lock lock(m_mutex);
        gallop(ascendingIds, [&](std::size_t i) { visit(m_listed[i]); });
    }
    // The same with the exact positions, for the few that a first ranking kept.
    template <typename Visit>
    void forEachExact(const std::vector<std::int64_t>& ascendingIds, Visit visit) const
    {
        const std::shared_lock lock(m_mutex);
        gallop(ascendingIds, [&](std::size_t i) {
            const Listed& l = m_listed[i];
            visit(Entry{l.id, m_exact[i].first, m_exact[i].second, l.categoryId, l.jobs, l.week});
        });
    }

private:
    using Point = boost::geometry::model::point<float, 3, boost::geometry::cs::cartesian>;
    struct Located {
        Point at;
        Entry entry;
    };
    struct ByPoint {
        using result_type = Point;
        const Point& operator()(const Located& v) const { return v.at; }
    };
    struct SameId {
        bool operator()(const Located& a, const Located& b) const { return a.entry.id == b.entry.id; }
    };
    using Tree =
        boost::geometry::index::rtree<Located, boost::geometry::index::quadratic<16>, ByPoint, SameId>;

    void replace(std::vector<Entry> entries);
    // The tree of the companies open by `open`, made when they are at most 1 / kFewOpen of all; one
    // thread makes it while the others walk the whole tree.
    void keepOpenTree(const OpenWeeks& open);
    // The bookkeeping of an entry's coming and going (under the unique lock): the companies of each
    // week, and the tree of the open ones.
    void entered(const Located& value);
    void left(const Located& value);
    bool openInTree(std::uint16_t week) const
    {
        return m_openTreeWeeks && week != 0 && week < m_openTreeWeeks->size() && (*m_openTreeWeeks)[week];
    }
    static Point onSphere(double lat, double lon);
    using Patch = boost::geometry::model::box<Point>;
    // Encloses the points of every position in the latitude and longitude ranges (degrees).
    static Patch patchOf(double lat0, double lat1, double lon0, double lon1);
    // Narrows `patch` to the cube of half side `reach` around `centre`; false when the cube holds it all.
    static bool clipToCube(Patch& patch, const Point& centre, double reach);

    // Matches are ascending, as the listed entries are, so each is found by galloping forward from the
    // last one; `found` gets its index.
    template <typename Found> void gallop(const std::vector<std::int64_t>& ascendingIds, Found found) const
    {
        const auto byId = [](const Listed& e, std::int64_t v) { return e.id < v; };
        auto from = m_listed.begin();
        const auto end = m_listed.end();
        for (const auto id : ascendingIds) {
            std::ptrdiff_t step = 1;
            auto probe = from;
            while (end - probe > step && (probe + step)->id < id) {
                probe += step;
                step *= 2;
            }
            from = std::lower_bound(probe, end - probe > step ? probe + step + 1 : end, id, byId);
            if (from == end)
                return;
            if (from->id == id)
                found(static_cast<std::size_t>(from - m_listed.begin()));
        }
    }
    std::size_t position(std::int64_t id) const;

    mutable std::shared_mutex m_mutex;
    std::vector<Listed> m_listed;
    std::vector<std::pair<double, double>> m_exact; // beside m_listed: latitude, longitude
    Tree m_tree;
    // The different weeks of opening hours, by number (the first unused), and which were open at the
    // minute last asked.
    std::mutex m_weeksMutex;
    std::vector<OpeningWeek> m_weeks{OpeningWeek{}};
    int m_openMinute = -1;
    std::size_t m_openWeekCount = 0;
    OpenWeeks m_open;
    // Under m_mutex: the companies of each week number; the open companies' tree and the weeks it holds
    // the open companies of (none: no such tree); every change of the entries counted, so that a tree
    // made beside them is only taken when none came meanwhile.
    static constexpr std::size_t kFewOpen = 4;
    std::vector<std::uint32_t> m_weekUse;
    Tree m_openTree;
    OpenWeeks m_openTreeWeeks;
    // The weeks last looked at for a tree (made, or not worth it), and while one is made beside the
    // entries: the ids changed meanwhile, which it takes in before it is used, and the loads meanwhile,
    // after which it is not used at all.
    OpenWeeks m_openTreeAskedFor;
    bool m_makingOpenTree = false;
    std::vector<std::int64_t> m_changedWhileMaking;
    std::uint64_t m_loads = 0;
    std::mutex m_openTreeMaking;
};
