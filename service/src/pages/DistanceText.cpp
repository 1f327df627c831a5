#include "pages/DistanceText.h"

#include "geo/GeoMath.h"

std::string DistanceText::of(double km)
{
    // From the whole metres that the catalogue sends, the list keeps the whole hundredths of a km.
    const long long hundredths = GeoMath::wholeMetres(km) / 10;
    if (hundredths < 100)
        return std::to_string(hundredths * 10) + " m";
    if (hundredths < 1000) {
        const long long rest = hundredths % 100;
        return std::to_string(hundredths / 100) + (rest < 10 ? ".0" : ".") + std::to_string(rest) + " km";
    }
    return std::to_string(hundredths / 100) + " km";
}
