/*
 * Walks UTF-8 text byte by byte, lowering ASCII letters and replacing two-byte accented letters
 * with one base letter from a table. Whatever the table does not cover is copied unchanged, so the
 * result is never longer than the input.
 */
#include "geo/TextFolding.h"

#include <cstdint>

namespace {

// Latin-1 Supplement and Latin Extended-A letters (U+00C0 to U+017F) to their base letter.
constexpr std::string_view kBase = "aaaaaaaceeeeiiii"  // C0-CF
                                   "dnooooo ouuuuyts"  // D0-DF
                                   "aaaaaaaceeeeiiii"  // E0-EF
                                   "dnooooo ouuuuyty"  // F0-FF
                                   "aaaaaaccccccccdd"  // 100-10F
                                   "ddeeeeeeeeeegggg"  // 110-11F
                                   "gggghhhhiiiiiiii"  // 120-12F
                                   "iijjjjkkklllllll"  // 130-13F
                                   "lllnnnnnnnnnoooo"  // 140-14F
                                   "oooorrrrrrssssss"  // 150-15F
                                   "ssttttttuuuuuuuu"  // 160-16F
                                   "uuuuwwyyyzzzzzzs"; // 170-17F

} // namespace

std::string TextFolding::fold(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            continue;
        }
        if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            // Joins the two bytes into a code point: "ň" is C5 88, which gives 0x148, table
            // position 136, and so "n".
            const std::uint32_t code = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            // A space in the table marks a code without a base letter; both its bytes are then
            // copied.
            if (code >= 0xC0 && code <= 0x17F && kBase[code - 0xC0] != ' ') {
                out += kBase[code - 0xC0];
                // Skips the second byte, which the base letter already stands for.
                ++i;
                continue;
            }
        }
        out += static_cast<char>(c);
    }
    return out;
}
