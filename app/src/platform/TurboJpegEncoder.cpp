#include "platform/TurboJpegEncoder.h"

#include "platform/Scheduler.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

Q_LOGGING_CATEGORY(lcJpeg, "velmora.jpeg")

namespace {

// Lines written between two looks at the clock: small enough that a slice ends close to its time.
constexpr int kBandLines = 8;

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to the call
// that started the failing libjpeg call. Nothing with a destructor lives between the two.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void errorExit(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    qCWarning(lcJpeg) << "encoding failed:" << message;
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// One encoding: libjpeg's state, the pixels and the growing output.
class Encoding {
public:
    explicit Encoding(const QImage& picture)
        : m_pixels(picture.convertToFormat(QImage::Format_RGBX8888))
    {
        m_info.err = jpeg_std_error(&m_errors.base);
        m_errors.base.error_exit = errorExit;
        jpeg_create_compress(&m_info);
    }
    ~Encoding()
    {
        jpeg_destroy_compress(&m_info);
        std::free(m_output);
    }
    Encoding(const Encoding&) = delete;
    Encoding& operator=(const Encoding&) = delete;

    bool start(int quality)
    {
        if (m_pixels.isNull())
            return false;
        if (setjmp(m_errors.jump))
            return false;
        jpeg_mem_dest(&m_info, &m_output, &m_outputSize);
        m_info.image_width = JDIMENSION(m_pixels.width());
        m_info.image_height = JDIMENSION(m_pixels.height());
        m_info.input_components = 4;
        m_info.in_color_space = JCS_EXT_RGBX;
        jpeg_set_defaults(&m_info);
        jpeg_set_quality(&m_info, quality, TRUE);
        jpeg_start_compress(&m_info, TRUE);
        return true;
    }

    // Writes the next band of lines; false on an error.
    bool writeBand()
    {
        if (setjmp(m_errors.jump))
            return false;
        JSAMPROW rows[kBandLines];
        const int band = std::min(kBandLines, int(m_info.image_height - m_info.next_scanline));
        for (int i = 0; i < band; ++i)
            rows[i] = const_cast<JSAMPROW>(m_pixels.constScanLine(int(m_info.next_scanline) + i));
        jpeg_write_scanlines(&m_info, rows, JDIMENSION(band));
        return true;
    }

    bool finish()
    {
        if (setjmp(m_errors.jump))
            return false;
        jpeg_finish_compress(&m_info);
        return true;
    }

    bool done() const { return m_info.next_scanline >= m_info.image_height; }
    qint64 pixelsDone() const { return qint64(m_info.next_scanline) * m_pixels.width(); }
    qint64 pixelsInAll() const { return qint64(m_pixels.height()) * m_pixels.width(); }
    QByteArray bytes() const { return QByteArray(reinterpret_cast<const char*>(m_output), qsizetype(m_outputSize)); }

private:
    QImage m_pixels;
    jpeg_compress_struct m_info{};
    ErrorManager m_errors{};
    unsigned char* m_output = nullptr;
    unsigned long m_outputSize = 0;
};

} // namespace

TurboJpegEncoder::TurboJpegEncoder(Scheduler& scheduler)
    : m_scheduler(scheduler)
{
}

void TurboJpegEncoder::encode(const QImage& picture, int quality, int sliceMs, Progress progress,
                              Finished finished)
{
    auto encoding = std::make_shared<Encoding>(picture);
    if (!encoding->start(quality)) {
        m_scheduler.singleShot(0, [finished] { finished({}); });
        return;
    }
    // Each slice schedules the next one; the shared state lives as long as the chain.
    auto slice = std::make_shared<std::function<void()>>();
    *slice = [this, encoding, sliceMs, progress, finished, weakSlice = std::weak_ptr(slice)] {
        QElapsedTimer clock;
        clock.start();
        bool ok = true;
        while (ok && !encoding->done() && clock.elapsed() < sliceMs)
            ok = encoding->writeBand();
        if (ok && encoding->done())
            ok = encoding->finish();
        if (!ok) {
            finished({});
            return;
        }
        if (progress)
            progress(encoding->pixelsDone(), encoding->pixelsInAll());
        if (encoding->done()) {
            finished(encoding->bytes());
            return;
        }
        if (const auto next = weakSlice.lock())
            m_scheduler.singleShot(0, [next] { (*next)(); });
    };
    m_scheduler.singleShot(0, [slice] { (*slice)(); });
}

QByteArray TurboJpegEncoder::encodeAtOnce(const QImage& picture, int quality)
{
    Encoding encoding(picture);
    if (!encoding.start(quality))
        return {};
    while (!encoding.done()) {
        if (!encoding.writeBand())
            return {};
    }
    if (!encoding.finish())
        return {};
    return encoding.bytes();
}
