#pragma once

#include <cstdint>
#include <string>

// "YYYY-MM-DD HH:MM:SS" in the service's local time zone (TZ), the date form the app reads.
class MySqlTime {
public:
    static std::string format(std::int64_t unixSeconds);
};
