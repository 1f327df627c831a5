/*
 * Makes small JPEG pictures in memory, alters them byte by byte and reads them back. TurboJPEG
 * compresses the drawn pixels; the progressive form is such a picture decoded and compressed again
 * through libjpeg, where the scans can be laid out by hand. The variants then splice or overwrite
 * segments of the finished string, and the checks decode a picture or walk its segments up to the
 * first scan. Calls share no state.
 */
#include "support/TestJpeg.h"

#include <algorithm>
#include <cstdio>
#include <jpeglib.h>
#include <turbojpeg.h>
#include <vector>

namespace {

// The progressive form of the picture: the DC scan of all three components first, then each
// component's AC coefficients, all at full precision (so a repeated DC scan is still a valid one).
std::string progressive(const std::string& baseline)
{
    tjhandle h = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(baseline.data());
    tjDecompressHeader3(h, data, baseline.size(), &width, &height, &subsampling, &colorspace);
    std::vector<unsigned char> rgb(std::size_t(width) * height * 3);
    tjDecompress2(h, data, baseline.size(), rgb.data(), width, 0, height, TJPF_RGB, 0);
    tjDestroy(h);

    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Given a null pointer and size 0, libjpeg allocates the buffer itself; `out` and `size` are
    // final only after jpeg_finish_compress.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = width;
    c.image_height = height;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    static const jpeg_scan_info script[] = {
        {3, {0, 1, 2}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 0}, {1, {1}, 1, 63, 0, 0}, {1, {2}, 1, 63, 0, 0}};
    // Set after jpeg_set_defaults, which would clear the script again.
    c.scan_info = script;
    c.num_scans = 4;
    jpeg_start_compress(&c, TRUE);
    for (int y = 0; y < height; ++y) {
        JSAMPROW row = rgb.data() + std::size_t(y) * width * 3;
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string jpeg(reinterpret_cast<char*>(out), size);
    // libjpeg's memory destination allocates with malloc, so this is free and not tjFree.
    std::free(out);
    return jpeg;
}

// Where the segment or entropy data starting at `at` ends: a marker's length, or for a scan the next
// marker that is neither a stuffed byte nor a restart.
std::size_t segmentEnd(const std::string& jpeg, std::size_t at)
{
    const auto byte = [&jpeg](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
    // The length counts its own two bytes but not the marker: a segment at 20 with length bytes 00
    // 1F ends at 20 + 2 + 31 = 53.
    std::size_t end = at + 2 + (std::size_t(byte(at + 2)) << 8 | byte(at + 3));
    if (byte(at + 1) != 0xDA)
        return end;
    while (end + 1 < jpeg.size() &&
           !(byte(end) == 0xFF && byte(end + 1) != 0 && (byte(end + 1) < 0xD0 || byte(end + 1) > 0xD7)))
        ++end;
    return end;
}

} // namespace

// The copies go in straight behind the first scan, before the AC scans. The script already gives
// four scans, so asking for 10 adds 6 copies, and 4 or fewer adds none.
std::string TestJpeg::withScans(int width, int height, int scans)
{
    const std::string jpeg = progressive(make(width, height));
    // The first scan with the tables written just before it.
    std::size_t at = 2, tables = std::string::npos;
    // The walk begins at 2 because the start marker has no length to step over, and it relies on
    // the file having a scan.
    while (static_cast<unsigned char>(jpeg[at + 1]) != 0xDA) {
        if (static_cast<unsigned char>(jpeg[at + 1]) == 0xC4 && tables == std::string::npos)
            tables = at;
        at = segmentEnd(jpeg, at);
    }
    const std::size_t start = tables == std::string::npos ? at : tables, end = segmentEnd(jpeg, at);
    std::string out = jpeg.substr(0, end);
    for (int i = 4; i < scans; ++i)
        out += jpeg.substr(start, end - start);
    return out + jpeg.substr(end);
}

std::string TestJpeg::make(int width, int height)
{
    std::vector<unsigned char> rgb(std::size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &rgb[(std::size_t(y) * width + x) * 3];
            const bool left = x < width / 2;
            p[0] = left ? 220 : 20;
            // Green rises from 0 in the top row to 255 / 4 = 63 in the bottom one; the max keeps a
            // one-row picture from dividing by zero.
            p[1] = static_cast<unsigned char>(y * 255 / std::max(1, height - 1) / 4);
            p[2] = left ? 20 : 220;
        }
    tjhandle h = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(h, rgb.data(), width, 0, height, TJPF_RGB, &out, &size, TJSAMP_420, 90, 0);
    std::string jpeg(reinterpret_cast<char*>(out), size);
    tjFree(out);
    tjDestroy(h);
    return jpeg;
}

std::string TestJpeg::withExif(const std::string& jpeg, int orientation, std::string_view text)
{
    // Big-endian TIFF with IFD0 holding the orientation and an ImageDescription pointing at `text`.
    std::string tiff = std::string("MM\0\x2a\0\0\0\x08", 8);
    auto u16 = [&](unsigned v) {
        tiff += char(v >> 8);
        tiff += char(v & 0xFF);
    };
    auto u32 = [&](unsigned v) {
        u16(v >> 16);
        u16(v & 0xFFFF);
    };
    u16(2);
    u16(0x010E);
    u16(2);
    u32(unsigned(text.size() + 1));
    // The text's offset counts from the "MM": 8 bytes of header, 2 of entry count, two entries of
    // 12 and 4 for the next IFD make 38.
    u32(8 + 2 + 2 * 12 + 4);
    u16(0x0112);
    u16(3);
    u32(1);
    u16(unsigned(orientation));
    u16(0);
    u32(0);
    tiff += text;
    tiff += '\0';
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    std::string segment = "\xFF\xE1";
    // The length includes its own two bytes: a ten-character text gives a body of 6 + 38 + 11 =
    // 55, so 57 is written as 00 39.
    segment += char((body.size() + 2) >> 8);
    segment += char((body.size() + 2) & 0xFF);
    segment += body;
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

// Height stands before width, high byte first, so a width of 300 becomes 01 2C. Just the first FF
// C0 pair, the baseline frame header, is changed; without one the picture comes back as it was.
std::string TestJpeg::claimingSize(const std::string& jpeg, int width, int height)
{
    std::string out = jpeg;
    for (std::size_t i = 2; i + 9 < out.size(); ++i)
        if (static_cast<unsigned char>(out[i]) == 0xFF && static_cast<unsigned char>(out[i + 1]) == 0xC0) {
            out[i + 5] = char(height >> 8);
            out[i + 6] = char(height & 0xFF);
            out[i + 7] = char(width >> 8);
            out[i + 8] = char(width & 0xFF);
            break;
        }
    return out;
}

// `ok` needs both the header and the pixels to decode; if the pixels fail, width and height still
// hold what the header said.
TestJpeg::Decoded TestJpeg::decode(const std::string& jpeg)
{
    Decoded d;
    tjhandle h = tjInitDecompress();
    const auto* data = reinterpret_cast<const unsigned char*>(jpeg.data());
    int subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(h, data, jpeg.size(), &d.width, &d.height, &subsampling, &colorspace) == 0) {
        std::vector<unsigned char> rgb(std::size_t(d.width) * d.height * 3);
        if (tjDecompress2(h, data, jpeg.size(), rgb.data(), d.width, 0, d.height, TJPF_RGB, 0) == 0) {
            d.ok = true;
            // A few pixels in from the corner, clear of the edge's compression noise.
            const std::size_t at = (std::size_t(2) * d.width + 2) * 3;
            for (int c = 0; c < 3; ++c)
                d.topLeft[c] = rgb[at + c];
        }
    }
    tjDestroy(h);
    return d;
}

bool TestJpeg::hasMetadata(const std::string& jpeg)
{
    std::size_t at = 2;
    // Each step moves at least two bytes on, so the walk ends even on a zero length. Data that
    // breaks off or shows no marker where one is due counts as having no metadata.
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF) {
        const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
        if (marker == 0xDA)
            return false;
        const std::size_t length =
            (static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]);
        const bool jfif = marker == 0xE0 && jpeg.compare(at + 4, 5, std::string("JFIF\0", 5)) == 0;
        if ((marker >= 0xE1 && marker <= 0xEF) || marker == 0xFE || (marker == 0xE0 && !jfif))
            return true;
        at += 2 + length;
    }
    return false;
}
