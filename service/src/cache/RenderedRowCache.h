#pragma once

#include "cache/CacheStats.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The listed companies' reply values (CompanyJson::render) with what a page needs beside them, by company
// id, so that a page whose rows are all here asks the database nothing. Bounded by bytes: when a new row
// needs room the oldest go first, except those used since they last came up, which get another turn
// (a use only marks its row, so that a page's lookups move nothing).
//
// Rows are kept only while every change is heard (the database's notifications name the changed
// companies): `disable()` when the listening connection is lost, `enable()` once a new one listens.
// A row read from the database is put with the ticket taken before the read, and refused when its
// company was changed (or the cache emptied) since: an older read never overwrites a newer change.
class RenderedRowCache {
public:
    struct Row {
        std::int64_t categoryId = 0;
        double lat = 0;
        double lon = 0;
        std::string rendered;
    };
    using Ticket = std::uint64_t;

    explicit RenderedRowCache(std::size_t maxBytes) { setLimit(maxBytes); }

    // The bytes all rows may hold together; 0 keeps none.
    void setLimit(std::size_t maxBytes);
    // Before a read of rows from the database.
    Ticket ticket() const { return m_sequence.load(); }
    // The company's row, its values appended to `values` (so that a page copies into one buffer);
    // nothing when it is not kept.
    std::optional<Row> find(std::int64_t id, std::string& values);
    // Keeps the row read after `ticket` was taken, unless its company changed since.
    void put(Ticket ticket, std::int64_t id, Row row);
    // The companies changed: their rows go, and reads that began before are not kept.
    void invalidate(const std::vector<std::int64_t>& ids);
    // Every row goes (a change too large to name its companies).
    void clear();
    // Nothing is kept or found until enable() (no change can be heard meanwhile); both empty the cache.
    void disable();
    void enable();

    CacheStats stats();
    std::size_t bytes() { return stats().bytes; }

    // Rows are split by id % kShards, each part with its share of the bytes, so threads rarely wait for
    // each other.
    static constexpr std::size_t kShards = 64;

private:
    // What a row costs beyond its values, as the allocator hands it out: the map's node (96) and its
    // bucket, the list's node (32), the values' own allocation's overhead.
    static constexpr std::size_t kEntryBytes = 160;
    // Changed companies remembered per shard, for the reads still running when they changed; a read
    // older than the oldest remembered change is not kept.
    static constexpr std::size_t kRemembered = 256;
    struct Entry {
        Row row;
        std::size_t bytes;
        std::list<std::int64_t>::iterator age;
        bool used = false;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::int64_t, Entry> entries;
        std::list<std::int64_t> oldestFirst;
        std::size_t bytes = 0;
        std::uint64_t hits = 0;
        std::uint64_t misses = 0;
        std::unordered_map<std::int64_t, std::uint64_t> changedAt;
        std::deque<std::pair<std::int64_t, std::uint64_t>> changes;
        std::uint64_t forgottenBefore = 0;
    };

    Shard& shard(std::int64_t id) { return m_shards[static_cast<std::uint64_t>(id) % kShards]; }
    static void erase(Shard& s, std::unordered_map<std::int64_t, Entry>::iterator it);
    void empty();

    std::array<Shard, kShards> m_shards;
    std::atomic<std::size_t> m_bytesPerShard{0};
    std::atomic<std::uint64_t> m_sequence{1};
    std::atomic<std::uint64_t> m_clearedAt{0};
    std::atomic<bool> m_enabled{true};
};
