#pragma once

#include <QImage>
#include <QUrl>
#include <functional>

// Reads and decodes a chosen picture at its full size, off the UI thread (a large photo takes a while),
// with its orientation applied, so that a portrait photo is a portrait bitmap. The result comes back on
// the main thread; a null picture when it could not be read or is not a picture.
class PictureDecoder {
public:
    using Decoded = std::function<void(const QImage& picture)>;

    PictureDecoder() = delete;
    static void decode(const QUrl& picture, Decoded decoded);
    // The same on the calling thread.
    static QImage decodeNow(const QUrl& picture);
};
