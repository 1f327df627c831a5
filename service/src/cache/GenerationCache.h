#pragma once

#include "cache/CacheStats.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

// Recent results by key, valid while the generation they were made at is current and for a short time
// at most (for writes made by other instances on a shared database). Bounded by bytes, as `sizeOf`
// measures a value: the oldest entries go first when a new one needs room, expired ones on every put and
// on sweep(), so the memory held falls back once a burst of different requests is over. Split in shards
// so threads rarely wait for each other.
template <typename Value> class GenerationCache {
public:
    using Clock = std::chrono::steady_clock;
    using SizeOf = std::function<std::size_t(const Value&)>;

    GenerationCache(std::size_t maxBytes, std::chrono::milliseconds lifetime, SizeOf sizeOf)
        : m_lifetime(lifetime)
        , m_sizeOf(std::move(sizeOf))
    {
        setLimit(maxBytes);
    }

    // Before use: the bytes all entries may hold together.
    void setLimit(std::size_t maxBytes) { m_bytesPerShard = maxBytes / kShards; }
    // The most bytes one value may take and still be kept (with a short key).
    std::size_t largestValue() const
    {
        return m_bytesPerShard > 2 * kEntryBytes ? m_bytesPerShard - 2 * kEntryBytes : 0;
    }

    std::optional<Value> find(const std::string& key, std::uint64_t generation,
                              Clock::time_point now = Clock::now())
    {
        Shard& s = shard(key);
        const std::lock_guard lock(s.mutex);
        const auto it = s.entries.find(key);
        // Counted under the shard's lock, which is held anyway: the count costs no atomic of its own.
        ++s.misses;
        if (it == s.entries.end())
            return std::nullopt;
        if (it->second.generation != generation || now - it->second.storedAt > m_lifetime) {
            erase(s, it);
            return std::nullopt;
        }
        --s.misses;
        ++s.hits;
        return it->second.value;
    }

    // The value kept for `key`, or else the one `make` gives, kept when `keep(value)` says so. Threads
    // that miss the same key at the same generation at once wait for the first one's value instead of
    // each making it again: a common word's matches, dropped when their time is up, are read once then
    // and not by every connection asking for them.
    template <typename Make, typename Keep>
    Value findOrMake(const std::string& key, std::uint64_t generation, Make make, Keep keep)
    {
        if (auto found = find(key, generation))
            return std::move(*found);
        const std::string making = key + '\0' + std::to_string(generation);
        std::promise<Value> promise;
        std::shared_future<Value> pending;
        {
            const std::lock_guard lock(m_makingMutex);
            const auto [it, first] = m_making.try_emplace(making);
            if (first)
                it->second = promise.get_future().share();
            else
                pending = it->second;
        }
        if (pending.valid())
            return pending.get();
        const auto done = [&] {
            const std::lock_guard lock(m_makingMutex);
            m_making.erase(making);
        };
        try {
            Value value = make();
            if (keep(value))
                put(key, generation, value);
            promise.set_value(value);
            done();
            return value;
        } catch (...) {
            promise.set_exception(std::current_exception());
            done();
            throw;
        }
    }

    void put(const std::string& key, std::uint64_t generation, Value value,
             Clock::time_point now = Clock::now())
    {
        const std::size_t bytes = kEntryBytes + 2 * key.size() + m_sizeOf(value);
        Shard& s = shard(key);
        const std::lock_guard lock(s.mutex);
        if (const auto it = s.entries.find(key); it != s.entries.end())
            erase(s, it);
        dropExpired(s, now);
        // A value too big for its shard is not kept at all: it would push out everything else.
        if (bytes > m_bytesPerShard)
            return;
        while (s.bytes + bytes > m_bytesPerShard && !s.oldestFirst.empty())
            erase(s, s.entries.find(s.oldestFirst.front()));
        s.oldestFirst.push_back(key);
        s.entries.emplace(key,
                          Entry{std::move(value), generation, now, bytes, std::prev(s.oldestFirst.end())});
        s.bytes += bytes;
    }

    // Drops every expired entry; the number dropped.
    std::size_t sweep(Clock::time_point now = Clock::now())
    {
        std::size_t dropped = 0;
        for (Shard& s : m_shards) {
            const std::lock_guard lock(s.mutex);
            dropped += dropExpired(s, now);
        }
        return dropped;
    }

    std::size_t bytes() { return stats().bytes; }

    CacheStats stats() { return CacheStats::sum(m_shards); }

private:
    static constexpr std::size_t kShards = 16;
    // What an entry costs beyond its key and value: the map and list nodes and their bookkeeping.
    static constexpr std::size_t kEntryBytes = 160;
    struct Entry {
        Value value;
        std::uint64_t generation;
        Clock::time_point storedAt;
        std::size_t bytes;
        std::list<std::string>::iterator age;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Entry> entries;
        std::list<std::string> oldestFirst;
        std::size_t bytes = 0;
        std::uint64_t hits = 0;
        std::uint64_t misses = 0;
    };
    using Iterator = typename std::unordered_map<std::string, Entry>::iterator;

    Shard& shard(const std::string& key) { return m_shards[std::hash<std::string>{}(key) % kShards]; }

    void erase(Shard& s, Iterator it)
    {
        s.bytes -= it->second.bytes;
        s.oldestFirst.erase(it->second.age);
        s.entries.erase(it);
    }

    // Entries are kept in the order they were stored, so the expired ones are at the front.
    std::size_t dropExpired(Shard& s, Clock::time_point now)
    {
        std::size_t dropped = 0;
        while (!s.oldestFirst.empty()) {
            const auto it = s.entries.find(s.oldestFirst.front());
            if (now - it->second.storedAt <= m_lifetime)
                break;
            erase(s, it);
            ++dropped;
        }
        return dropped;
    }

    std::size_t m_bytesPerShard = 0;
    std::chrono::milliseconds m_lifetime;
    SizeOf m_sizeOf;
    std::array<Shard, kShards> m_shards;
    // The values being made (findOrMake), by key and generation.
    std::mutex m_makingMutex;
    std::unordered_map<std::string, std::shared_future<Value>> m_making;
};
