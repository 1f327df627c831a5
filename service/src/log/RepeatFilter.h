#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Decides which log lines are written: a line is written the first time, then counted while it keeps
// coming, and each interval that counted some gives one line with the count. An interval without it
// ends the count, so the next one is written again. Only so many different lines are counted at once;
// lines beyond them are counted together.
class RepeatFilter {
public:
    using Clock = std::chrono::steady_clock;

    explicit RepeatFilter(Clock::duration interval, std::size_t distinct = 64);

    // What to write now for `line` at `now`: the counts of intervals that have ended, then the line
    // unless it is being counted.
    std::vector<std::string> add(std::string_view line, Clock::time_point now);
    // The counts of intervals that have ended by `now`.
    std::vector<std::string> due(Clock::time_point now);

private:
    struct Count {
        Clock::time_point end;
        std::size_t repeats = 0;
    };

    std::string summary(std::string_view line, std::size_t repeats) const;
    std::string seconds() const;

    Clock::duration m_interval;
    std::size_t m_distinct;
    std::unordered_map<std::string, Count> m_counts;
    Count m_others; // lines past the distinct ones
};
