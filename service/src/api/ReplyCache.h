#pragma once

#include "http/Reply.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

// Recent catalogue replies by request, so the same request does not query the store again until the
// catalogue changes (the store's generation moves) or a short time has passed (for writes made by other
// instances on a shared database). Split in shards so threads rarely wait for each other.
class ReplyCache {
public:
    using Clock = std::chrono::steady_clock;

    ReplyCache(std::size_t capacity, std::chrono::milliseconds lifetime)
        : m_capacityPerShard(std::max<std::size_t>(1, capacity / kShards))
        , m_lifetime(lifetime)
    {
    }

    std::optional<Reply> find(const std::string& key, std::uint64_t generation, Clock::time_point now = Clock::now());
    void put(const std::string& key, std::uint64_t generation, const Reply& reply, Clock::time_point now = Clock::now());

private:
    static constexpr std::size_t kShards = 16;
    struct Entry {
        Reply reply;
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
