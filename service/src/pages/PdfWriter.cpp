/*
 * Builds a text-only PDF in memory, in two stages. add() wraps a heading or paragraph into lines
 * that already hold the font's byte codes; finish() then places those lines on pages and writes
 * the objects, the cross-reference table and the trailer. The two share m_lines, so the text
 * appears in the order of the calls. finish() leaves m_lines as it is: a second call returns the
 * same document, plus whatever was added in between.
 */
#include "pages/PdfWriter.h"

#include <cstdint>
#include <cstdio>
#include <utility>

namespace {

// Letters outside Latin-1 get codes from 128 on, named in the font's /Differences.
constexpr std::pair<std::uint32_t, const char*> kExtra[] = {
    {0x10C, "Ccaron"},       {0x10D, "ccaron"}, {0x10E, "Dcaron"},  {0x10F, "dcaron"},
    {0x11A, "Ecaron"},       {0x11B, "ecaron"}, {0x147, "Ncaron"},  {0x148, "ncaron"},
    {0x158, "Rcaron"},       {0x159, "rcaron"}, {0x160, "Scaron"},  {0x161, "scaron"},
    {0x164, "Tcaron"},       {0x165, "tcaron"}, {0x16E, "Uring"},   {0x16F, "uring"},
    {0x17D, "Zcaron"},       {0x17E, "zcaron"}, {0x2013, "endash"}, {0x201E, "quotedblbase"},
    {0x201C, "quotedblleft"}};

// In points, 72 to the inch. The /MediaBox in finish() repeats 595 and 842 as text, so a new page
// size has to be entered there too.
constexpr double kPageWidth = 595, kPageHeight = 842, kMargin = 64;

// Turns UTF-8 into one byte per character and puts a backslash before parentheses and backslashes,
// because finish() sets the result inside a PDF (...) string. For example U+010D arrives as C4 8D,
// decodes to 0x10D, is entry 1 of kExtra and leaves as byte 129.
std::string encode(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        std::uint32_t code = c;
        int length = 1;
        if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            code = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
            length = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
            code = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
            length = 3;
        }
        i += length;
        char byte = '?';
        // ASCII and the codes from A0 to FF have the same value in WinAnsiEncoding. 80 to 9F do
        // not, so they go to the table, and a code that is not found there stays '?'.
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            byte = static_cast<char>(code);
        } else {
            // The index in the table is the code, and finish() lists the names in the same order
            // from 128, so entries can be added or moved in one place.
            for (std::size_t k = 0; k < std::size(kExtra); ++k)
                if (kExtra[k].first == code)
                    byte = static_cast<char>(128 + k);
        }
        if (byte == '(' || byte == ')' || byte == '\\')
            out += '\\';
        out += byte;
    }
    return out;
}

// Helvetica's letters average about half an em; wrapping on that keeps lines inside the margins.
std::size_t charsPerLine(double size)
{
    // Size 10.5 gives 467 / 5.25, so 88 characters; size 15 gives 62.
    return static_cast<std::size_t>((kPageWidth - 2 * kMargin) / (size * 0.5));
}

} // namespace

// Fills lines greedily, breaking at spaces. Empty text adds no line, and a word longer than the
// limit is not split but gets a line to itself.
void PdfWriter::add(std::string_view utf8, double size, bool bold, double gapBefore)
{
    const std::size_t limit = charsPerLine(size);
    std::string line;
    std::size_t letters = 0;
    double gap = gapBefore;
    std::size_t start = 0;
    // After the last word end is size(), so start becomes size() + 1 and the loop ends.
    while (start <= utf8.size()) {
        std::size_t end = utf8.find(' ', start);
        if (end == std::string_view::npos)
            end = utf8.size();
        const std::string_view word = utf8.substr(start, end - start);
        std::size_t wordLetters = 0;
        // Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are left out, or
        // accented text would wrap too early.
        for (const char c : word)
            wordLetters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        // The 1 is the joining space. Without the test for an empty line, an overlong first word
        // would push a blank line.
        if (!line.empty() && letters + 1 + wordLetters > limit) {
            m_lines.push_back({encode(line), size, bold, gap});
            // The gap belongs above the first line of the block; the wrapped ones follow closely.
            gap = 0;
            line.clear();
            letters = 0;
        }
        if (!line.empty()) {
            line += ' ';
            ++letters;
        }
        line += word;
        letters += wordLetters;
        start = end + 1;
    }
    if (!line.empty())
        m_lines.push_back({encode(line), size, bold, gap});
}

void PdfWriter::heading(std::string_view utf8)
{
    add(utf8, 15, true, 14);
}

void PdfWriter::paragraph(std::string_view utf8)
{
    add(utf8, 10.5, false, 6);
}

// With no lines added the result still has one blank page, since contents starts with one entry.
std::string PdfWriter::finish()
{
    // Lay the lines out on pages.
    std::vector<std::string> contents(1);
    double y = kPageHeight - kMargin;
    for (const auto& line : m_lines) {
        const double advance = line.gapBefore + line.size * 1.35;
        if (y - advance < kMargin) {
            contents.emplace_back();
            y = kPageHeight - kMargin;
        }
        y -= advance;
        char position[96];
        // BT resets the text position, so Td takes page coordinates here, measured from the bottom
        // left corner.
        std::snprintf(position, sizeof position, "BT /%s %.1f Tf %.1f %.1f Td (", line.bold ? "F2" : "F1",
                      line.size, kMargin, y);
        contents.back() += position + line.text + ") Tj ET\n";
    }

    std::vector<std::string> objects;
    std::string differences = "[128";
    for (const auto& extra : kExtra)
        differences += std::string(" /") + extra.second;
    differences += "]";
    const std::size_t pages = contents.size();
    // 1 catalog, 2 page tree, 3 encoding, 4 and 5 fonts, then a page and its content per page.
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    // Page p is object 6 + 2p and its content 7 + 2p: two pages give kids 6 and 8, contents 7 and
    // 9. The pushes below must keep this order, as an object's number is its index plus one.
    std::string kids;
    for (std::size_t p = 0; p < pages; ++p)
        kids += std::to_string(6 + 2 * p) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    objects.push_back("<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences " + differences +
                      " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding 3 0 R >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding 3 0 R >>");
    for (std::size_t p = 0; p < pages; ++p) {
        objects.push_back(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R "
            "/F2 5 0 R >> >> /Contents " +
            std::to_string(7 + 2 * p) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(contents[p].size()) + " >>\nstream\n" + contents[p] +
                          "endstream");
    }

    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, because the table needs the position of its first
        // byte.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // One more than the objects, for entry 0, the head of the free list.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const auto offset : offsets) {
        char entry[24];
        // An entry must be exactly 20 bytes, which is why there is a space before the newline.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}
