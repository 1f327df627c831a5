#include "utils/string/TextHelper.h"

#include <QLocale>
#include <cmath>

QString TextHelper::addHttpToLink(const QString& link)
{
    if (link.startsWith(QLatin1String("http://")) || link.startsWith(QLatin1String("https://")))
        return link;
    return QStringLiteral("http://") + link;
}

QString TextHelper::getNiceDistance(double d)
{
    // Distances are never negative; anything that is not a finite distance shows as none at all.
    if (!(d > 0) || !std::isfinite(d))
        d = 0;
    const QString text = truncateDecimals(d, 3);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = text.left(point);
    const QString metres = text.mid(point + 1);

    if (whole.size() > 1) // more than 9 km
        return whole + QStringLiteral(" km");
    if (whole != QLatin1String("0"))
        return whole + QLatin1Char('.') + metres.left(2) + QStringLiteral(" km");
    return QString::number(metres.toInt()) + QStringLiteral(" m");
}

QString TextHelper::truncateDecimals(double d, int decimals)
{
    // The shortest text that reads back as `d` is the decimal value the service sent; cutting its digits
    // avoids the binary error of d * 10^decimals.
    const QString text = QString::number(d, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    if (decimals <= 0)
        return whole;
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    return whole + QLatin1Char('.') + fraction.leftJustified(decimals, QLatin1Char('0'), true);
}
