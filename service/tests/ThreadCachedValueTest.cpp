/*
 * Pins down when a ThreadCachedValue calls its maker again and when it hands out what it already
 * has. The tests pass a generation number and often a time of their own, so lifetimes are tested
 * without waiting. Maker numbers its results, which lets the text show which make a caller got and
 * the counter show how many makes there were.
 */
#include "cache/ThreadCachedValue.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Cached = ThreadCachedValue<std::string>;

// A maker that counts how often the value had to be made.
struct Maker {
    int made = 0;
    // Callers wrap the maker in std::ref: a copy would count for itself and leave the test's
    // counter at 0.
    std::shared_ptr<const std::string> operator()()
    {
        return std::make_shared<const std::string>("made " + std::to_string(++made));
    }
};

TEST(ThreadCachedValue, IsMadeAgainWhenTheGenerationMovesOrItsLifetimeEnds)
{
    Cached cached(2s);
    Maker maker;
    const auto t0 = Cached::Clock::now();
    EXPECT_EQ(*cached.at(1, std::ref(maker), t0), "made 1");
    EXPECT_EQ(*cached.at(1, std::ref(maker), t0 + 1s), "made 1");
    EXPECT_EQ(*cached.at(2, std::ref(maker), t0 + 1s), "made 2")
        << "a newer catalogue must not see the old value";
    // The value was made at t0 + 1s, so at t0 + 4s it is 3 seconds old, past the lifetime of 2.
    // The generation is unchanged, so age alone forces this make.
    EXPECT_EQ(*cached.at(2, std::ref(maker), t0 + 4s), "made 3") << "too old";
    EXPECT_EQ(maker.made, 3);
}

TEST(ThreadCachedValue, WithoutALifetimeLastsAsLongAsItsGeneration)
{
    Cached cached;
    Maker maker;
    const auto t0 = Cached::Clock::now();
    cached.at(5, std::ref(maker), t0);
    EXPECT_EQ(*cached.at(5, std::ref(maker), t0 + 24h), "made 1");
    EXPECT_EQ(maker.made, 1);
}

TEST(ThreadCachedValue, AnotherThreadTakesTheSharedValueAndSeesAChangeMadeElsewhere)
{
    Cached cached(1h);
    Maker maker;
    cached.at(1, std::ref(maker));
    std::string seen;
    // Joining at once orders the two threads: seen and the maker's plain counter are touched by
    // one thread at a time and need no lock.
    std::thread([&] { seen = *cached.at(1, std::ref(maker)); }).join();
    EXPECT_EQ(seen, "made 1") << "made once for every thread";
    // The generation moves and another thread makes the value first: this thread's copy is stale.
    std::thread([&] { seen = *cached.at(2, std::ref(maker)); }).join();
    EXPECT_EQ(seen, "made 2");
    EXPECT_EQ(*cached.at(2, std::ref(maker)), "made 2");
    EXPECT_EQ(maker.made, 2);
}

TEST(ThreadCachedValue, SeveralValuesOnOneThreadKeepTheirOwn)
{
    // More values than a thread keeps at once: each still answers its own, whatever was pushed out.
    std::vector<std::unique_ptr<Cached>> values;
    Maker makers[6];
    for (int i = 0; i < 6; ++i)
        values.push_back(std::make_unique<Cached>());
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(*values[i]->at(1, std::ref(makers[i])), "made 1") << i;
    // All six answer "made 1", so the counts tell them apart: a value answered from another's slot
    // would leave its own maker at 0.
    for (const Maker& maker : makers)
        EXPECT_EQ(maker.made, 1) << "the shared copy serves a thread whose own was pushed out";
}

TEST(ThreadCachedValue, AFailedMakeKeepsTheValueBefore)
{
    Cached cached(1h);
    Maker maker;
    cached.at(1, std::ref(maker));
    EXPECT_THROW(
        cached.at(2, []() -> std::shared_ptr<const std::string> { throw std::runtime_error("store"); }),
        std::runtime_error);
    // Had the failed make marked generation 2 as current, this ask would return "made 1" without
    // calling the maker.
    EXPECT_EQ(*cached.at(2, std::ref(maker)), "made 2") << "tried again at the next ask";
    EXPECT_EQ(*cached.at(2, std::ref(maker)), "made 2");
}

} // namespace
