#pragma once

#include "store/Records.h"

#include <boost/json/object.hpp>
#include <optional>
#include <string>

// A company object as the app reads it, keys in the app's order; pictures as absolute addresses.
class CompanyJson {
public:
    static boost::json::object write(const Company& company, std::optional<double> distanceKm,
                                     const std::string& baseUrl);
};
