#pragma once

#include <string>

// A company's distance as the app's list writes the catalogue's `distance`: whole tens of metres under
// a kilometre ("620 m"), hundredths of a km below ten ("1.23 km"), whole km beyond; always cut, never
// rounded up. Pages that show a distance beside the list use it, so both say the same.
class DistanceText {
public:
    static std::string of(double km);
};
