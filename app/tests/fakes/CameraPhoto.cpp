#include "fakes/CameraPhoto.h"

#include <QRandomGenerator>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void errorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// The APP1 segment of a camera: "Exif", a little-endian TIFF header and one IFD holding the orientation.
std::vector<JOCTET> exifOrientation(int orientation)
{
    std::vector<JOCTET> exif{'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0};
    const auto add16 = [&](quint16 v) {
        exif.push_back(JOCTET(v & 0xff));
        exif.push_back(JOCTET(v >> 8));
    };
    add16(1);      // one entry
    add16(0x0112); // Orientation
    add16(3);      // SHORT
    add16(1);
    add16(0); // count, high half
    add16(quint16(orientation));
    add16(0); // the value's padding
    add16(0);
    add16(0); // no next IFD
    return exif;
}

// Detail that outlives the bound: cells about as wide as one pixel of the bounded picture, each lighter
// or darker than its neighbours and a little off in its hue, taken from a hash so that nothing is stored.
int detail(int cellX, int cellY, int channel)
{
    quint32 h = quint32(cellX) * 0x9e3779b1u ^ quint32(cellY) * 0x85ebca77u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    const int light = int(h % 121) - 60;
    const int hue = int((h >> (8 + 4 * channel)) % 17) - 8;
    return light + hue;
}

void fillLine(JSAMPLE* line, int y, QSize stored, int orientation, bool detailed, QRandomGenerator& grain)
{
    const bool top = y < stored.height() / 2;
    // The bound is on the width as shown: the stored height when the orientation turns the photo.
    const qint64 shownWidth = orientation >= 5 ? stored.height() : stored.width();
    const int cellY = int(y * 1024LL / shownWidth);
    for (int x = 0; x < stored.width(); ++x) {
        const bool left = x < stored.width() / 2;
        const QRgb c = top ? (left ? CameraPhoto::topLeft : CameraPhoto::topRight)
                           : (left ? CameraPhoto::bottomLeft : CameraPhoto::bottomRight);
        const int channels[] = {qRed(c), qGreen(c), qBlue(c)};
        const int cellX = int(x * 1024LL / shownWidth);
        for (int i = 0; i < 3; ++i) {
            const int d = detailed ? detail(cellX, cellY, i) + int(grain.bounded(17)) - 8 : 0;
            line[3 * x + i] = JSAMPLE(std::clamp(channels[i] + d, 0, 255));
        }
    }
}

} // namespace

bool CameraPhoto::write(const QString& path, QSize stored, int orientation, bool detailed)
{
    FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = errorExit;
    // Nothing with a destructor may begin after the setjmp: a longjmp would skip it.
    std::vector<JSAMPLE> line(size_t(stored.width()) * 3);
    const std::vector<JOCTET> exif = exifOrientation(orientation);
    QRandomGenerator grain(7);
    jpeg_create_compress(&info);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::fclose(file);
        return false;
    }
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(stored.width());
    info.image_height = JDIMENSION(stored.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    info.write_JFIF_header = FALSE;
    jpeg_start_compress(&info, TRUE);
    if (orientation != 1)
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), unsigned(exif.size()));
    while (info.next_scanline < info.image_height) {
        fillLine(line.data(), int(info.next_scanline), stored, orientation, detailed, grain);
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}
