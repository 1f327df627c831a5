#pragma once

#include <cstdint>
#include <optional>

// Where a listed company (visible, with a position) lies in the file's spatial order: strips 0.01° of
// latitude high (1.1 km), each cut in steps of 1/182° of longitude (about 0.4 km in central Europe), then
// by id, as one integer. The `company_place` table holds the listed rows under this key, so the nearest
// companies of a page share a few of its pages instead of lying one to a page all over the file.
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
    const auto band = static_cast<std::int64_t>((lat + 90.0) * 100.0);
    const auto step = static_cast<std::int64_t>((lon + 180.0) * 182.0);
    return (band * 65536 + step) * 2147483648 + id;
}

} // namespace PlaceOrder
