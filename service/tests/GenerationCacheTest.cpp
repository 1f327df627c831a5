/*
 * Checks a cache that hands back a value only for the same key and generation and within its
 * lifetime, and a small memory of which keys were asked for before. The size of a value comes from
 * a function given to the cache, so the tests decide what counts against the limit. Where find,
 * put and sweep are given a time, expiry is tested by adding to t0 instead of waiting. The
 * findOrMake tests use real threads or throwing makers to show that a value is made once and a
 * failure is not stored.
 */
#include "cache/GenerationCache.h"

#include "cache/SecondAsk.h"
#include "http/Reply.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(GenerationCache, GivesTheStoredReplyWhileGenerationAndLifetimeHold)
{
    GenerationCache<Reply> cache(1 << 20, 2s, [](const Reply& r) { return r.size(); });
    const auto t0 = GenerationCache<Reply>::Clock::now();
    cache.put("a", 7, Reply::text("first"), t0);
    ASSERT_TRUE(cache.find("a", 7, t0 + 1s));
    EXPECT_EQ(cache.find("a", 7, t0 + 1s)->body, "first");
    EXPECT_FALSE(cache.find("b", 7, t0));
    EXPECT_FALSE(cache.find("a", 8, t0)) << "a newer catalogue must not see the old reply";
    cache.put("a", 8, Reply::text("second"), t0);
    EXPECT_FALSE(cache.find("a", 8, t0 + 3s)) << "too old";
}

TEST(GenerationCache, HoldsNoMoreBytesThanItsLimitAndForgetsTheOldestFirst)
{
    const auto size = [](const Reply& r) { return r.size(); };
    // The limit is 131072 bytes in all, while 2000 replies of over 1000 bytes would need about 2
    // MB. A shard's 8192 bytes hold at most eight of them, so early keys have to give way.
    GenerationCache<Reply> cache(16 * 8192, 10s, size); // 8 KiB per shard
    const auto t0 = GenerationCache<Reply>::Clock::now();
    for (int i = 0; i < 2000; ++i)
        cache.put("k" + std::to_string(i), 1, Reply::text(std::string(1000, 'x')), t0);
    EXPECT_LE(cache.bytes(), 16u * 8192);
    EXPECT_GT(cache.bytes(), 8u * 8192) << "the room is used";
    // The last key put is the newest in its shard, so it must still be there whichever shard it
    // falls into.
    EXPECT_TRUE(cache.find("k1999", 1, t0));
    EXPECT_FALSE(cache.find("k0", 1, t0));
    // A reply bigger than a shard's room is not kept, and pushes nothing out.
    cache.put("big", 1, Reply::text(std::string(9000, 'x')), t0);
    EXPECT_FALSE(cache.find("big", 1, t0));
    EXPECT_TRUE(cache.find("k1999", 1, t0));
}

TEST(GenerationCache, ExpiredEntriesLeaveOnSweepAndOnPut)
{
    GenerationCache<Reply> cache(1 << 20, 2s, [](const Reply& r) { return r.size(); });
    const auto t0 = GenerationCache<Reply>::Clock::now();
    for (int i = 0; i < 100; ++i)
        cache.put("k" + std::to_string(i), 1, Reply::text(std::string(1000, 'x')), t0);
    EXPECT_EQ(cache.sweep(t0 + 1s), 0u);
    // The bound is strict because a reply counts for more than its body: 100 bodies alone come to
    // 100000 bytes.
    EXPECT_GT(cache.bytes(), 100u * 1000);
    // Three seconds exceed the lifetime of two, so the sweep removes all 100 and returns how many
    // it dropped.
    EXPECT_EQ(cache.sweep(t0 + 3s), 100u);
    EXPECT_EQ(cache.bytes(), 0u);
    // A put drops what has expired in its shard as well.
    for (int i = 0; i < 100; ++i)
        cache.put("k" + std::to_string(i), 1, Reply::text(std::string(1000, 'x')), t0);
    for (int i = 0; i < 100; ++i)
        cache.put("n" + std::to_string(i), 1, Reply::text("new"), t0 + 3s);
    // Had the old replies stayed, the total would be above 100000 bytes. It is not checked
    // exactly, since a shard that gets no new key may keep its expired ones.
    EXPECT_LT(cache.bytes(), 100u * 1000);
}

// What a cache keeps only from the second asking: a key is new once, then seen, until enough other keys
// have come for one of them to take its slot.
TEST(SecondAsk, SeesAKeyAgainUntilOthersHaveTakenItsPlace)
{
    SecondAsk asked;
    EXPECT_FALSE(asked.askedBefore("/json.2.0.5.php?gps_lat_a=50"));
    EXPECT_TRUE(asked.askedBefore("/json.2.0.5.php?gps_lat_a=50"));
    EXPECT_TRUE(asked.askedBefore("/json.2.0.5.php?gps_lat_a=50"));
    EXPECT_FALSE(asked.askedBefore("/json.2.0.5.php?gps_lat_a=51"));
    for (int i = 0; i < 1000000; ++i)
        asked.askedBefore("other " + std::to_string(i));
    EXPECT_FALSE(asked.askedBefore("/json.2.0.5.php?gps_lat_a=50"));
}

TEST(GenerationCache, MakesAValueAskedForByManyAtOnceOnce)
{
    GenerationCache<int> cache(1 << 20, 10s, [](const int&) { return sizeof(int); });
    std::atomic<int> made{0};
    std::atomic<bool> release{false};
    std::vector<std::thread> askers;
    // Each thread writes only its own element, and the vector is read after the joins, so it needs
    // no lock.
    std::vector<int> got(16);
    for (std::size_t i = 0; i < got.size(); ++i)
        askers.emplace_back([&, i] {
            got[i] = cache.findOrMake(
                "pekarna", 3,
                [&] {
                    ++made;
                    // Held until the others have had time to miss too.
                    while (!release)
                        std::this_thread::yield();
                    return 42;
                },
                [](const int&) { return true; });
        });
    // Gives the other threads time to ask while the value is still being made. One that comes
    // later finds the stored value, so a slow machine does not fail the test.
    std::this_thread::sleep_for(50ms);
    release = true;
    for (auto& t : askers)
        t.join();
    EXPECT_EQ(made.load(), 1);
    EXPECT_EQ(got, std::vector<int>(16, 42));
    // Another generation is made anew.
    EXPECT_EQ(cache.findOrMake("pekarna", 4, [] { return 7; }, [](const int&) { return true; }), 7);
}

TEST(GenerationCache, KeepsOnlyWhatItIsToldToAndNothingOfAFailure)
{
    GenerationCache<int> cache(1 << 20, 10s, [](const int&) { return sizeof(int); });
    const auto keepPositive = [](const int& v) { return v > 0; };
    // The caller gets the value even though the predicate refuses to store it.
    EXPECT_EQ(cache.findOrMake("many", 1, [] { return -1; }, keepPositive), -1);
    EXPECT_FALSE(cache.find("many", 1));
    // The return type has to be written out, as a lambda that only throws would be deduced to
    // return void.
    EXPECT_THROW(cache.findOrMake("broken", 1, []() -> int { throw std::runtime_error("read failed"); },
                                  keepPositive),
                 std::runtime_error);
    EXPECT_FALSE(cache.find("broken", 1));
    // Asked again after the failure: made again, not the failure handed on.
    EXPECT_EQ(cache.findOrMake("broken", 1, [] { return 5; }, keepPositive), 5);
    EXPECT_EQ(*cache.find("broken", 1), 5);
}

} // namespace
