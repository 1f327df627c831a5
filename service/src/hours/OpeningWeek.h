#pragma once

#include "store/Records.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// When a company is open, read from its week of opening hours by the rules of the app's open-now line:
// times "H:MM", "HH:MM", "H.MM" or "H"; a day whose from equals its until is closed, an empty day is
// skipped, and an until at or before its from runs past midnight. A week with text that does not read as
// a time, or with no text at all, does not tell.
class OpeningWeek {
public:
    static constexpr int kDay = 24 * 60;
    static constexpr int kWeek = 7 * kDay;

    // Monday first; none when the week does not tell.
    static std::optional<OpeningWeek> of(const std::vector<OpeningDay>& days);
    // Minutes after midnight, 0 to 1440; none for text that is not a time.
    static std::optional<int> minutesOf(std::string_view text);

    // Open at this minute of the week (0: Monday 0:00).
    bool openAt(int minuteOfWeek) const;
    bool operator==(const OpeningWeek&) const = default;

private:
    struct Span {
        int start = 0; // minutes from Monday 0:00
        int end = 0;
        bool operator==(const Span&) const = default;
    };
    std::vector<Span> m_spans;
};
