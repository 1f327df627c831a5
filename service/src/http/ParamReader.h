#pragma once

#include "http/Params.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Typed reads of request values with their limits. The first fault is kept, so a handler reads every
// value it needs and then answers a 400 naming the first bad key, before anything is written.
class ParamReader {
public:
    explicit ParamReader(const Params& params)
        : m_params(params)
    {
    }

    std::int64_t integer(std::string_view key, std::int64_t min, std::int64_t max);
    std::optional<std::int64_t> optionalInteger(std::string_view key, std::int64_t min, std::int64_t max);
    std::string text(std::string_view key, std::size_t maxBytes);
    std::optional<std::string> optionalText(std::string_view key, std::size_t maxBytes);
    // Every value of an array key such as `favs[]`, each an id.
    std::vector<std::int64_t> integers(std::string_view key, std::int64_t min, std::int64_t max,
                                       std::size_t maxCount);
    // A coordinate sent as a whole part and the digits after the point (`gps_lat_a`, `gps_lat_b`).
    double splitCoordinate(std::string_view wholeKey, std::string_view digitsKey, double limit);

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    void fail(std::string_view key, std::string_view why);

    static std::optional<std::int64_t> parseInteger(std::string_view text);

private:
    const std::string* value(std::string_view key, bool required);

    const Params& m_params;
    std::string m_error;
};
