#pragma once

#include "geo/GeoMath.h"
#include "store/Records.h"

#include <cmath>
#include <numbers>
#include <optional>

// A first ranking of a search's many matches around the box's centre: a flat-earth distance in km,
// which needs no trigonometry per match. Its error grows with the distance, so a ranking keeps half again
// as many as it answers with before the great-circle distances order them.
class FlatDistance {
public:
    explicit FlatDistance(const Box& box)
        : m_box(box)
        , m_dLat(GeoMath::latitudeSpan(box.halfSideKm))
        , m_dLon(GeoMath::longitudeSpan(box.halfSideKm, box.centerLat))
        , m_kmPerDegree(1.0 / GeoMath::latitudeSpan(1.0))
        , m_lonScale(std::cos(box.centerLat * std::numbers::pi / 180.0))
    {
    }

    // The distance of a position inside the box; none for one outside it.
    std::optional<double> of(double lat, double lon) const
    {
        const double dy = lat - m_box.centerLat, dx = lon - m_box.centerLon;
        if (std::abs(dy) > m_dLat || std::abs(dx) > m_dLon)
            return std::nullopt;
        return m_kmPerDegree * std::sqrt(dy * dy + dx * dx * m_lonScale * m_lonScale);
    }

private:
    Box m_box;
    double m_dLat;
    double m_dLon;
    double m_kmPerDegree;
    double m_lonScale;
};
