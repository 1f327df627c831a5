#pragma once

#include <cstdint>
#include <optional>

// Where a listed company (visible, with a position) lies in the file's spatial order: strips 0.005° of
// latitude high (0.56 km), each cut in steps of 1/330° of longitude (about 0.2 km in central Europe), then
// by id, as one integer (the largest, at 90° and 180°, still below 2^63). The `company_place` table holds
// the listed rows under this key, so the nearest companies of a page share a few of its pages instead of
// lying one to a page all over the file: about 5 pages read for a page of 25 at a million companies,
// against 22 by id (cells of 1.1 × 0.4 km gave 6, of 2.2 × 0.8 km 9).
//
// The schema computes the key in SQL (the `company_listed` view) and the store in C++, from the same
// double values with the same operations (an addition, a multiplication, a truncation toward zero), so
// both give the same integer. A key that finds nothing costs only speed: the store then reads the row by
// its id.
namespace PlaceOrder {

inline std::optional<std::int64_t> key(std::int64_t id, double lat, double lon)
{
    if (!(lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180) || lat == 0 || lon == 0 || id < 1 ||
        id > 2147483647)
        return std::nullopt;
    const auto band = static_cast<std::int64_t>((lat + 90.0) * 200.0);
    const auto step = static_cast<std::int64_t>((lon + 180.0) * 330.0);
    return (band * 118801 + step) * 2147483648 + id;
}

} // namespace PlaceOrder
