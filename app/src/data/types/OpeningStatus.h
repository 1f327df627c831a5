#pragma once

#include "data/types/OpeningHours.h"

#include <QDateTime>
#include <QString>
#include <optional>

// Whether a company is open at a moment, read from its week of opening hours: the line under the hours
// on the detail screen ("Otevřeno · zavírá v 19:00"). Hours are "H:MM", "HH:MM", "H.MM" or "H"; a day
// whose from equals its until is closed, and an until at or before its from runs past midnight. A week
// with free text that does not read as a time gives no line at all, rather than a wrong one.
class OpeningStatus {
public:
    struct Status {
        bool open = false;
        // When it closes (open) or opens next (closed): days from today (0 today, 1 tomorrow...) and the time.
        int changeInDays = 0;
        int changeMinutes = 0; // minutes after midnight
        bool changes = true;   // false: open round the clock, or never open
    };

    static std::optional<Status> at(const OpeningHours& hours, const QDateTime& when);
    // The line in the current language; "" when the hours do not tell.
    static QString line(const OpeningHours& hours, const QDateTime& when);
    // "8:00", "19:30": the hour without a leading zero.
    static QString timeText(int minutes);
    // Minutes after midnight, 0 to 1440; nothing for text that is not a time.
    static std::optional<int> minutesOf(const QString& text);
};
