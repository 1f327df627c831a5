/*
 * Writes a canvas as a palette PNG without a compression library. encode() puts the chunks in the
 * order the format asks for: header, palette, transparency, pixels, end. chunk() frames each one
 * with its length and checksum, and zlibStored() wraps the pixel rows in a zlib stream of
 * uncompressed blocks.
 */
#include "pages/PngWriter.h"

#include <array>
#include <cstdint>

namespace {

// Checksums data from `from` to its end. The table is built on the first call and holds the effect
// of each byte value, so the loop takes a whole byte per step.
std::uint32_t crc32(const std::string& data, std::size_t from)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < data.size(); ++i)
        c = table[(c ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Most significant byte first, as PNG numbers and the Adler-32 checksum in zlibStored() need.
void putU32(std::string& out, std::uint32_t v)
{
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

void chunk(std::string& png, const char* type, const std::string& data)
{
    putU32(png, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so it starts here.
    const std::size_t start = png.size();
    png += type;
    png += data;
    putU32(png, crc32(png, start));
}

std::string zlibStored(const std::string& raw)
{
    std::string out = "\x78\x01";
    std::size_t pos = 0;
    // A stored block holds at most 65535 bytes: 70000 bytes become one of 65535 and a last one of
    // 4465. The do loop gives empty input its one final block too.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        // The length goes low byte first, then its complement, unlike the numbers putU32() writes.
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(~n & 0xFF);
        out += static_cast<char>((~n >> 8) & 0xFF);
        out.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the raw bytes, without the block headers, closes the zlib stream.
    std::uint32_t a = 1, b = 0;
    for (const char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    putU32(out, (b << 16) | a);
    return out;
}

} // namespace

std::string PngWriter::encode(const Canvas& canvas)
{
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putU32(header, static_cast<std::uint32_t>(canvas.width()));
    putU32(header, static_cast<std::uint32_t>(canvas.height()));
    header += '\x08'; // 8 bits per index
    header += '\x03'; // palette
    // Compression, filter method and interlacing, each zero.
    header += std::string(3, '\0');
    chunk(png, "IHDR", header);
    std::string palette;
    for (const auto& c : canvas.palette()) {
        palette += static_cast<char>(c.r);
        palette += static_cast<char>(c.g);
        palette += static_cast<char>(c.b);
    }
    chunk(png, "PLTE", palette);
    if (const auto see = canvas.transparent()) {
        // Alphas of the palette entries up to the see-through one; the rest stay opaque.
        std::string alphas(static_cast<std::size_t>(*see) + 1, '\xff');
        alphas[*see] = '\0';
        chunk(png, "tRNS", alphas);
    }
    std::string raw;
    // The extra byte per row is the filter type.
    raw.reserve(static_cast<std::size_t>(canvas.height()) * (canvas.width() + 1));
    const auto& pixels = canvas.pixels();
    for (int y = 0; y < canvas.height(); ++y) {
        raw += '\0'; // no filter
        raw.append(reinterpret_cast<const char*>(pixels.data()) +
                       static_cast<std::size_t>(y) * canvas.width(),
                   static_cast<std::size_t>(canvas.width()));
    }
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", {});
    return png;
}
