#pragma once

#include "pictures/JpegDecoder.h"

#include <cstdint>
#include <string>
#include <string_view>

// Checks that uploaded bytes are a JPEG the decoder reads whole, within the size limits, and writes it
// anew: upright (the Exif orientation applied) and without any metadata, so nothing of the camera's
// Exif block (position, device) is ever served.
class JpegRecoder {
public:
    struct Limits {
        int maxSide = 4096;
        std::int64_t maxPixels = 16'000'000;
        int quality = 85;
        JpegDecoder::Bounds work;
    };
    enum class Fault { None, NotJpeg, TooLarge, Broken, TooCostly };
    struct Result {
        Fault fault = Fault::None;
        std::string why; // for the refusal
        std::string jpeg;
        int width = 0;
        int height = 0;
    };

    static Result recode(std::string_view bytes, const Limits& limits);
    static Result recode(std::string_view bytes) { return recode(bytes, Limits{}); }
};
