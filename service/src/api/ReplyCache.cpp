/*
 * Keeps replies in shards, each with a map for lookup and a list of keys in the order they were
 * stored; both change together under the shard's lock. Looking up a stale entry removes it, and
 * storing into a full shard evicts from the front of the list.
 */
#include "api/ReplyCache.h"

std::optional<Reply> ReplyCache::find(const std::string& key, std::uint64_t generation, Clock::time_point now)
{
    Shard& s = shard(key);
    const std::lock_guard lock(s.mutex);
    const auto it = s.entries.find(key);
    if (it == s.entries.end())
        return std::nullopt;
    if (it->second.generation != generation || now - it->second.storedAt > m_lifetime) {
        // The list node goes first, because the iterator to it lives in the map entry erased next.
        s.oldestFirst.erase(it->second.age);
        s.entries.erase(it);
        return std::nullopt;
    }
    return it->second.reply;
}

void ReplyCache::put(const std::string& key, std::uint64_t generation, const Reply& reply, Clock::time_point now)
{
    Shard& s = shard(key);
    const std::lock_guard lock(s.mutex);
    // emplace would keep an existing entry, so the old one is removed and the key moves to the
    // back as the newest.
    if (const auto it = s.entries.find(key); it != s.entries.end()) {
        s.oldestFirst.erase(it->second.age);
        s.entries.erase(it);
    }
    while (s.entries.size() >= m_capacityPerShard && !s.oldestFirst.empty()) {
        // The map entry goes before the list node, since the key is read from that node.
        s.entries.erase(s.oldestFirst.front());
        s.oldestFirst.pop_front();
    }
    s.oldestFirst.push_back(key);
    s.entries.emplace(key, Entry{reply, generation, now, std::prev(s.oldestFirst.end())});
}
