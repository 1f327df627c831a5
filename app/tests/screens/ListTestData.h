#pragma once

#include <QList>
#include <QMetaType>
#include <QSize>
#include <QString>
#include <QVariantList>

// Devices and list helpers shared by the tests of the screens that show company lists.

struct Profile {
    QString manufacturer;
    QSize resolution;
    double dpi;
};
Q_DECLARE_METATYPE(Profile)

// s = 2, so 100 × s and 150 × s are whole pixels and rows are 200 px high.
inline const Profile evenScale{QStringLiteral("Android Linux"), {480, 800}, 392};
inline const Profile android{QStringLiteral("Android Linux"), {720, 1280}, 320};
inline const Profile iPhone{QStringLiteral("iOS"), {750, 1334}, 326};

// The `id` of each list row, in order.
inline QList<int> idsOf(const QVariantList& rows)
{
    QList<int> ids;
    for (const QVariant& row : rows)
        ids.append(row.toMap().value(QStringLiteral("id")).toInt());
    return ids;
}

inline QList<int> range(int first, int count)
{
    QList<int> ids;
    for (int id = first; id < first + count; ++id)
        ids.append(id);
    return ids;
}
