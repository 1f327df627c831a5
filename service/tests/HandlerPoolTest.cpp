/*
 * Checks that a pool accepts as many jobs as its threads and queue can hold, refuses the next, and
 * frees a place when a job ends, with promises holding jobs in place.
 */
#include "http/HandlerPool.h"

#include "support/Eventually.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>

namespace {

TEST(HandlerPoolAdmission, TakesAsManyAsItsThreadsAndQueueHoldAndRefusesTheRest)
{
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::promise<void> firstRuns;
    std::atomic<int> done{0};
    std::atomic<bool> refusedRan{false};
    {
        HandlerPool pool(1, 1);
        ASSERT_TRUE(pool.post([&] {
            firstRuns.set_value();
            released.wait();
            ++done;
        }));
        // Makes sure the only thread is taken, so the next job has to wait in the queue's single
        // place.
        firstRuns.get_future().wait();
        EXPECT_TRUE(pool.post([&] { ++done; })); // waits for the thread
        EXPECT_FALSE(pool.post([&] { refusedRan = true; }));
        release.set_value();
        // Ending the pool runs what it took.
    }
    EXPECT_EQ(done.load(), 2);
    EXPECT_FALSE(refusedRan.load());
}

TEST(HandlerPoolAdmission, APlaceIsGivenBackWhenItsJobEnds)
{
    HandlerPool pool(1, 0);
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    // The job holds its own copy of the future because the pool, declared first, is destroyed
    // after the local variables.
    ASSERT_TRUE(pool.post([released] { released.wait(); }));
    EXPECT_FALSE(pool.post([] {}));
    release.set_value();
    std::atomic<int> later{0};
    // Tried repeatedly, as the place comes free only some time after the promise is set.
    EXPECT_TRUE(eventually([&] { return pool.post([&later] { ++later; }); }));
    EXPECT_TRUE(eventually([&] { return later.load() == 1; }));
}

} // namespace
