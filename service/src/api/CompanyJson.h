#pragma once

#include "store/Records.h"

#include <optional>
#include <string>

// A company object as the app reads it, keys in the app's order; pictures as absolute addresses.
// Written straight into the reply's buffer: a catalogue reply is mostly these objects.
class CompanyJson {
public:
    // For a record and for a store's borrowed row alike.
    template <typename Text>
    static void write(const CompanyFields<Text>& company, std::optional<double> distanceKm,
                      const std::string& baseUrl, std::string& out);
};
