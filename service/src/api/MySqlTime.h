#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// "YYYY-MM-DD HH:MM:SS" in the service's local time zone (TZ), the date form the app reads.
class MySqlTime {
public:
    static std::string format(std::int64_t unixSeconds);
    // "YYYY-MM-DD HH:MM:SS", or "YYYY-MM-DD" for midnight, as Unix seconds; nothing for any other text
    // or a date that does not exist.
    static std::optional<std::int64_t> parse(std::string_view text);
};
