#pragma once

#include "store/sqlite/SqliteConnection.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <vector>

// The positions and filter fields of the searchable companies in memory, ordered by id, so a search
// turns the full-text index's matching ids into nearest-first results without a row read per match.
// Kept in step by the store's own writes; one serving process per database file.
class PositionIndex {
public:
    // Compact, so the whole country stays in the processor's cache: single precision (about 0.1 m) is
    // plenty for ranking, and the rows give the exact distances.
    struct Entry {
        std::int64_t id;
        float lat;
        float lon;
        std::int32_t categoryId;
        bool jobs;
    };

    bool load(SqliteConnection& db);
    void put(const Entry& entry);
    void erase(std::int64_t id);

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
    mutable std::shared_mutex m_mutex;
    std::vector<Entry> m_entries;
};
