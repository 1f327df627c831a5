#pragma once

#include "store/Records.h"

#include <optional>
#include <string>
#include <string_view>

// A company object as the app reads it, keys in the app's order; pictures as absolute addresses.
// Written straight into the reply's buffer: a catalogue reply is mostly these objects.
//
// A company's values can be rendered once and kept (a store keeps them for the companies it lists
// most): what a reply adds, the category's name, the distance and the address the pictures are
// relative to, is left out of them, and writing the object is then a copy of the values between the
// keys.
class CompanyJson {
public:
    // For a record and for a store's borrowed row alike; a row with its rendered values is written
    // from them.
    template <typename Text>
    static void write(const CompanyFields<Text>& company, std::optional<double> distanceKm,
                      const std::string& baseUrl, std::string& out);

    // The company's values as `write` takes them back; the format's number changes whenever they do,
    // so values kept in an older form are rendered again.
    static constexpr int kRenderedFormat = 2;
    static void render(const CompanyView& company, std::string& out);
};
