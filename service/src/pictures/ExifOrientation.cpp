/*
 * Finds the orientation of a JPEG without decoding it. read() walks the segments to the Exif
 * block, and fromTiff() looks the tag up in the block's first directory. Lengths and offsets come
 * from the file itself, so they are tested with has() before the bytes are read, and whatever is
 * missing or malformed ends as 1.
 */
#include "pictures/ExifOrientation.h"

#include <cstdint>

namespace {

struct Reader {
    std::string_view bytes;
    bool little = false;

    // Subtracts instead of adding, because at + n could wrap around; the first test keeps the
    // difference from going below zero.
    bool has(std::size_t at, std::size_t n) const { return at <= bytes.size() && n <= bytes.size() - at; }
    // Does not check the range itself: call has() first, for u32() too.
    std::uint32_t u16(std::size_t at) const
    {
        const auto a = static_cast<unsigned char>(bytes[at]), b = static_cast<unsigned char>(bytes[at + 1]);
        return little ? (b << 8 | a) : (a << 8 | b);
    }
    std::uint32_t u32(std::size_t at) const
    {
        const std::uint32_t hi = u16(at), lo = u16(at + 2);
        return little ? (lo << 16 | hi) : (hi << 16 | lo);
    }
};

// The orientation tag of IFD0 in a TIFF block, or 1.
int fromTiff(std::string_view tiff)
{
    Reader r{tiff};
    if (!r.has(0, 8))
        return 1;
    if (tiff.substr(0, 2) == "II")
        r.little = true;
    else if (tiff.substr(0, 2) != "MM")
        return 1;
    if (r.u16(2) != 42)
        return 1;
    // Counted from the start of the TIFF block, not of the JPEG.
    const std::size_t ifd = r.u32(4);
    if (!r.has(ifd, 2))
        return 1;
    const std::uint32_t count = r.u16(ifd);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Entries of 12 bytes follow a two-byte count: with the directory at 8, entry 1 starts at
        // 22.
        const std::size_t entry = ifd + 2 + std::size_t(i) * 12;
        if (!r.has(entry, 12))
            return 1;
        if (r.u16(entry) == 0x0112 && r.u16(entry + 2) == 3) { // SHORT
            // A SHORT fills the first two bytes of the four-byte value field, in both byte orders.
            const auto value = static_cast<int>(r.u16(entry + 8));
            return value >= 1 && value <= 8 ? value : 1;
        }
    }
    return 1;
}

} // namespace

int ExifOrientation::read(std::string_view jpeg)
{
    Reader r{jpeg};
    if (!r.has(0, 2) || static_cast<unsigned char>(jpeg[0]) != 0xFF || static_cast<unsigned char>(jpeg[1]) != 0xD8)
        return 1;
    std::size_t at = 2;
    // Markers up to the first scan; the Exif block is an APP1 segment among them.
    while (r.has(at, 4) && static_cast<unsigned char>(jpeg[at]) == 0xFF) {
        const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
        if (marker == 0xDA || marker == 0xD9)
            break;
        const std::size_t length = r.u16(at + 2); // big-endian: `little` is false here
        // The length includes its own two bytes, so less than 2 is malformed. A segment at 2 with
        // length 16 puts the next marker at 20.
        if (length < 2 || !r.has(at + 2, length))
            break;
        const std::string_view segment = jpeg.substr(at + 4, length - 2);
        // APP1 also carries other data such as XMP, so the signature decides. Its size is given
        // because the literal contains zero bytes.
        if (marker == 0xE1 && segment.size() > 6 && segment.substr(0, 6) == std::string_view("Exif\0\0", 6))
            return fromTiff(segment.substr(6));
        at += 2 + length;
    }
    return 1;
}
