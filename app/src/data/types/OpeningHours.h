#pragma once

#include <QJsonArray>
#include <QMetaType>
#include <QString>
#include <QStringList>

// A company's week of opening hours: a free text "from" and "until" per day, Monday (0) to Sunday (6). A day
// whose from equals its until is closed. Fields start empty; a null text (no value from the service) is
// kept apart from an empty one.
class OpeningHours {
    Q_GADGET
    Q_PROPERTY(QString mondayFrom READ mondayFrom WRITE setMondayFrom)
    Q_PROPERTY(QString mondayUntil READ mondayUntil WRITE setMondayUntil)
    Q_PROPERTY(QString tuesdayFrom READ tuesdayFrom WRITE setTuesdayFrom)
    Q_PROPERTY(QString tuesdayUntil READ tuesdayUntil WRITE setTuesdayUntil)
    Q_PROPERTY(QString wednesdayFrom READ wednesdayFrom WRITE setWednesdayFrom)
    Q_PROPERTY(QString wednesdayUntil READ wednesdayUntil WRITE setWednesdayUntil)
    Q_PROPERTY(QString thursdayFrom READ thursdayFrom WRITE setThursdayFrom)
    Q_PROPERTY(QString thursdayUntil READ thursdayUntil WRITE setThursdayUntil)
    Q_PROPERTY(QString fridayFrom READ fridayFrom WRITE setFridayFrom)
    Q_PROPERTY(QString fridayUntil READ fridayUntil WRITE setFridayUntil)
    Q_PROPERTY(QString saturdayFrom READ saturdayFrom WRITE setSaturdayFrom)
    Q_PROPERTY(QString saturdayUntil READ saturdayUntil WRITE setSaturdayUntil)
    Q_PROPERTY(QString sundayFrom READ sundayFrom WRITE setSundayFrom)
    Q_PROPERTY(QString sundayUntil READ sundayUntil WRITE setSundayUntil)

public:
    static constexpr int DAYS = 7;

    // The service's week: up to seven objects with `from` and `until`, Monday first. Elements beyond Sunday
    // are ignored; days without an element keep their texts.
    void setAll(const QJsonArray& list);
    // [from, until] of day 0 to 6; empty for any other index.
    QStringList getDay(int index) const;
    // The first two letters of the day's name in the current language and ": " ("Mo: "); "" out of range.
    static QString getDayName(int index);
    // One line per day that has a from text, Monday first: "Closed", "from - until" or "from"; "" when
    // Monday's from and until are both empty.
    QString toString() const;

    const QString& mondayFrom() const { return m_days[0].from; }
    void setMondayFrom(const QString& text) { m_days[0].from = text; }
    const QString& mondayUntil() const { return m_days[0].until; }
    void setMondayUntil(const QString& text) { m_days[0].until = text; }
    const QString& tuesdayFrom() const { return m_days[1].from; }
    void setTuesdayFrom(const QString& text) { m_days[1].from = text; }
    const QString& tuesdayUntil() const { return m_days[1].until; }
    void setTuesdayUntil(const QString& text) { m_days[1].until = text; }
    const QString& wednesdayFrom() const { return m_days[2].from; }
    void setWednesdayFrom(const QString& text) { m_days[2].from = text; }
    const QString& wednesdayUntil() const { return m_days[2].until; }
    void setWednesdayUntil(const QString& text) { m_days[2].until = text; }
    const QString& thursdayFrom() const { return m_days[3].from; }
    void setThursdayFrom(const QString& text) { m_days[3].from = text; }
    const QString& thursdayUntil() const { return m_days[3].until; }
    void setThursdayUntil(const QString& text) { m_days[3].until = text; }
    const QString& fridayFrom() const { return m_days[4].from; }
    void setFridayFrom(const QString& text) { m_days[4].from = text; }
    const QString& fridayUntil() const { return m_days[4].until; }
    void setFridayUntil(const QString& text) { m_days[4].until = text; }
    const QString& saturdayFrom() const { return m_days[5].from; }
    void setSaturdayFrom(const QString& text) { m_days[5].from = text; }
    const QString& saturdayUntil() const { return m_days[5].until; }
    void setSaturdayUntil(const QString& text) { m_days[5].until = text; }
    const QString& sundayFrom() const { return m_days[6].from; }
    void setSundayFrom(const QString& text) { m_days[6].from = text; }
    const QString& sundayUntil() const { return m_days[6].until; }
    void setSundayUntil(const QString& text) { m_days[6].until = text; }

private:
    struct Day {
        QString from = QStringLiteral("");
        QString until = QStringLiteral("");
    };
    Day m_days[DAYS];
};
