#pragma once

#include "store/Records.h"

#include <string_view>
#include <vector>

// A company's opening hours as the position readers of both stores take them in one column: each stored
// day as its number, from and until, separated by unit separators (0x1F), the days by record separators
// (0x1E). Text that holds these separators is no time anyway.
namespace StoredWeek {

inline std::vector<OpeningDay> days(std::string_view joined)
{
    std::vector<OpeningDay> week;
    while (!joined.empty()) {
        const auto end = joined.find('\x1e');
        const std::string_view day = joined.substr(0, end);
        joined = end == std::string_view::npos ? std::string_view() : joined.substr(end + 1);
        const auto first = day.find('\x1f');
        const auto second = first == std::string_view::npos ? first : day.find('\x1f', first + 1);
        if (second == std::string_view::npos || first != 1 || day[0] < '0' || day[0] > '6')
            return {{"?", "?"}}; // no week: a day that does not read
        const auto number = static_cast<std::size_t>(day[0] - '0');
        if (week.size() <= number)
            week.resize(number + 1);
        week[number] = {std::string(day.substr(2, second - 2)), std::string(day.substr(second + 1))};
    }
    return week;
}

} // namespace StoredWeek
