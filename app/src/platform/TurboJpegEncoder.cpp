#include "platform/TurboJpegEncoder.h"

#include "platform/Scheduler.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

Q_LOGGING_CATEGORY(lcJpeg, "velmora.jpeg")

namespace {

// Lines written between two looks at the clock: one row of 4:2:0 blocks, small enough that a slice ends
// close to its time.
constexpr int kBandLines = 16;

// Qt's 32-bit RGB pixel is one native word 0xffRRGGBB: in memory B, G, R, X on a little-endian machine.
constexpr J_COLOR_SPACE kRgb32Space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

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

// libjpeg's output straight into a QByteArray, grown by doubling and cut to size at the end.
struct ByteArrayDestination {
    jpeg_destination_mgr base;
    QByteArray bytes;

    static ByteArrayDestination& of(j_compress_ptr info) { return *static_cast<ByteArrayDestination*>(info->client_data); }
    static void init(j_compress_ptr info)
    {
        ByteArrayDestination& self = of(info);
        self.base.next_output_byte = reinterpret_cast<JOCTET*>(self.bytes.data());
        self.base.free_in_buffer = size_t(self.bytes.size());
    }
    // Called when the whole buffer is written.
    static boolean grow(j_compress_ptr info)
    {
        ByteArrayDestination& self = of(info);
        const qsizetype used = self.bytes.size();
        self.bytes.resize(used * 2);
        self.base.next_output_byte = reinterpret_cast<JOCTET*>(self.bytes.data()) + used;
        self.base.free_in_buffer = size_t(self.bytes.size() - used);
        return TRUE;
    }
    static void term(j_compress_ptr info)
    {
        ByteArrayDestination& self = of(info);
        self.bytes.resize(self.bytes.size() - qsizetype(self.base.free_in_buffer));
    }
};

// One encoding: libjpeg's state, the pixels and the growing output.
class Encoding {
public:
    // A decoded photo is RGB32 already: libjpeg then reads its pixels where they are, without a copy.
    explicit Encoding(const QImage& picture)
        : m_pixels(picture.convertToFormat(QImage::Format_RGB32))
    {
        m_info.err = jpeg_std_error(&m_errors.base);
        m_errors.base.error_exit = errorExit;
        jpeg_create_compress(&m_info);
    }
    ~Encoding() { jpeg_destroy_compress(&m_info); }
    Encoding(const Encoding&) = delete;
    Encoding& operator=(const Encoding&) = delete;

    bool start(int quality)
    {
        if (m_pixels.isNull())
            return false;
        if (setjmp(m_errors.jump))
            return false;
        // A photo at quality 80 takes about a byte for every two pixels; most never grow the buffer.
        m_destination.bytes.resize(std::max<qsizetype>(4096, qsizetype(m_pixels.width()) * m_pixels.height() / 2));
        m_destination.base.init_destination = ByteArrayDestination::init;
        m_destination.base.empty_output_buffer = ByteArrayDestination::grow;
        m_destination.base.term_destination = ByteArrayDestination::term;
        m_info.dest = &m_destination.base;
        m_info.client_data = &m_destination;
        m_info.image_width = JDIMENSION(m_pixels.width());
        m_info.image_height = JDIMENSION(m_pixels.height());
        m_info.input_components = 4;
        m_info.in_color_space = kRgb32Space;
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
    QByteArray bytes() const { return m_destination.bytes; }

private:
    QImage m_pixels;
    jpeg_compress_struct m_info{};
    ErrorManager m_errors{};
    ByteArrayDestination m_destination{};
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
        // At least one band per slice, so that every slice moves on however short its time.
        bool ok = true;
        do
            ok = encoding->writeBand();
        while (ok && !encoding->done() && clock.elapsed() < sliceMs);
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
