/*
 * Keeps the entries in one vector ordered by id: a load replaces it whole, later writes change
 * single entries found by binary search. Each change takes the mutex exclusively, while readers
 * share it. The ascending order must survive each change, because the searches by id rest on it.
 */
#include "store/sqlite/PositionIndex.h"

#include <algorithm>
#include <mutex>

bool PositionIndex::load(SqliteConnection& db)
{
    // Read into a local vector before locking, so readers keep the old entries during the query
    // and a failed read leaves them in place.
    std::vector<Entry> entries;
    auto s = db.prepare("SELECT id, gps_lat, gps_lon, IFNULL(category_id, 0), prace FROM company "
                        "WHERE visible = 1 AND gps_lat IS NOT NULL AND gps_lon IS NOT NULL "
                        "AND gps_lat != 0 AND gps_lon != 0 ORDER BY id");
    while (s.step())
        entries.push_back({s.integer(0), static_cast<float>(s.real(1)), static_cast<float>(s.real(2)),
                           static_cast<std::int32_t>(s.integer(3)), s.integer(4) != 0});
    if (s.failed())
        return false;
    const std::unique_lock lock(m_mutex);
    m_entries = std::move(entries);
    return true;
}

void PositionIndex::put(const Entry& entry)
{
    const std::unique_lock lock(m_mutex);
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), entry.id,
                               [](const Entry& e, std::int64_t v) { return e.id < v; });
    // An entry with the same id is overwritten; otherwise `it` is the place that keeps the order.
    if (it != m_entries.end() && it->id == entry.id)
        *it = entry;
    else
        m_entries.insert(it, entry);
}

void PositionIndex::erase(std::int64_t id)
{
    const std::unique_lock lock(m_mutex);
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                               [](const Entry& e, std::int64_t v) { return e.id < v; });
    if (it != m_entries.end() && it->id == id)
        m_entries.erase(it);
}
