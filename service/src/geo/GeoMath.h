#pragma once

#include <cmath>

// Great-circle distances and the degree spans of a box given in km.
class GeoMath {
public:
    static constexpr double kEarthRadiusKm = 6371.0088;

    static double distanceKm(double lat1, double lon1, double lat2, double lon2);
    // A distance as replies give it: in km, to the whole metre.
    static double reportedKm(double km) { return static_cast<double>(wholeMetres(km)) / 1000; }
    static long long wholeMetres(double km) { return std::llround(km * 1000); }
    static double latitudeSpan(double km);
    // Wider towards the poles; capped so a box near a pole stays finite.
    static double longitudeSpan(double km, double latitude);
};
