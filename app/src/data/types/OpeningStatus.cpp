/*
 * Works out whether a week of hours is open at a moment and when that next changes. The day texts
 * become spans in minutes from Monday 0:00, at() compares the moment with those spans, and line()
 * puts the result into the current language. No value from spansOf means the hours cannot be read,
 * and it passes through at() to an empty line, whereas an empty list of spans means a week that is
 * closed throughout.
 */
#include "data/types/OpeningStatus.h"

#include "data/languages/ILanguage.h"
#include "data/languages/L.h"

#include <QList>
#include <QRegularExpression>

namespace {

constexpr int kDay = 24 * 60;
constexpr int kWeek = 7 * kDay;

struct Span {
    int start = 0; // minutes from Monday 0:00
    int end = 0;
};

// The week's open spans, or nothing when a day's text does not read as a time.
std::optional<QList<Span>> spansOf(const OpeningHours& hours)
{
    // One unreadable text, or a day with only one of its two texts, discards the whole week.
    QList<Span> spans;
    bool anyText = false;
    for (int day = 0; day < OpeningHours::DAYS; ++day) {
        const QStringList times = hours.getDay(day);
        const QString from = times.value(0).trimmed();
        const QString until = times.value(1).trimmed();
        if (from.isEmpty() && until.isEmpty())
            continue;
        // Set before the closed check, so a week of closed days still gives an empty list and not
        // "unknown".
        anyText = true;
        // Compared as text before any parsing, so a day with the same word in both fields counts
        // as closed instead of failing as a time.
        if (from == until)
            continue; // closed that day
        const std::optional<int> opens = OpeningStatus::minutesOf(from);
        const std::optional<int> closes = OpeningStatus::minutesOf(until);
        if (!opens || !closes)
            return std::nullopt;
        // Tuesday 22:00 to 2:00 starts at 1440 + 1320 = 2760 and ends at 1440 + 120 + 1440 = 3000,
        // which is Wednesday 2:00.
        const int start = day * kDay + *opens;
        // An until at or before the from is on the next day.
        const int end = day * kDay + *closes + (*closes <= *opens ? kDay : 0);
        spans.append({start, end});
    }
    if (!anyText)
        return std::nullopt;
    return spans;
}

} // namespace

std::optional<int> OpeningStatus::minutesOf(const QString& text)
{
    static const QRegularExpression time(QStringLiteral(R"(^\s*([0-9]{1,2})(?:[:.]([0-9]{2}))?\s*$)"));
    const QRegularExpressionMatch match = time.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int h = match.captured(1).toInt();
    const int m = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt();
    // Hour 24 is accepted only as 24:00, giving 1440, so that an until can name the end of its own
    // day.
    if (m > 59 || h > 24 || (h == 24 && m > 0))
        return std::nullopt;
    return h * 60 + m;
}

QString OpeningStatus::timeText(int minutes)
{
    // The second modulo brings negative values into the day: -30 becomes 1410, "23:30". 1440 wraps
    // to "0:00", which is why line() writes 24:00 itself.
    minutes = ((minutes % kDay) + kDay) % kDay;
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<OpeningStatus::Status> OpeningStatus::at(const OpeningHours& hours, const QDateTime& when)
{
    const std::optional<QList<Span>> spans = spansOf(hours);
    if (!spans)
        return std::nullopt;
    // Qt counts Monday as 1, the spans count it as 0. Seconds are dropped, so the result is 0 to
    // 10079.
    const int now = (when.date().dayOfWeek() - 1) * kDay + when.time().hour() * 60 + when.time().minute();
    // Each span also a week earlier and later, so Sunday night runs into Monday and back.
    QList<Span> all;
    for (const Span& s : *spans) {
        // Sunday 22:00 to 2:00 is 9960 to 10200; its copy a week earlier, -120 to 120, is the one
        // that covers Monday 1:00.
        for (int shift : {-kWeek, 0, kWeek})
            all.append({s.start + shift, s.end + shift});
    }
    Status status;
    for (const Span& s : all) {
        if (s.start <= now && now < s.end) {
            status.open = true;
            // Spans that meet (23:00-24:00 and 0:00-2:00) close only at the last one's end.
            int end = s.end;
            // The spans are not in order of time, so the pass repeats until none extends the end.
            // The one-week limit stops it for hours without a gap.
            for (bool grew = true; grew && end - now < kWeek;) {
                grew = false;
                for (const Span& next : all) {
                    if (next.start <= end && next.end > end) {
                        end = next.end;
                        grew = true;
                    }
                }
            }
            if (end - now >= kWeek) {
                status.changes = false;
                return status;
            }
            // Counted from today's midnight: at Monday 23:30 (1410) an end of 1560 gives 1 day and
            // 120 minutes, Tuesday 2:00.
            status.changeInDays = (end - (now - now % kDay)) / kDay;
            status.changeMinutes = end % kDay;
            // Closing at midnight reads as "closes at 24:00" today, not "0:00" tomorrow.
            if (status.changeMinutes == 0 && status.changeInDays > 0) {
                status.changeInDays -= 1;
                status.changeMinutes = kDay;
            }
            return status;
        }
    }
    // -1 can mark "none found" because a start after now is above 0. It remains only when there
    // are no spans, as the copies a week later all start after now.
    int next = -1;
    for (const Span& s : all) {
        if (s.start > now && (next < 0 || s.start < next))
            next = s.start;
    }
    if (next < 0) {
        status.changes = false;
        return status;
    }
    // Can reach 7: with Monday 8:00 to 10:00 as the only hours, Monday noon finds the next opening
    // at 10560, a week ahead. line() wraps that back to Monday's index 0.
    status.changeInDays = (next - (now - now % kDay)) / kDay;
    status.changeMinutes = next % kDay;
    return status;
}

QString OpeningStatus::line(const OpeningHours& hours, const QDateTime& when)
{
    const std::optional<Status> status = at(hours, when);
    if (!status)
        return {};
    const ILanguage& texts = L::current();
    if (!status->changes)
        return status->open ? texts.OPEN_NOW() : texts.CLOSED_NOW();
    const QString time = status->changeMinutes == kDay ? QStringLiteral("24:00") : timeText(status->changeMinutes);
    if (status->open)
        return texts.OPEN_NOW() + QStringLiteral(" · ") + texts.CLOSES_AT_(time);
    QString opens;
    if (status->changeInDays == 0)
        opens = texts.OPENS_AT_(time);
    else if (status->changeInDays == 1)
        opens = texts.OPENS_TOMORROW_AT_(time);
    else
        opens = texts.OPENS_ON_AT_((when.date().dayOfWeek() - 1 + status->changeInDays) % 7, time);
    return texts.CLOSED_NOW() + QStringLiteral(" · ") + opens;
}
