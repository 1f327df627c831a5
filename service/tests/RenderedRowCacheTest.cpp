#include "cache/RenderedRowCache.h"

#include <gtest/gtest.h>

namespace {

RenderedRowCache::Row row(const std::string& values, double lat = 50, double lon = 15)
{
    return {3, lat, lon, values};
}

// The values kept for the company, or "-" for none.
std::string found(RenderedRowCache& cache, std::int64_t id)
{
    std::string values;
    return cache.find(id, values) ? values : "-";
}

TEST(RenderedRowCache, GivesAKeptRowWithItsPlaceAndValues)
{
    RenderedRowCache cache(1 << 20);
    cache.put(cache.ticket(), 7, row("values of 7", 50.5, 14.25));
    std::string page = "before|";
    const auto kept = cache.find(7, page);
    ASSERT_TRUE(kept);
    EXPECT_EQ(page, "before|values of 7") << "appended to the page's buffer";
    EXPECT_EQ(kept->categoryId, 3);
    EXPECT_EQ(kept->lat, 50.5);
    EXPECT_EQ(kept->lon, 14.25);
    EXPECT_EQ(found(cache, 8), "-");
    EXPECT_EQ(cache.stats().hits, 1u);
    EXPECT_EQ(cache.stats().misses, 1u);
}

TEST(RenderedRowCache, HoldsNoMoreBytesThanItsBudgetAndDropsTheOldestUnusedFirst)
{
    constexpr auto shards = static_cast<std::int64_t>(RenderedRowCache::kShards);
    const std::size_t perShard = 8192;
    RenderedRowCache cache(RenderedRowCache::kShards * perShard);
    // Ids 0, kShards, 2 kShards, … share a shard: 400-byte rows, a dozen of them fill most of it.
    const std::string values(400, 'x');
    for (std::int64_t i = 0; i < 12; ++i)
        cache.put(cache.ticket(), i * shards, row(values));
    for (std::int64_t i = 12; i < 400; ++i) {
        ASSERT_EQ(found(cache, 0), values) << "a row in use stays, however old";
        cache.put(cache.ticket(), i * shards, row(values));
        ASSERT_LE(cache.bytes(), perShard) << "after " << i << " rows";
    }
    EXPECT_GT(cache.bytes(), perShard / 2) << "the room is used";
    EXPECT_EQ(found(cache, shards), "-") << "the oldest unused went first";
    EXPECT_EQ(found(cache, 399 * shards), values);
    // A row larger than a shard's room is not kept and pushes nothing out.
    cache.put(cache.ticket(), 400 * shards, row(std::string(9000, 'y')));
    EXPECT_EQ(found(cache, 400 * shards), "-");
    EXPECT_EQ(found(cache, 399 * shards), values);
    // No room: nothing kept.
    RenderedRowCache none(0);
    none.put(none.ticket(), 1, row("a"));
    EXPECT_EQ(found(none, 1), "-");
    EXPECT_EQ(none.bytes(), 0u);
}

TEST(RenderedRowCache, ARowReadBeforeItsCompanyChangedIsNotKept)
{
    RenderedRowCache cache(1 << 20);
    cache.put(cache.ticket(), 1, row("old 1"));
    const auto before = cache.ticket(); // a read of rows 1, 2 and 3 begins
    cache.invalidate({1, 2});           // the database names them changed while it runs
    EXPECT_EQ(found(cache, 1), "-") << "a changed company's row goes at once";
    cache.put(before, 1, row("old 1 again"));
    cache.put(before, 2, row("old 2"));
    cache.put(before, 3, row("3"));
    EXPECT_EQ(found(cache, 1), "-");
    EXPECT_EQ(found(cache, 2), "-");
    EXPECT_EQ(found(cache, 3), "3") << "a company that did not change is kept";
    const auto after = cache.ticket();
    cache.put(after, 1, row("new 1"));
    EXPECT_EQ(found(cache, 1), "new 1") << "a read that began after the change is kept";
}

TEST(RenderedRowCache, AReadOlderThanTheChangesRememberedIsNotKept)
{
    RenderedRowCache cache(1 << 20);
    const auto before = cache.ticket();
    // More changes in one shard than it remembers: whether another of its rows changed is no longer known.
    constexpr auto shards = static_cast<std::int64_t>(RenderedRowCache::kShards);
    for (std::int64_t i = 1; i <= 2000; ++i)
        cache.invalidate({i * shards});
    cache.put(before, 4000 * shards, row("maybe old"));
    EXPECT_EQ(found(cache, 4000 * shards), "-");
    // Another shard remembers everything since: its read is kept.
    cache.put(before, 5, row("5"));
    EXPECT_EQ(found(cache, 5), "5");
}

TEST(RenderedRowCache, NothingIsKeptOrFoundWhileDisabledAndEverythingGoesWithIt)
{
    RenderedRowCache cache(1 << 20);
    cache.put(cache.ticket(), 1, row("1"));
    const auto before = cache.ticket();
    cache.disable(); // the listening connection is lost
    EXPECT_EQ(found(cache, 1), "-");
    EXPECT_EQ(cache.bytes(), 0u);
    const auto whileDown = cache.ticket();
    cache.put(whileDown, 2, row("2"));
    EXPECT_EQ(cache.bytes(), 0u) << "no change is heard now: nothing may be kept";
    cache.enable(); // a new connection listens
    EXPECT_EQ(found(cache, 1), "-") << "nothing from before comes back";
    cache.put(before, 3, row("3"));
    cache.put(whileDown, 4, row("4"));
    EXPECT_EQ(cache.bytes(), 0u) << "reads begun before the new connection listened are not kept";
    cache.put(cache.ticket(), 5, row("5"));
    EXPECT_EQ(found(cache, 5), "5");
}

TEST(RenderedRowCache, AClearDropsEveryRowAndTheReadsBegunBeforeIt)
{
    RenderedRowCache cache(1 << 20);
    for (std::int64_t i = 0; i < 100; ++i)
        cache.put(cache.ticket(), i, row("r"));
    const auto before = cache.ticket();
    cache.clear();
    EXPECT_EQ(cache.bytes(), 0u);
    cache.put(before, 1, row("old"));
    EXPECT_EQ(found(cache, 1), "-");
    cache.put(cache.ticket(), 1, row("new"));
    EXPECT_EQ(found(cache, 1), "new");
}

} // namespace
