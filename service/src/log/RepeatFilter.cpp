/*
 * Thins a stream of log lines to those worth writing. add() first collects what the ended
 * intervals owe through due(), then writes, counts or pools the new line; due() alone does that
 * collecting while nothing new comes. Both change the same counts and take no lock, so callers
 * must serialise them.
 */
#include "log/RepeatFilter.h"

RepeatFilter::RepeatFilter(Clock::duration interval, std::size_t distinct)
    : m_interval(interval)
    , m_distinct(distinct)
{
}

std::vector<std::string> RepeatFilter::add(std::string_view line, Clock::time_point now)
{
    // This goes first so that a quiet interval is erased before the lookup: with 10 s, a line seen
    // at 0 and again at 12 is written both times.
    std::vector<std::string> out = due(now);
    const std::string key(line);
    if (const auto it = m_counts.find(key); it != m_counts.end()) {
        ++it->second.repeats;
    } else if (m_counts.size() < m_distinct) {
        m_counts.emplace(key, Count{now + m_interval, 0});
        out.push_back(key);
    } else {
        if (m_others.repeats == 0)
            m_others.end = now + m_interval;
        ++m_others.repeats;
    }
    return out;
}

std::vector<std::string> RepeatFilter::due(Clock::time_point now)
{
    std::vector<std::string> out;
    for (auto it = m_counts.begin(); it != m_counts.end();) {
        Count& count = it->second;
        if (count.end > now) {
            ++it;
        } else if (count.repeats == 0) {
            it = m_counts.erase(it);
        } else {
            out.push_back(summary(it->first, count.repeats));
            // The line stays known, so its next repeat is counted, not written.
            count = {now + m_interval, 0};
            ++it;
        }
    }
    if (m_others.repeats > 0 && m_others.end <= now) {
        out.push_back(std::to_string(m_others.repeats) + " more lines in " + seconds() + " s, not shown");
        m_others = {};
    }
    return out;
}

std::string RepeatFilter::summary(std::string_view line, std::size_t repeats) const
{
    return std::string(line) + " (" + std::to_string(repeats) +
           (repeats == 1 ? " more time" : " more times") + " in " + seconds() + " s)";
}

std::string RepeatFilter::seconds() const
{
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(m_interval).count());
}
