/*
 * Holds rendered rows in shards, each with its own lock, until a change, a clear or a lack of room
 * removes them. One counter orders reads against changes: invalidate() and clear() advance it, and
 * put() compares the ticket taken before a read with the numbers recorded since. The order the
 * code needs is therefore ticket, database read, put.
 */
#include "cache/RenderedRowCache.h"

void RenderedRowCache::setLimit(std::size_t maxBytes)
{
    // With 192 MiB each of the 64 shards gets 3 MiB. A limit of 0 leaves no room even for the
    // fixed cost of an entry, so put() keeps nothing.
    m_bytesPerShard = maxBytes / kShards;
    clear();
}

std::optional<RenderedRowCache::Row> RenderedRowCache::find(std::int64_t id, std::string& values)
{
    if (!m_enabled.load())
        return std::nullopt;
    Shard& s = shard(id);
    const std::lock_guard lock(s.mutex);
    const auto it = s.entries.find(id);
    if (it == s.entries.end()) {
        ++s.misses;
        return std::nullopt;
    }
    ++s.hits;
    it->second.used = true;
    const Row& row = it->second.row;
    values.append(row.rendered);
    return Row{row.categoryId, row.lat, row.lon, {}};
}

void RenderedRowCache::put(Ticket ticket, std::int64_t id, Row row)
{
    row.rendered.shrink_to_fit();
    const std::size_t bytes = kEntryBytes + row.rendered.capacity();
    const std::size_t room = m_bytesPerShard.load();
    if (bytes > room)
        return;
    Shard& s = shard(id);
    const std::lock_guard lock(s.mutex);
    // Asked under the shard's lock: a clear that began empties this shard after it, or is seen here.
    if (!m_enabled.load() || ticket < m_clearedAt.load() || ticket < s.forgottenBefore)
        return;
    // A ticket of 5 loses to a change numbered 6, while a ticket of 6 was taken after that change
    // and passes.
    if (const auto changed = s.changedAt.find(id); changed != s.changedAt.end() && changed->second > ticket)
        return;
    if (const auto it = s.entries.find(id); it != s.entries.end())
        erase(s, it);
    // Each turn erases a row or takes away its mark, so the loop ends. The splice moves the list
    // node itself, which keeps the entry's `age` iterator valid.
    while (s.bytes + bytes > room && !s.oldestFirst.empty()) {
        const auto oldest = s.entries.find(s.oldestFirst.front());
        if (oldest->second.used) {
            oldest->second.used = false;
            s.oldestFirst.splice(s.oldestFirst.end(), s.oldestFirst, oldest->second.age);
        } else {
            erase(s, oldest);
        }
    }
    s.oldestFirst.push_back(id);
    s.entries.emplace(id, Entry{std::move(row), bytes, std::prev(s.oldestFirst.end())});
    s.bytes += bytes;
}

void RenderedRowCache::invalidate(const std::vector<std::int64_t>& ids)
{
    // Numbered before any row goes: a read whose ticket is older is refused from here on.
    const std::uint64_t at = ++m_sequence;
    for (const auto id : ids) {
        Shard& s = shard(id);
        const std::lock_guard lock(s.mutex);
        if (const auto it = s.entries.find(id); it != s.entries.end())
            erase(s, it);
        s.changedAt[id] = at;
        s.changes.emplace_back(id, at);
        while (s.changes.size() > kRemembered) {
            const auto [oldId, oldAt] = s.changes.front();
            s.changes.pop_front();
            s.forgottenBefore = oldAt;
            // A newer change of the same company has its own number and must stay remembered.
            if (const auto c = s.changedAt.find(oldId); c != s.changedAt.end() && c->second == oldAt)
                s.changedAt.erase(c);
        }
    }
}

void RenderedRowCache::clear()
{
    m_clearedAt = ++m_sequence;
    empty();
}

void RenderedRowCache::disable()
{
    // The flag goes down before the shards are emptied, so a put that reaches an emptied shard
    // sees it.
    m_enabled = false;
    clear();
}

void RenderedRowCache::enable()
{
    clear();
    m_enabled = true;
}

void RenderedRowCache::empty()
{
    for (Shard& s : m_shards) {
        const std::lock_guard lock(s.mutex);
        s.entries.clear();
        s.oldestFirst.clear();
        s.bytes = 0;
        s.changedAt.clear();
        s.changes.clear();
    }
}

CacheStats RenderedRowCache::stats()
{
    return CacheStats::sum(m_shards);
}

void RenderedRowCache::erase(Shard& s, std::unordered_map<std::int64_t, Entry>::iterator it)
{
    s.bytes -= it->second.bytes;
    s.oldestFirst.erase(it->second.age);
    s.entries.erase(it);
}
