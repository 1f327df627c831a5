/*
 * Fills the week from the service's array and renders it as text for display. Days are addressed
 * by index, 0 for Monday, in the storage, the day names and the rendered lines alike. Whether a
 * text is null or merely empty decides which days toString shows.
 */
#include "data/types/OpeningHours.h"

#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/types/JsonValue.h"

#include <QJsonObject>

void OpeningHours::setAll(const QJsonArray& list) {
    // A short array fills just the first days, and a long one cannot write past m_days.
    const qsizetype count = std::min<qsizetype>(list.size(), DAYS);
    for (qsizetype i = 0; i < count; ++i) {
        // An element that is not an object reads as an empty one, so both texts of that day become
        // null.
        const QJsonObject day = list.at(i).toObject();
        m_days[i].from = JsonValue::toText(day.value(QLatin1String("from")));
        m_days[i].until = JsonValue::toText(day.value(QLatin1String("until")));
    }
}

QStringList OpeningHours::getDay(int index) const {
    if (index < 0 || index >= DAYS)
        return {};
    return {m_days[index].from, m_days[index].until};
}

QString OpeningHours::getDayName(int index) {
    const ILanguage& language = L::current();
    QString name;
    switch (index) {
    case 0:
        name = language.MONDAY();
        break;
    case 1:
        name = language.TUESDAY();
        break;
    case 2:
        name = language.WEDNESDAY();
        break;
    case 3:
        name = language.THURSDAY();
        break;
    case 4:
        name = language.FRIDAY();
        break;
    case 5:
        name = language.SATURDAY();
        break;
    case 6:
        name = language.SUNDAY();
        break;
    default:
        return QStringLiteral("");
    }
    return name.left(2) + QStringLiteral(": ");
}

QString OpeningHours::toString() const {
    const Day& monday = m_days[0];
    // Null is not empty here: a Monday the service sent no texts for does not blank the week.
    const auto emptyText = [](const QString& text) { return !text.isNull() && text.isEmpty(); };
    if (emptyText(monday.from) && emptyText(monday.until))
        return QStringLiteral("");
    QString week;
    for (int i = 0; i < DAYS; ++i) {
        const Day& day = m_days[i];
        // A null from drops the whole day, even when it has an until.
        if (day.from.isNull())
            continue;
        // The null test matters because a null until equals an empty from in QString's ==, and the
        // day would read as closed. "8:00" with "16:00" gives "8:00 - 16:00"; "8:00" twice gives
        // the closed text.
        if (!day.until.isNull() && day.from == day.until)
            week += L::current().CLOSED();
        else if (day.until.isNull())
            week += day.from;
        else
            week += day.from + QStringLiteral(" - ") + day.until;
        if (i < DAYS - 1)
            week += QLatin1Char('\n');
    }
    return week;
}
