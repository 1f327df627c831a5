/*
 * Reads a week of typed opening hours into spans of minutes and answers whether a minute of the
 * week falls inside one. Times are parsed day by day and laid out from Monday 0:00, and the lookup
 * tests those spans. One unreadable time discards the whole week.
 */
#include "hours/OpeningWeek.h"

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

bool digits(std::string_view text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

std::optional<int> OpeningWeek::minutesOf(std::string_view text)
{
    text = trimmed(text);
    const auto mark = text.find_first_of(":.");
    const std::string_view hours = text.substr(0, mark);
    const std::string_view minutes =
        mark == std::string_view::npos ? std::string_view() : text.substr(mark + 1);
    // Length and digits are checked before stoi, which therefore cannot throw. "9" passes without
    // minutes, "9:" and "9:5" do not.
    if (hours.empty() || hours.size() > 2 || !digits(hours) ||
        (mark != std::string_view::npos && (minutes.size() != 2 || !digits(minutes))))
        return std::nullopt;
    const int h = std::stoi(std::string(hours));
    const int m = minutes.empty() ? 0 : std::stoi(std::string(minutes));
    if (m > 59 || h > 24 || (h == 24 && m > 0))
        return std::nullopt;
    return h * 60 + m;
}

std::optional<OpeningWeek> OpeningWeek::of(const std::vector<OpeningDay>& days)
{
    OpeningWeek week;
    bool anyText = false;
    for (std::size_t day = 0; day < days.size() && day < 7; ++day) {
        const std::string_view from = trimmed(days[day].from);
        const std::string_view until = trimmed(days[day].until);
        if (from.empty() && until.empty())
            continue;
        anyText = true;
        // Compared as text before parsing, so the same word in both fields counts as closed rather
        // than making the week unreadable.
        if (from == until)
            continue; // closed that day
        const auto opens = minutesOf(from);
        const auto closes = minutesOf(until);
        if (!opens || !closes)
            return std::nullopt;
        // Friday 18:00 to 2:00 gives start 4 * 1440 + 1080 = 6840 and end 5760 + 120 + 1440 =
        // 7320.
        const int start = static_cast<int>(day) * kDay + *opens;
        week.m_spans.push_back(
            {start, static_cast<int>(day) * kDay + *closes + (*closes <= *opens ? kDay : 0)});
    }
    if (!anyText)
        return std::nullopt;
    return week;
}

// The start counts as open, the end does not. Sunday 22:00 to 2:00 is 9960 to 10200; a week
// earlier it is -120 to 120, which holds Monday 1:00, minute 60.
bool OpeningWeek::openAt(int minuteOfWeek) const
{
    // A span also a week earlier, so Sunday night runs into Monday.
    for (const Span& s : m_spans)
        for (const int shift : {-kWeek, 0})
            if (s.start + shift <= minuteOfWeek && minuteOfWeek < s.end + shift)
                return true;
    return false;
}
