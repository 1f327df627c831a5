/*
 * Drives the filter that thins out repeated log lines. add takes a line and returns what is to be
 * written at that moment, while due returns the counts whose interval has run out. Times are
 * offsets from one fixed start, so intervals pass without waiting.
 */
#include "log/RepeatFilter.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

class Repeats : public testing::Test {
protected:
    Lines add(const std::string& line, RepeatFilter::Clock::duration at)
    {
        return filter.add(line, start + at);
    }
    Lines due(RepeatFilter::Clock::duration at) { return filter.due(start + at); }

    // Intervals last 10 s and two distinct lines are tracked; a third is only counted.
    RepeatFilter filter{10s, 2};
    RepeatFilter::Clock::time_point start = RepeatFilter::Clock::now();
};

TEST_F(Repeats, ALineIsWrittenOnceThenCountedPerInterval)
{
    EXPECT_EQ(add("postgresql: connection refused", 0s), Lines{"postgresql: connection refused"});
    // Repeats 1 to 4499 all fall within the first 4.5 s; the line already written is not in the
    // count.
    for (int i = 1; i < 4500; ++i)
        EXPECT_EQ(add("postgresql: connection refused", 1ms * i), Lines{});
    EXPECT_EQ(due(9s), Lines{});
    EXPECT_EQ(due(10s), Lines{"postgresql: connection refused (4499 more times in 10 s)"});
    // Still coming: counted on, one line per interval.
    EXPECT_EQ(add("postgresql: connection refused", 11s), Lines{});
    // The repeat at 11 s belongs to the interval that began at 10 s.
    EXPECT_EQ(due(20s), Lines{"postgresql: connection refused (1 more time in 10 s)"});
}

TEST_F(Repeats, AnIntervalWithoutTheLineEndsItsCount)
{
    add("sqlite: unable to open database file", 0s);
    EXPECT_EQ(due(10s), Lines{});
    // Back after the quiet interval: written as new.
    EXPECT_EQ(add("sqlite: unable to open database file", 25s),
              Lines{"sqlite: unable to open database file"});
}

TEST_F(Repeats, ACountDueIsWrittenBeforeTheNextLine)
{
    add("a", 0s);
    add("a", 1s);
    // Nothing called due after 10 s, so add itself has to hand out the waiting count first.
    EXPECT_EQ(add("b", 12s), (Lines{"a (1 more time in 10 s)", "b"}));
}

TEST_F(Repeats, LinesPastTheDistinctOnesAreCountedTogether)
{
    EXPECT_EQ(add("handler of /a failed", 0s), Lines{"handler of /a failed"});
    EXPECT_EQ(add("handler of /b failed", 0s), Lines{"handler of /b failed"});
    EXPECT_EQ(add("handler of /c failed", 1s), Lines{});
    EXPECT_EQ(add("handler of /d failed", 2s), Lines{});
    // /a and /b never repeated, so they add no counts of their own.
    EXPECT_EQ(due(11s), Lines{"2 more lines in 10 s, not shown"});
}

} // namespace
