#pragma once

#include <string>
#include <string_view>
#include <vector>

// A small PDF 1.4 writer for text documents: Helvetica in a Central European encoding, word-wrapped
// paragraphs, headings, A4 pages. Enough for our terms of business.
class PdfWriter {
public:
    void heading(std::string_view utf8);
    void paragraph(std::string_view utf8);
    std::string finish();

private:
    struct Line {
        std::string text; // already in the PDF font's encoding
        double size;
        bool bold;
        double gapBefore;
    };
    void add(std::string_view utf8, double size, bool bold, double gapBefore);

    std::vector<Line> m_lines;
};
