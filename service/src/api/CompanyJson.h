#pragma once

#include "store/Records.h"

#include <optional>
#include <string>

// A company object as the app reads it, keys in the app's order; pictures as absolute addresses.
// Written straight into the reply's buffer: a catalogue reply is mostly these objects.
class CompanyJson {
public:
    static void write(const Company& company, std::optional<double> distanceKm, const std::string& baseUrl,
                      std::string& out);
};
