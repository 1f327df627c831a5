#pragma once

#include <string_view>

// The orientation a camera wrote into a JPEG's Exif block (1 to 8, 1 when there is none or it cannot be
// read). Phones store portrait photos sideways with this tag; the picture is turned before it is kept.
class ExifOrientation {
public:
    static int read(std::string_view jpeg);
};
