#pragma once

#include "platform/JpegEncoder.h"
#include "platform/TurboJpegEncoder.h"

// The encoder of the screen tests: it keeps what it was asked to encode, and the test decides when a
// slice reports progress (progress) and when the encoding ends (finish), which encodes the picture for
// real, in one call, at the quality asked for.
class FakeJpegEncoder final : public JpegEncoder {
public:
    struct Job {
        QImage picture;
        int quality = 0;
        int sliceMs = 0;
        Progress progress;
        Finished finished;
    };

    void encode(const QImage& picture, int quality, int sliceMs, Progress progress, Finished finished) override
    {
        jobs.append({picture, quality, sliceMs, std::move(progress), std::move(finished)});
    }

    // A slice of the newest job has encoded `done` of its pixels.
    void progress(qint64 done)
    {
        Job& job = jobs.last();
        job.progress(done, qint64(job.picture.width()) * job.picture.height());
    }
    // The newest job ends: its last progress report, then its bytes (none when `failed`).
    void finish(bool failed = false)
    {
        Job& job = jobs.last();
        const qint64 total = qint64(job.picture.width()) * job.picture.height();
        job.progress(total, total);
        job.finished(failed ? QByteArray() : TurboJpegEncoder::encodeAtOnce(job.picture, job.quality));
    }

    QList<Job> jobs;
};
