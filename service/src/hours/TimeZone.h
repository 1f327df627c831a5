#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A time zone of the system's database (/usr/share/zoneinfo), for the local time of places the service
// lists whatever zone the service itself runs in. Read from the zone's file once: its transitions (the
// database's files carry them up to 2037; later times keep the last offset).
class TimeZone {
public:
    // The zone of that name ("Europe/Prague"); none for a name that is not a zone's, or a file that does
    // not read.
    static std::optional<TimeZone> named(const std::string& name);

    // Seconds east of UTC at that moment.
    std::int32_t offsetAt(std::int64_t unixSeconds) const;
    // The minute of the week there at that moment, 0 on Monday at 0:00.
    int minuteOfWeek(std::int64_t unixSeconds) const;

private:
    std::vector<std::int64_t> m_transitions; // ascending
    std::vector<std::int32_t> m_offsetAfter; // the offset from each transition on
    std::int32_t m_offsetBefore = 0;
};
