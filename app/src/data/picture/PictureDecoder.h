#pragma once

#include <QImage>
#include <QSize>
#include <QUrl>
#include <functional>

// Reads and decodes a chosen picture off the UI thread, with its orientation applied, so that a portrait
// photo is a portrait bitmap. Only what the editors keep is decoded: the picture at the bounded width
// (PicturePreview), however many pixels the photo has. The result comes back on the main thread.
class PictureDecoder {
public:
    struct Picture {
        // At the bounded width; null when the file could not be read or is not a picture.
        QImage bitmap;
        // The photo's own pixel size, as shown: what the preview and the crop are reckoned from.
        QSize size;
    };
    using Decoded = std::function<void(const Picture& picture)>;

    PictureDecoder() = delete;
    static void decode(const QUrl& picture, Decoded decoded);
    // The same on the calling thread.
    static Picture decodeNow(const QUrl& picture);
};
