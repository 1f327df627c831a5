#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Decodes an uploaded JPEG within a bound of work. A progressive file may hold thousands of scans, each
// a pass over the whole picture, so a small valid file could keep a thread busy for minutes: the scans
// are counted and the calling thread's CPU time is watched through libjpeg's progress monitor, and the
// decoder stops as soon as either is spent. A warning (a damaged or truncated file) stops it too: half
// a picture is not kept.
class JpegDecoder {
public:
    struct Bounds {
        // Real encoders write a few dozen scans at most.
        int maxScans = 100;
        // Several times what the largest picture taken needs on a busy machine.
        std::chrono::milliseconds cpuBudget{2000};
    };
    enum class Fault { None, Broken, TooCostly };

    // The picture as its encoder stored it: one plane per component, each `strides[c]` bytes a row,
    // not yet upsampled or converted to RGB.
    struct Planes {
        int components = 0;
        std::unique_ptr<unsigned char[]> data[3]; // not cleared first: every byte is decoded
        int strides[3]{};
    };

    // Into planes: only for pictures in YCbCr or grey.
    static Fault planes(std::string_view jpeg, const Bounds& bounds, Planes& out, std::string& why);
    // Into RGB pixels, three bytes each, rows without padding.
    static Fault rgb(std::string_view jpeg, const Bounds& bounds, std::vector<unsigned char>& out,
                     std::string& why);
};
