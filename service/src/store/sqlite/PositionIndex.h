#pragma once

#include "store/Records.h"
#include "store/sqlite/SqliteConnection.h"

#include <algorithm>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <vector>

// The positions and filter fields of the searchable companies (visible, with a position) in memory,
// kept in step by the store's own writes; one serving process per database file.
//
// Two views of the same entries: ordered by id, so a search turns the full-text index's matching ids
// into nearest-first results without a row read per match; and an R-tree over points on the unit
// sphere, whose straight-line distances order exactly as great-circle distances, so the nearest
// companies come out best first whatever the density around the position.
class PositionIndex {
public:
    // The rows' own positions, so the distances the index ranks by are the exact ones the replies show
    // and rows can be read in their final order.
    struct Entry {
        std::int64_t id;
        double lat;
        double lon;
        std::int32_t categoryId;
        bool jobs;
    };
    struct Candidate {
        std::int64_t id;
        double distanceKm;
    };
    struct Filter {
        bool jobsOnly = false;
        std::optional<std::int64_t> categoryId;
    };

    bool load(SqliteConnection& db);
    void put(const Entry& entry);
    void erase(std::int64_t id);

    // The `wanted` nearest entries inside the box that pass the filter, nearest first by great-circle
    // distance (ties by id).
    std::vector<Candidate> nearest(const Box& box, std::size_t wanted, const Filter& filter) const;

    // Calls `visit` for each of the ascending `ids` that the index holds. Matches are ascending too, so
    // each is found by galloping forward from the last one.
    template <typename Visit> void forEach(const std::vector<std::int64_t>& ascendingIds, Visit visit) const
    {
        const std::shared_lock lock(m_mutex);
        const auto byId = [](const Entry& e, std::int64_t v) { return e.id < v; };
        auto from = m_entries.begin();
        const auto end = m_entries.end();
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
                visit(*from);
        }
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

    static Point onSphere(double lat, double lon);
    template <typename Query>
    void collect(Query query, const Point& centre, const Box& box, std::size_t wanted,
                 std::vector<Candidate>& found) const;

    mutable std::shared_mutex m_mutex;
    std::vector<Entry> m_entries;
    Tree m_tree;
};
