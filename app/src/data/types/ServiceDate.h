#pragma once

#include "data/types/DateHelper.h"

#include <QDateTime>
#include <QString>
#include <optional>

// A date field of a record: the service's text ('YYYY-MM-DD HH:MM:SS'), read into a date the first time it
// is asked for. A catalogue brings a thousand of them, building a date in the device's time zone costs more
// than the rest of a record, and most records never show theirs.
class ServiceDate {
public:
    ServiceDate() = default;
    explicit ServiceDate(QString text)
        : m_text(std::move(text))
    {
    }
    explicit ServiceDate(QDateTime date)
        : m_date(std::move(date))
    {
    }

    // DateHelper::dateFromMySQL(text, true); null for no date.
    const QDateTime& date() const
    {
        if (!m_date)
            m_date = DateHelper::dateFromMySQL(m_text, true);
        return *m_date;
    }

    bool operator==(const ServiceDate& other) const
    {
        if (!m_date && !other.m_date && m_text == other.m_text && m_text.isNull() == other.m_text.isNull())
            return true;
        return date() == other.date() && date().isNull() == other.date().isNull();
    }

private:
    QString m_text;
    mutable std::optional<QDateTime> m_date;
};
