#pragma once

#include <QString>

// Text helpers of the list rows and the detail screen.
class TextHelper {
public:
    TextHelper() = delete;

    // `link` itself when it begins with "http://" or "https://" (case-sensitive), else "http://" + `link`.
    static QString addHttpToLink(const QString& link);
    // A distance in km as the list rows show it: "12 km", "2.34 km", "345 m". Digits are cut, never
    // rounded, from the number's decimal form, so 2.34 shows as "2.34 km" although its binary value is
    // just below.
    static QString getNiceDistance(double d);
    // `d` with exactly `decimals` places, cut, not rounded, from its shortest decimal form: 0.29 gives
    // "0.29" and 2.675 "2.67", although 0.29 * 100 is just below 29 in binary. For finite numbers.
    static QString truncateDecimals(double d, int decimals);
};
