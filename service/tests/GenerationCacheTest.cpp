#include "cache/GenerationCache.h"

#include "http/Reply.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(GenerationCache, GivesTheStoredReplyWhileGenerationAndLifetimeHold)
{
    GenerationCache<Reply> cache(64, 2s);
    const auto t0 = GenerationCache<Reply>::Clock::now();
    cache.put("a", 7, Reply::text("first"), t0);
    ASSERT_TRUE(cache.find("a", 7, t0 + 1s));
    EXPECT_EQ(cache.find("a", 7, t0 + 1s)->body, "first");
    EXPECT_FALSE(cache.find("b", 7, t0));
    EXPECT_FALSE(cache.find("a", 8, t0)) << "a newer catalogue must not see the old reply";
    cache.put("a", 8, Reply::text("second"), t0);
    EXPECT_FALSE(cache.find("a", 8, t0 + 3s)) << "too old";
}

TEST(GenerationCache, ForgetsTheOldestBeyondItsCapacity)
{
    GenerationCache<Reply> cache(16, 10s); // one entry per shard
    const auto t0 = GenerationCache<Reply>::Clock::now();
    for (int i = 0; i < 200; ++i)
        cache.put("k" + std::to_string(i), 1, Reply::text(std::to_string(i)), t0);
    int kept = 0;
    for (int i = 0; i < 200; ++i)
        kept += cache.find("k" + std::to_string(i), 1, t0).has_value();
    EXPECT_LE(kept, 16);
    EXPECT_TRUE(cache.find("k199", 1, t0));
}

} // namespace
