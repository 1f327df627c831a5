#pragma once

#include "platform/JpegEncoder.h"

class Scheduler;

// JpegEncoder over libjpeg-turbo's scanline API: a slice writes bands of lines until its time is used up,
// then the next slice is scheduled behind whatever events are waiting (a zero-delay timer), so frames
// and touches get through between slices.
class TurboJpegEncoder final : public JpegEncoder {
public:
    explicit TurboJpegEncoder(Scheduler& scheduler);

    void encode(const QImage& picture, int quality, int sliceMs, Progress progress, Finished finished) override;

    // The same pixels in one call, as a reference for the sliced encoding (benchmarks, tests).
    static QByteArray encodeAtOnce(const QImage& picture, int quality);

private:
    Scheduler& m_scheduler;
};
