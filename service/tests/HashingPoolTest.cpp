#include "auth/HashingPool.h"

#include <future>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(HashingPool, RefusesPastItsQueueAndRunsWhatItTook)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    std::vector<int> done;
    std::mutex mutex;
    {
        HashingPool pool(1, 2);
        ASSERT_TRUE(pool.submit([&] {
            started.set_value();
            released.wait();
            const std::lock_guard lock(mutex);
            done.push_back(1);
        }));
        // The only thread holds the first job; two wait in the queue, a third finds it full.
        started.get_future().wait();
        for (int job : {2, 3})
            EXPECT_TRUE(pool.submit([&, job] {
                const std::lock_guard lock(mutex);
                done.push_back(job);
            }));
        EXPECT_FALSE(pool.submit([&] { done.push_back(4); }));
        release.set_value();
        // Its end runs what it had taken.
    }
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3}));
}

TEST(HashingPool, TakesAQuarterOfTheRequestThreads)
{
    EXPECT_EQ(HashingPool::threadsFor(1), 1u);
    EXPECT_EQ(HashingPool::threadsFor(8), 2u);
    EXPECT_EQ(HashingPool::threadsFor(15), 3u);
}

} // namespace
