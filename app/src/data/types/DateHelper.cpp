/*
 * Turns the service's date texts into QDateTime values by fixed character positions and writes
 * them out as Czech text. Both directions meet in czechDateFromMySQL, and the parsed dates share
 * one cached time zone that refreshTimeZone replaces.
 */
#include "data/types/DateHelper.h"

#include "data/AppState.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"

#include <QTimeZone>

namespace {

QTimeZone& deviceTimeZone()
{
    // Returned by reference so that refreshTimeZone can assign to it; dates built earlier keep the
    // zone they were given.
    static QTimeZone zone = QTimeZone::systemTimeZone();
    return zone;
}

// The number at characters [from, from + length) of `text`; 0 where the text is too short or not a number.
int numberAt(const QString& text, qsizetype from, qsizetype length)
{
    return QStringView(text).mid(from, length).toInt();
}

} // namespace

QDateTime DateHelper::dateFromMySQL(const QString& d, bool canReturnNull)
{
    if (d.isNull())
        return canReturnNull ? QDateTime() : AppState::platform().scheduler->now();
    // Unpadded parts fail: '2015-3-05' gives "3-" as its month, which reads as 0 and makes the
    // date invalid.
    const QDate date(numberAt(d, 0, 4), numberAt(d, 5, 2), numberAt(d, 8, 2));
    const QTime time(numberAt(d, 11, 2), numberAt(d, 14, 2), numberAt(d, 17, 2));
    // QDateTime would quietly take an invalid time as midnight.
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, deviceTimeZone());
}

QString DateHelper::czechDateFromDate(const QDateTime& date, bool time, bool seconds)
{
    if (!date.isValid())
        return QStringLiteral("");
    const QDate day = date.date();
    QString text = QStringLiteral("%1. %2. %3").arg(day.day()).arg(day.month()).arg(day.year());
    if (time) {
        const QTime clock = date.time();
        text += QStringLiteral(" - %1:%2").arg(clock.hour()).arg(clock.minute());
        if (seconds)
            text += QLatin1Char(':') + QString::number(clock.second());
    }
    return text;
}

QString DateHelper::czechDateFromMySQL(const QString& d, bool time, bool seconds)
{
    // A null text prints the current time here, while an unreadable one prints as "".
    return czechDateFromDate(dateFromMySQL(d), time, seconds);
}

void DateHelper::refreshTimeZone()
{
    deviceTimeZone() = QTimeZone::systemTimeZone();
}
