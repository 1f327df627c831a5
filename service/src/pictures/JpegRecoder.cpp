/*
 * Turns uploaded bytes into a newly written JPEG or a refusal with its reason, with the cheap
 * checks first: signature, header, size and colour model, and only then the decoding. An upright
 * YCbCr or grey picture goes from planes to planes; the others go through RGB pixels, where orient
 * turns them if needed. Both ways end in one buffer that TurboJPEG allocates, which is copied into
 * the result and freed.
 */
#include "pictures/JpegRecoder.h"

#include "pictures/ExifOrientation.h"

#include <memory>
#include <turbojpeg.h>
#include <vector>

namespace {

using Handle = std::unique_ptr<void, decltype(&tjDestroy)>;

// The result's JPEG stays empty and its sides 0, so callers have to look at the fault first.
JpegRecoder::Result refuse(JpegRecoder::Fault fault, std::string why)
{
    JpegRecoder::Result r;
    r.fault = fault;
    r.why = std::move(why);
    return r;
}

// Turns RGB pixels as orientation `o` asks, into `out`; the size of the result in `w`, `h`.
void orient(const std::vector<unsigned char>& in, int& w, int& h, int o, std::vector<unsigned char>& out)
{
    // Orientations 5 to 8 exchange the axes, so the result is as wide as the source is high.
    const bool swap = o >= 5;
    const int ow = swap ? h : w, oh = swap ? w : h;
    out.resize(in.size());
    for (int sy = 0; sy < h; ++sy) {
        const unsigned char* row = &in[std::size_t(sy) * w * 3];
        for (int sx = 0; sx < w; ++sx) {
            // Where the source pixel lands in the result. For orientation 6 and a source of 4 x 3,
            // the result is 3 x 4: pixel (0, 0) goes to (2, 0), the top right corner, and (3, 0)
            // to (2, 3), the bottom right one.
            int x = sx, y = sy;
            switch (o) {
            case 2:
                x = w - 1 - sx;
                break;
            case 3:
                x = w - 1 - sx;
                y = h - 1 - sy;
                break;
            case 4:
                y = h - 1 - sy;
                break;
            case 5:
                x = sy;
                y = sx;
                break;
            case 6:
                x = h - 1 - sy;
                y = sx;
                break;
            case 7:
                x = h - 1 - sy;
                y = w - 1 - sx;
                break;
            case 8:
                x = sy;
                y = w - 1 - sx;
                break;
            default:
                break;
            }
            unsigned char* to = &out[(std::size_t(y) * ow + x) * 3];
            to[0] = row[sx * 3];
            to[1] = row[sx * 3 + 1];
            to[2] = row[sx * 3 + 2];
        }
    }
    // Changed only now, because the loops and the cases above work with the source's size.
    w = ow;
    h = oh;
}

} // namespace

JpegRecoder::Result JpegRecoder::recode(std::string_view bytes, const Limits& limits)
{
    // A JPEG starts with the marker FF D8, and the FF after it opens the next marker. The length
    // is tested first, so that short input is not read past its end.
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8 || static_cast<unsigned char>(bytes[2]) != 0xFF)
        return refuse(Fault::NotJpeg, "not a JPEG picture");
    // TurboJPEG reads the header and writes the picture; the decoding itself is JpegDecoder's, bounded.
    Handle decoder(tjInitDecompress(), &tjDestroy);
    Handle encoder(tjInitCompress(), &tjDestroy);
    if (!decoder || !encoder)
        return refuse(Fault::Broken, "cannot read pictures now");
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(decoder.get(), reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<unsigned long>(bytes.size()), &width, &height, &subsampling,
                            &colorspace) != 0)
        return refuse(Fault::NotJpeg, "not a readable JPEG picture");
    // Checked from the header alone, before any pixel memory is taken: a small file may claim a huge size.
    if (width <= 0 || height <= 0 || width > limits.maxSide || height > limits.maxSide ||
        std::int64_t(width) * height > limits.maxPixels)
        return refuse(Fault::TooLarge, "picture larger than " + std::to_string(limits.maxSide) + " x " +
                                           std::to_string(limits.maxSide) + " or " +
                                           std::to_string(limits.maxPixels / 1'000'000) + " megapixels");
    if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK)
        return refuse(Fault::NotJpeg, "CMYK pictures are not taken");
    // Width and height are still those before turning. The side limit is the same for both, so a
    // turn cannot break it.
    const int orientation = ExifOrientation::read(bytes);
    // Left null so that TurboJPEG allocates the buffer; it has to go back through tjFree on every
    // path.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    int failed = 0;
    std::string why;
    // Takes `why` by reference, since the decoder fills it later. Only the text about cost is
    // passed on; the decoder's other messages give way to a general one.
    const auto refused = [&why](JpegDecoder::Fault fault) {
        return fault == JpegDecoder::Fault::TooCostly ? refuse(Fault::TooCostly, why)
                                                      : refuse(Fault::Broken, "damaged JPEG picture");
    };
    // The planes can be handed over only with a subsampling that TurboJPEG lists, and they cannot
    // be turned here. Everything else takes the RGB path.
    const bool planar = colorspace == TJCS_YCbCr || colorspace == TJCS_GRAY;
    if (orientation == 1 && planar && subsampling >= 0 && subsampling < TJ_NUMSAMP) {
        // Upright, as the app sends them: through the planes as decoded, which spares the colour
        // conversion both ways; the subsampling stays as it was.
        JpegDecoder::Planes planes;
        if (const auto fault = JpegDecoder::planes(bytes, limits.work, planes, why);
            fault != JpegDecoder::Fault::None)
            return refused(fault);
        // A grey picture has only the first plane; the other two pointers are null and the encoder
        // does not read them.
        const unsigned char* sources[3] = {planes.data[0].get(), planes.data[1].get(), planes.data[2].get()};
        // Takes the true width and height; the strides account for the padding to whole blocks.
        failed = tjCompressFromYUVPlanes(encoder.get(), sources, width, planes.strides, height, subsampling,
                                         &out, &outSize, limits.quality, TJFLAG_FASTDCT);
    } else {
        std::vector<unsigned char> pixels;
        if (const auto fault = JpegDecoder::rgb(bytes, limits.work, pixels, why);
            fault != JpegDecoder::Fault::None)
            return refused(fault);
        if (orientation != 1) {
            std::vector<unsigned char> turned;
            // Also updates width and height, which the encoder and the result use from here on.
            orient(pixels, width, height, orientation, turned);
            pixels.swap(turned);
        }
        // A grey picture stays grey; colour is kept at 4:2:0, as cameras write it.
        const int keptSubsampling = subsampling == TJSAMP_GRAY ? TJSAMP_GRAY : TJSAMP_420;
        // The pitch of 0 means rows without padding, as both the decoder and orient leave them.
        failed = tjCompress2(encoder.get(), pixels.data(), width, 0, height, TJPF_RGB, &out, &outSize,
                             keptSubsampling, limits.quality, TJFLAG_FASTDCT);
    }
    if (failed) {
        // The buffer may or may not exist after a failure; tjFree accepts null.
        tjFree(out);
        return refuse(Fault::Broken, "cannot write the picture");
    }
    Result result;
    // Copied before the buffer is freed; outSize is the length of the JPEG, not of the buffer.
    result.jpeg.assign(reinterpret_cast<const char*>(out), outSize);
    tjFree(out);
    result.width = width;
    result.height = height;
    return result;
}
