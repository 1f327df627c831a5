#pragma once

#include "pages/Canvas.h"

#include <string>

// Palette PNG with uncompressed deflate blocks: needs no library, and our flat pictures are small enough.
class PngWriter {
public:
    static std::string encode(const Canvas& canvas);
};
