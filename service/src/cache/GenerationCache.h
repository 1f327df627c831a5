#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

// Recent results by key, valid while the generation they were made at is current and for a short time
// at most (for writes made by other instances on a shared database). Split in shards so threads rarely
// wait for each other; the oldest entries of a full shard go first.
template <typename Value> class GenerationCache {
public:
    using Clock = std::chrono::steady_clock;

    GenerationCache(std::size_t capacity, std::chrono::milliseconds lifetime)
        : m_capacityPerShard(std::max<std::size_t>(1, capacity / kShards))
        , m_lifetime(lifetime)
    {
    }

    std::optional<Value> find(const std::string& key, std::uint64_t generation,
                              Clock::time_point now = Clock::now())
    {
        Shard& s = shard(key);
        const std::lock_guard lock(s.mutex);
        const auto it = s.entries.find(key);
        if (it == s.entries.end())
            return std::nullopt;
        if (it->second.generation != generation || now - it->second.storedAt > m_lifetime) {
            s.oldestFirst.erase(it->second.age);
            s.entries.erase(it);
            return std::nullopt;
        }
        return it->second.value;
    }

    void put(const std::string& key, std::uint64_t generation, Value value,
             Clock::time_point now = Clock::now())
    {
        Shard& s = shard(key);
        const std::lock_guard lock(s.mutex);
        if (const auto it = s.entries.find(key); it != s.entries.end()) {
            s.oldestFirst.erase(it->second.age);
            s.entries.erase(it);
        }
        while (s.entries.size() >= m_capacityPerShard && !s.oldestFirst.empty()) {
            s.entries.erase(s.oldestFirst.front());
            s.oldestFirst.pop_front();
        }
        s.oldestFirst.push_back(key);
        s.entries.emplace(key, Entry{std::move(value), generation, now, std::prev(s.oldestFirst.end())});
    }

private:
    static constexpr std::size_t kShards = 16;
    struct Entry {
        Value value;
        std::uint64_t generation;
        Clock::time_point storedAt;
        std::list<std::string>::iterator age;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Entry> entries;
        std::list<std::string> oldestFirst;
    };
    Shard& shard(const std::string& key) { return m_shards[std::hash<std::string>{}(key) % kShards]; }

    std::size_t m_capacityPerShard;
    std::chrono::milliseconds m_lifetime;
    std::array<Shard, kShards> m_shards;
};
