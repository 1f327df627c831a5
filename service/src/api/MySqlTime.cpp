/*
 * Converts between Unix seconds and local date text through the C library's time zone rules, so
 * both directions depend on the same TZ setting. Text from format is in the longer of the two
 * forms parse accepts.
 */
#include "api/MySqlTime.h"

#include <charconv>
#include <ctime>

std::string MySqlTime::format(std::int64_t unixSeconds)
{
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::optional<std::int64_t> MySqlTime::parse(std::string_view text)
{
    if (text.size() != 10 && text.size() != 19)
        return std::nullopt;
    // The number must fill its whole width and be followed by the given separator, unless the text
    // ends there: in "2024-02-28" field(5, 2, '-') yields 2.
    auto field = [&](std::size_t at, std::size_t width, char after) -> std::optional<int> {
        int value = 0;
        const char* begin = text.data() + at;
        const auto [end, ec] = std::from_chars(begin, begin + width, value);
        if (ec != std::errc() || end != begin + width || (at + width < text.size() && text[at + width] != after))
            return std::nullopt;
        return value;
    };
    const auto year = field(0, 4, '-'), month = field(5, 2, '-'), day = field(8, 2, ' ');
    const bool timed = text.size() == 19;
    const auto hour = timed ? field(11, 2, ':') : 0, minute = timed ? field(14, 2, ':') : 0;
    const auto second = timed ? field(17, 2, ' ') : 0;
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    std::tm local{};
    // tm counts years from 1900 and months from 0, so February 2024 becomes 124 and 1.
    local.tm_year = *year - 1900;
    local.tm_mon = *month - 1;
    local.tm_mday = *day;
    local.tm_hour = *hour;
    local.tm_min = *minute;
    local.tm_sec = *second;
    // Lets mktime decide whether summer time applies on that date.
    local.tm_isdst = -1;
    // mktime rewrites its argument, so the asked fields are kept for comparison.
    const std::tm asked = local;
    const std::time_t t = std::mktime(&local);
    // mktime carries 31 February into March; such a date was not a date.
    if (t == -1 || local.tm_year != asked.tm_year || local.tm_mon != asked.tm_mon ||
        local.tm_mday != asked.tm_mday || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    return static_cast<std::int64_t>(t);
}
