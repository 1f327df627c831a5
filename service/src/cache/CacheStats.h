#pragma once

#include <cstddef>
#include <cstdint>

// What a cache has answered and holds, for the metrics.
struct CacheStats {
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
    std::size_t bytes = 0;
};
