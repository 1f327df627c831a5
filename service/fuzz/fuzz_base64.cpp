// Fuzz target for the Base64 reader: any text gives bytes or nothing, never more than the limit, and bytes
// read come back from their own encoding; the same bytes as a picture never crash the JPEG checks.
#include "encoding/Base64.h"
#include "pictures/ExifOrientation.h"
#include "pictures/JpegRecoder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t limit = size / 2;
    if (const auto bytes = Base64::decode(text, limit)) {
        if (bytes->size() > limit || Base64::decode(Base64::encode(*bytes), limit) != bytes)
            __builtin_trap();
    }
    const int orientation = ExifOrientation::read(text);
    if (orientation < 1 || orientation > 8)
        __builtin_trap();
    (void)JpegRecoder::recode(text, JpegRecoder::Limits{512, 262144, 85});
    return 0;
}
