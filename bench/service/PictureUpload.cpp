// An uploaded 4000 x 3000 photo checked and re-encoded, from the Base64 text of the form to the bytes the
// service keeps, beside the bare decode and the bare encode of the same picture, so the cost of the checks
// and of the orientation shows as a ratio.
#include "encoding/Base64.h"
#include "pictures/UploadedPicture.h"

#include <benchmark/benchmark.h>
#include <random>
#include <turbojpeg.h>
#include <vector>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Smooth shading with fine noise, so the JPEG is as large as a phone photo (a few MB), not a flat one.
const std::vector<unsigned char>& photoPixels()
{
    static const std::vector<unsigned char> pixels = [] {
        std::vector<unsigned char> rgb(std::size_t(kWidth) * kHeight * 3);
        std::mt19937 random(1);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                unsigned char* p = &rgb[(std::size_t(y) * kWidth + x) * 3];
                const int noise = static_cast<int>(random() % 48);
                p[0] = static_cast<unsigned char>((x * 200 / kWidth + noise) & 255);
                p[1] = static_cast<unsigned char>((y * 200 / kHeight + noise) & 255);
                p[2] = static_cast<unsigned char>(((x + y) * 100 / kWidth + noise) & 255);
            }
        return rgb;
    }();
    return pixels;
}

const std::string& photoJpeg()
{
    static const std::string jpeg = [] {
        tjhandle h = tjInitCompress();
        unsigned char* out = nullptr;
        unsigned long size = 0;
        tjCompress2(h, photoPixels().data(), kWidth, 0, kHeight, TJPF_RGB, &out, &size, TJSAMP_420, 92, 0);
        std::string bytes(reinterpret_cast<char*>(out), size);
        tjFree(out);
        tjDestroy(h);
        return bytes;
    }();
    return jpeg;
}

void uploadCheckedAndReencoded(benchmark::State& state)
{
    const std::string text = Base64::encode(photoJpeg());
    for (auto _ : state) {
        auto result = UploadedPicture::read(text);
        if (!result.picture)
            state.SkipWithError(result.why.c_str());
        benchmark::DoNotOptimize(result);
    }
    state.counters["jpeg_MB"] = double(photoJpeg().size()) / 1e6;
}
BENCHMARK(uploadCheckedAndReencoded)->Unit(benchmark::kMillisecond)->UseRealTime();

void base64Only(benchmark::State& state)
{
    const std::string text = Base64::encode(photoJpeg());
    for (auto _ : state)
        benchmark::DoNotOptimize(Base64::decode(text, UploadedPicture::kMaxBytes));
}
BENCHMARK(base64Only)->Unit(benchmark::kMillisecond)->UseRealTime();

void bareDecode(benchmark::State& state)
{
    tjhandle h = tjInitDecompress();
    std::vector<unsigned char> rgb(std::size_t(kWidth) * kHeight * 3);
    const auto& jpeg = photoJpeg();
    for (auto _ : state)
        benchmark::DoNotOptimize(tjDecompress2(h, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(),
                                               rgb.data(), kWidth, 0, kHeight, TJPF_RGB, 0));
    tjDestroy(h);
}
BENCHMARK(bareDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void bareEncode(benchmark::State& state)
{
    tjhandle h = tjInitCompress();
    for (auto _ : state) {
        unsigned char* out = nullptr;
        unsigned long size = 0;
        tjCompress2(h, photoPixels().data(), kWidth, 0, kHeight, TJPF_RGB, &out, &size, TJSAMP_420, 85, 0);
        tjFree(out);
    }
    tjDestroy(h);
}
BENCHMARK(bareEncode)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
