#pragma once

#include <QString>

namespace data {

// Text helpers of the data layer. The utility package has its own Utils (utils::Utils); the namespaces keep
// them apart.
class Utils {
public:
    Utils() = delete;

    // "" for a null or empty text, else `s` with every "+" written as "[!PLUS!]", the form in which the
    // service takes phone numbers.
    static QString unicodePlus(const QString& s);
};

} // namespace data
