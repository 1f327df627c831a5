/*
 * Decodes a JPEG held in memory with libjpeg, into the stored component planes or into RGB rows.
 * Both entry points take the same path: a Session on the stack, then reading the header, starting
 * and reading the rows, each as a step given to Session::run. The callbacks find their Session
 * through client_data, leave a message and a fault in it and jump back into run, which then
 * returns false. Output buffers are allocated between the steps, where no jump can pass over them.
 */
#include "pictures/JpegDecoder.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <ctime>
// jpeglib.h expects size_t and FILE declared before it.
#include <jpeglib.h>

namespace {

using Fault = JpegDecoder::Fault;

// Time spent waiting for a processor is not counted against the picture.
std::int64_t threadCpuNanos()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// One decode's libjpeg state, and where an error, a warning or a spent bound returns to. libjpeg is C:
// it leaves through longjmp, so the steps it runs (`run`) create no C++ objects of their own.
struct Session {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    int maxScans = 0;
    // A point on this thread's own CPU clock, so a Session has to be used on the thread that made
    // it.
    std::int64_t cpuDeadline = 0;
    unsigned calls = 0;
    Fault fault = Fault::None;
    char message[JMSG_LENGTH_MAX]{};

    Session(std::string_view jpeg, const JpegDecoder::Bounds& bounds)
        : maxScans(bounds.maxScans)
        , cpuDeadline(threadCpuNanos() + std::int64_t(bounds.cpuBudget.count()) * 1'000'000)
    {
        cinfo.err = jpeg_std_error(&errors);
        errors.error_exit = &Session::onError;
        errors.emit_message = &Session::onMessage;
        jpeg_create_decompress(&cinfo);
        cinfo.client_data = this;
        progress.progress_monitor = &Session::onProgress;
        // Attached after jpeg_create_decompress, which clears the struct except for err and
        // client_data.
        cinfo.progress = &progress;
        // libjpeg keeps the pointer and copies nothing: the JPEG bytes have to outlive the
        // Session.
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.data()),
                     static_cast<unsigned long>(jpeg.size()));
    }
    ~Session() { jpeg_destroy_decompress(&cinfo); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // False when the step was left through a jump. The jump target is valid only while this call
    // is on the stack, so a new libjpeg call that can fail belongs inside a step too.
    template <typename Step> bool run(Step step)
    {
        if (setjmp(jump))
            return false;
        step();
        return true;
    }
    Fault failed(std::string& why) const
    {
        why = message;
        return fault;
    }

    [[noreturn]] void stop(Fault f)
    {
        fault = f;
        std::longjmp(jump, 1);
    }
    static Session& of(j_common_ptr c) { return *static_cast<Session*>(c->client_data); }
    static void onError(j_common_ptr c)
    {
        Session& s = of(c);
        (*c->err->format_message)(c, s.message);
        // libjpeg does not expect error_exit to return, so this has to leave by the jump.
        s.stop(Fault::Broken);
    }
    static void onMessage(j_common_ptr c, int level)
    {
        // Levels from zero up are trace messages and are dropped.
        if (level < 0) // a warning: the data is damaged
            onError(c);
    }
    // Called for every row of every scan as the data is read, and of the output.
    static void onProgress(j_common_ptr c)
    {
        Session& s = of(c);
        // With a limit of 100, the start of scan 101 ends the decoding.
        if (s.cinfo.input_scan_number > s.maxScans) {
            std::snprintf(s.message, sizeof s.message, "picture of more than %d scans", s.maxScans);
            s.stop(Fault::TooCostly);
        }
        // The CPU clock is a system call: looked at every few rows, a few percent of a row's work.
        if (++s.calls % 8 == 0 && threadCpuNanos() > s.cpuDeadline) {
            std::snprintf(s.message, sizeof s.message, "picture takes too long to read");
            s.stop(Fault::TooCostly);
        }
    }
};

} // namespace

JpegDecoder::Fault JpegDecoder::planes(std::string_view jpeg, const Bounds& bounds, Planes& out,
                                       std::string& why)
{
    Session s(jpeg, bounds);
    jpeg_decompress_struct& c = s.cinfo;
    if (!s.run([&] { jpeg_read_header(&c, TRUE); }))
        return s.failed(why);
    const bool planar = (c.num_components == 3 && c.jpeg_color_space == JCS_YCbCr) ||
                        (c.num_components == 1 && c.jpeg_color_space == JCS_GRAYSCALE);
    if (!planar) {
        why = "not a YCbCr or grey picture";
        return Fault::Broken;
    }
    // Set between the two steps: reading the header resets these parameters to their defaults, and
    // starting fixes them.
    c.raw_data_out = TRUE;
    c.dct_method = JDCT_IFAST;
    if (!s.run([&] { jpeg_start_decompress(&c); }))
        return s.failed(why);

    // Whole rows of blocks per component, as the decoder writes them; the encoder reads what it needs.
    std::vector<JSAMPROW> rows[3];
    out.components = c.num_components;
    for (int i = 0; i < c.num_components; ++i) {
        const jpeg_component_info& component = c.comp_info[i];
        // Sizes are rounded up to whole blocks. At 4:2:0 a picture of 100 x 60 gets a first plane
        // of 104 x 64 (13 blocks wide, 4 iMCU rows of 16 lines) and two of 56 x 32.
        const std::size_t stride = std::size_t(component.width_in_blocks) * DCTSIZE;
        const std::size_t height = std::size_t(c.total_iMCU_rows) * component.v_samp_factor * DCTSIZE;
        out.data[i].reset(new unsigned char[stride * height]);
        out.strides[i] = static_cast<int>(stride);
        rows[i].resize(height);
        for (std::size_t y = 0; y < height; ++y)
            rows[i][y] = out.data[i].get() + y * stride;
    }
    const bool read = s.run([&] {
        // Each call delivers one iMCU row and moves output_scanline on by its height: for 60 lines
        // at 4:2:0 it goes 0, 16, 32, 48, 64, which makes four rounds.
        for (JDIMENSION row = 0; c.output_scanline < c.output_height; ++row) {
            JSAMPARRAY parts[3]{};
            for (int i = 0; i < c.num_components; ++i)
                parts[i] = rows[i].data() + std::size_t(row) * c.comp_info[i].v_samp_factor * DCTSIZE;
            jpeg_read_raw_data(&c, parts, c.max_v_samp_factor * DCTSIZE);
        }
        // Reads on to the end marker, so damage behind the last row still refuses the picture.
        jpeg_finish_decompress(&c);
    });
    // After a fault the planes may be only partly written, and the caller must not use them.
    return read ? Fault::None : s.failed(why);
}

JpegDecoder::Fault JpegDecoder::rgb(std::string_view jpeg, const Bounds& bounds,
                                    std::vector<unsigned char>& out, std::string& why)
{
    Session s(jpeg, bounds);
    jpeg_decompress_struct& c = s.cinfo;
    if (!s.run([&] { jpeg_read_header(&c, TRUE); }))
        return s.failed(why);
    // Grey is widened to three equal bytes, so the row size below holds for it too.
    c.out_color_space = JCS_RGB;
    c.dct_method = JDCT_IFAST;
    if (!s.run([&] { jpeg_start_decompress(&c); }))
        return s.failed(why);
    // The output size is known only once decompression has started.
    const std::size_t stride = std::size_t(c.output_width) * 3;
    out.resize(stride * c.output_height);
    std::vector<JSAMPROW> rows(c.output_height);
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = out.data() + y * stride;
    // libjpeg may return fewer rows than asked for, so each call goes on from output_scanline.
    const bool read = s.run([&] {
        while (c.output_scanline < c.output_height)
            jpeg_read_scanlines(&c, rows.data() + c.output_scanline, c.output_height - c.output_scanline);
        jpeg_finish_decompress(&c);
    });
    return read ? Fault::None : s.failed(why);
}
