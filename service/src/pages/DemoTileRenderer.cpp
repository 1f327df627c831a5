/*
 * Turns a tile's address into PNG bytes; tile column 3 starts at world pixel 768.
 */
#include "pages/DemoTileRenderer.h"

#include "pages/DemoStreets.h"
#include "pages/PngWriter.h"

std::string DemoTileRenderer::png(int zoom, int x, int y)
{
    return PngWriter::encode(DemoStreets::draw(kSide, kSide, zoom, static_cast<double>(x) * kSide,
                                               static_cast<double>(y) * kSide));
}
