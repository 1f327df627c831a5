// The store's nearest and search queries in-process on a demo catalogue (100 000 companies, or
// VELMORA_BENCH_COMPANIES; or an existing database named by VELMORA_BENCH_DB, opened as it is), without
// HTTP, to see what the queries themselves cost. VELMORA_BENCH_PAGE_CACHE_KIB sets the page cache,
// VELMORA_BENCH_MMAP_BYTES the memory map.
#include "api/CompanyJson.h"
#include "demo/DemoCatalogue.h"
#include "store/PositionIndex.h"
#include "store/sqlite/SqliteStore.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace {

std::filesystem::path databasePath()
{
    return std::filesystem::temp_directory_path() /
           ("velmora-bench-" + std::to_string(::getpid()) + ".sqlite");
}

SqliteStore& store()
{
    static SqliteStore* instance = [] {
        auto* s = new SqliteStore;
        std::string error;
        if (const char* kib = std::getenv("VELMORA_BENCH_PAGE_CACHE_KIB"))
            s->setPageCacheKiB(std::strtoul(kib, nullptr, 10));
        if (const char* bytes = std::getenv("VELMORA_BENCH_MMAP_BYTES"))
            s->setMemoryMapBytes(std::strtoull(bytes, nullptr, 10));
        if (const char* existing = std::getenv("VELMORA_BENCH_DB")) {
            if (!s->open(existing, error))
                std::abort();
            s->keepRendered(&CompanyJson::render, CompanyJson::kRenderedFormat);
            s->renderAll();
            return s;
        }
        if (!s->open(databasePath().string(), error))
            std::abort();
        const char* count = std::getenv("VELMORA_BENCH_COMPANIES");
        DemoCatalogue demo(count ? std::strtoul(count, nullptr, 10) : 100000);
        const auto users = demo.users();
        s->importCatalogue(demo.categories(), users, [&](CompanyImport& c) { return demo.next(c); }, {});
        s->keepRendered(&CompanyJson::render, CompanyJson::kRenderedFormat);
        s->renderAll();
        return s;
    }();
    return *instance;
}

// The rows as the replies take them, borrowed one at a time.
std::size_t visitNearest(const Box& box)
{
    std::size_t bytes = 0;
    store().visitNearest(box, 0, 25, Store::Rows::Rendered,
                         [&](const CompanyView& c, double) { bytes += c.rendered.size() + c.info.size(); });
    return bytes;
}

void nearest(benchmark::State& state)
{
    const Box box{50.0, 15.0, static_cast<double>(state.range(0))};
    for (auto _ : state)
        benchmark::DoNotOptimize(visitNearest(box));
}
BENCHMARK(nearest)->Arg(10)->Arg(150)->Unit(benchmark::kMicrosecond);

// Where real users stand: anywhere in the country, many of them far from the nearest company.
void nearestAtRandomPositions(benchmark::State& state)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> lat(48.9, 50.9), lon(12.4, 18.6);
    const double square = static_cast<double>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(visitNearest(Box{lat(random), lon(random), square}));
}
BENCHMARK(nearestAtRandomPositions)->Arg(10)->Arg(150)->Unit(benchmark::kMicrosecond);

// The in-memory nearest walk alone, over the demo catalogue's positions, at random positions; with a
// second argument the walk has a filter (one category of twelve).
const PositionIndex& positions()
{
    static const PositionIndex* instance = [] {
        auto* index = new PositionIndex;
        const char* count = std::getenv("VELMORA_BENCH_COMPANIES");
        DemoCatalogue demo(count ? std::strtoul(count, nullptr, 10) : 100000);
        std::int64_t id = 0;
        index->load([&](const auto& take) {
            CompanyImport c;
            while (demo.next(c)) {
                ++id;
                if (c.company.lat && c.company.lon)
                    take(PositionIndex::Entry{id, *c.company.lat, *c.company.lon,
                                              static_cast<std::int32_t>(c.company.categoryId),
                                              c.company.prace});
            }
            return true;
        });
        return index;
    }();
    return *instance;
}

void positionWalk(benchmark::State& state)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> lat(48.9, 50.9), lon(12.4, 18.6);
    const double square = static_cast<double>(state.range(0));
    PositionIndex::Filter filter;
    if (state.range(1))
        filter.categoryId = 3;
    const PositionIndex& index = positions();
    for (auto _ : state)
        benchmark::DoNotOptimize(index.nearest(Box{lat(random), lon(random), square}, 25, filter));
}
BENCHMARK(positionWalk)->Args({10, 0})->Args({150, 0})->Args({150, 1})->Unit(benchmark::kMicrosecond);

void search(benchmark::State& state)
{
    SearchQuery query;
    query.text = "pekarna";
    query.box = {50.0, 15.0, 2000};
    for (auto _ : state)
        benchmark::DoNotOptimize(store().search(query));
}
BENCHMARK(search)->Unit(benchmark::kMicrosecond);

// A one-letter beginning that most companies have, with a rare filter: a walk nearest first.
void oneLetterSearch(benchmark::State& state)
{
    SearchQuery query;
    query.text = "p";
    query.box = {50.0, 15.0, 100};
    query.jobsOnly = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(store().search(query));
}
BENCHMARK(oneLetterSearch)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    store(); // seeded before the clock starts
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(databasePath().string() + suffix, ec);
    return 0;
}
