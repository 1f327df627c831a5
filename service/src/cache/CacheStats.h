#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

// What a cache has answered and holds, for the metrics.
struct CacheStats {
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
    std::size_t bytes = 0;

    // The counts of a cache split in shards, each with its mutex and counts, taken shard by shard.
    template <typename Shards> static CacheStats sum(Shards& shards)
    {
        CacheStats total;
        for (auto& s : shards) {
            const std::lock_guard lock(s.mutex);
            total.hits += s.hits;
            total.misses += s.misses;
            total.bytes += s.bytes;
        }
        return total;
    }
};
