/*
 * Haversine distance on a sphere, and the conversion of kilometres to degrees; all angles come in
 * as degrees.
 */
#include "geo/GeoMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

double GeoMath::distanceKm(double lat1, double lon1, double lat2, double lon2)
{
    const double dLat = radians(lat2 - lat1);
    const double dLon = radians(lon2 - lon1);
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(radians(lat1)) *
                                                                   std::cos(radians(lat2)) *
                                                                   std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can push the root just above 1 for opposite points, where asin would return NaN.
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

double GeoMath::latitudeSpan(double km)
{
    // One degree of latitude is about 111.195 km.
    return km / (kEarthRadiusKm * std::numbers::pi / 180.0);
}

double GeoMath::longitudeSpan(double km, double latitude)
{
    // At 60 degrees the cosine is 0.5, so the span doubles. The floor of 0.01 limits the widening
    // to a hundredfold and avoids dividing by zero at a pole.
    const double c = std::max(0.01, std::cos(radians(latitude)));
    return std::min(360.0, latitudeSpan(km) / c);
}
