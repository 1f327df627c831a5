/*
 * Loads a zone's UTC offsets from its compiled file and turns Unix times into the local minute of
 * the week. Loading checks the name, skips the first part of the file, and keeps the second part's
 * transitions and offsets in two lists of equal length. The offset lookup searches the first list
 * and takes the matching entry of the second; the minute of the week builds on that lookup.
 */
#include "hours/TimeZone.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>

namespace {

// Big-endian integers of the file.
std::int64_t number(std::string_view bytes)
{
    std::uint64_t v = 0;
    for (const char c : bytes)
        v = (v << 8) | static_cast<unsigned char>(c);
    // Sign-extends shorter values: the four bytes FF FF F1 F0 become -3600. Eight bytes fill the
    // integer already, and a shift by 64 would be undefined.
    if (bytes.size() < 8 && (v >> (8 * bytes.size() - 1)) != 0)
        v |= ~std::uint64_t{0} << (8 * bytes.size());
    return static_cast<std::int64_t>(v);
}

bool validName(const std::string& name)
{
    // The name is joined to a path, so a leading slash or ".." is refused; "Etc/GMT+1" passes.
    if (name.empty() || name.size() > 64 || name.front() == '/' || name.find("..") != std::string::npos)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
               c == '_' || c == '-' || c == '+';
    });
}

} // namespace

std::optional<TimeZone> TimeZone::named(const std::string& name)
{
    if (!validName(name))
        return std::nullopt;
    std::ifstream file("/usr/share/zoneinfo/" + name, std::ios::binary);
    const std::string data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The header: "TZif", the version, 15 bytes, six counts; the second part (64-bit times) follows the
    // first part from version 2 on.
    struct Counts {
        std::int64_t isut, isstd, leap, time, type, chars;
    };
    const auto countsAt = [&](std::size_t at) -> std::optional<Counts> {
        if (data.size() < at + 44 || data.compare(at, 4, "TZif") != 0)
            return std::nullopt;
        const auto n = [&](int i) { return number(std::string_view(data).substr(at + 20 + 4 * i, 4)); };
        return Counts{n(0), n(1), n(2), n(3), n(4), n(5)};
    };
    const auto first = countsAt(0);
    if (!first || data[4] < '2')
        return std::nullopt;
    // A transition takes a 4-byte time and a 1-byte type index: 2 transitions, 3 types and 8 chars
    // with nothing else give 44 + 10 + 18 + 8 = 80.
    const std::size_t second =
        44 + first->time * 5 + first->type * 6 + first->chars + first->leap * 8 + first->isstd + first->isut;
    const auto counts = countsAt(second);
    if (!counts || counts->type == 0)
        return std::nullopt;
    const std::size_t times = second + 44;
    const std::size_t indexes = times + counts->time * 8;
    const std::size_t types = indexes + counts->time;
    // Covers the three tables read below; what follows them in the file is not used.
    if (data.size() < types + counts->type * 6)
        return std::nullopt;
    const std::string_view bytes(data);
    const auto offsetOf = [&](std::int64_t type) {
        return static_cast<std::int32_t>(number(bytes.substr(types + type * 6, 4)));
    };
    TimeZone zone;
    zone.m_offsetBefore = offsetOf(0);
    for (std::int64_t i = 0; i < counts->time; ++i) {
        const auto type = static_cast<unsigned char>(data[indexes + i]);
        if (type >= counts->type)
            return std::nullopt;
        zone.m_transitions.push_back(number(bytes.substr(times + i * 8, 8)));
        zone.m_offsetAfter.push_back(offsetOf(type));
    }
    // The offset lookup is a binary search and needs ascending times.
    if (!std::is_sorted(zone.m_transitions.begin(), zone.m_transitions.end()))
        return std::nullopt;
    return zone;
}

std::int32_t TimeZone::offsetAt(std::int64_t unixSeconds) const
{
    // Finds the first transition later than the moment, so the one before it applies; a moment
    // exactly on a transition gets the new offset. Without transitions the starting offset holds.
    const auto after = std::upper_bound(m_transitions.begin(), m_transitions.end(), unixSeconds);
    return after == m_transitions.begin() ? m_offsetBefore : m_offsetAfter[after - m_transitions.begin() - 1];
}

int TimeZone::minuteOfWeek(std::int64_t unixSeconds) const
{
    const std::int64_t local = unixSeconds + offsetAt(unixSeconds);
    // Rounds down also before 1970: local -1 gives day -1 and minute 1439, where plain division
    // would give day 0.
    const std::int64_t days = (local >= 0 ? local : local - 86399) / 86400;
    // 1970-01-01 was a Thursday: three days after a Monday.
    const std::int64_t weekday = ((days + 3) % 7 + 7) % 7;
    const std::int64_t minute = (local - days * 86400) / 60;
    return static_cast<int>(weekday * 1440 + minute);
}
