#pragma once

#include <QRgb>
#include <QSize>
#include <QString>

// A camera's JPEG of any size, written band by band, so that making a 200-megapixel photo takes no more
// memory than its lines in flight. As stored, its four quadrants have colours of their own; an Exif
// orientation other than 1 says how a viewer turns it, as a phone held upright writes it. A detailed
// photo has a sensor's grain and detail coarse enough to outlive the editors' bound over the colours:
// the entropy of a real photo, which is what its decoding and the bounded picture's encoding cost.
class CameraPhoto {
public:
    static constexpr QRgb topLeft = 0xffd02828;     // red
    static constexpr QRgb topRight = 0xff28c83c;    // green
    static constexpr QRgb bottomLeft = 0xff283cdc;  // blue
    static constexpr QRgb bottomRight = 0xffe6d228; // yellow

    CameraPhoto() = delete;
    // `stored` is the size of the pixels in the file, before the orientation turns them.
    static bool write(const QString& path, QSize stored, int orientation = 1, bool detailed = false);
};
