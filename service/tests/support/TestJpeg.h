#pragma once

#include <string>
#include <string_view>

// JPEG files for upload tests, made with the same library the service reads them with.
class TestJpeg {
public:
    // A width x height picture: left half red, right half blue, so a turn or a flip shows.
    static std::string make(int width, int height);
    // The picture with an Exif block after its start marker: the orientation tag and a text in it.
    static std::string withExif(const std::string& jpeg, int orientation, std::string_view text);
    // A progressive picture of `scans` scans: a valid file whose first scan (the DC coefficients of the
    // whole picture) is repeated, as a crafted file that asks a decoder for a pass per scan.
    static std::string withScans(int width, int height, int scans);
    // The picture's SOF header changed to claim another size.
    static std::string claimingSize(const std::string& jpeg, int width, int height);

    struct Decoded {
        bool ok = false;
        int width = 0;
        int height = 0;
        unsigned char topLeft[3]{};
    };
    static Decoded decode(const std::string& jpeg);
    // Whether any segment before the scan is an APPn (other than the JFIF APP0) or a comment.
    static bool hasMetadata(const std::string& jpeg);
};
