#pragma once

#include <QByteArray>
#include <QImage>
#include <functional>

// JPEG encoding that never holds the UI thread for long: the work is cut into slices of about
// `sliceMs` of encoding each, with the event loop running between them, and progress is reported after
// every slice. The encoding goes on when whoever started it is gone.
class JpegEncoder {
public:
    // Pixels encoded so far and pixels in all; reported after each slice, increasing, the last one equal.
    using Progress = std::function<void(qint64 done, qint64 total)>;
    // The encoded bytes; empty when the picture could not be encoded.
    using Finished = std::function<void(const QByteArray& jpeg)>;

    static constexpr int DEFAULT_QUALITY = 80;
    static constexpr int DEFAULT_SLICE_MS = 30;

    virtual ~JpegEncoder() = default;
    virtual void encode(const QImage& picture, int quality, int sliceMs, Progress progress,
                        Finished finished) = 0;
};
