/*
 * Escapes plus signs for the service: "+49+1" becomes "[!PLUS!]49[!PLUS!]1".
 */
#include "data/Utils.h"

namespace data {

QString Utils::unicodePlus(const QString& s)
{
    if (s.isEmpty())
        return QStringLiteral("");
    return QString(s).replace(QLatin1Char('+'), QStringLiteral("[!PLUS!]"));
}

} // namespace data
