// The words of the search index in memory at the size of a real country's catalogue, which the demo
// catalogue's few thousand words do not reach: VELMORA_BENCH_WORDS (500 000) words made of Czech-like
// syllables, folded, 3 to 14 letters. What they take (the counter `bytes`) and what a mistyped word's
// lookup costs within one edit and within two, a beginning's completions included.
#include "store/SearchVocabulary.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <random>

namespace {

constexpr const char* kSyllables[] = {"pe", "ka", "ar", "na", "ko", "st", "vi", "ce", "ni", "ra", "zl",
                                      "at", "ho", "mo", "tr", "ed", "ou", "sk", "ch", "le", "ov", "ik",
                                      "ba", "du", "ry", "zn", "ma", "po", "lu", "je", "ve", "ti"};

std::vector<std::string>& words()
{
    static std::vector<std::string> all = [] {
        const char* count = std::getenv("VELMORA_BENCH_WORDS");
        const std::size_t n = count ? std::strtoul(count, nullptr, 10) : 500000;
        std::mt19937 random(20270104);
        std::vector<std::string> out;
        out.reserve(n);
        while (out.size() < n) {
            std::string w;
            const auto syllables = 2 + random() % 6;
            for (std::size_t i = 0; i < syllables; ++i)
                w += kSyllables[random() % std::size(kSyllables)];
            if (random() % 3 == 0)
                w.pop_back();
            out.push_back(std::move(w));
        }
        return out;
    }();
    return all;
}

SearchVocabulary& vocabulary()
{
    static SearchVocabulary* instance = [] {
        auto* v = new SearchVocabulary;
        v->replace(words());
        return v;
    }();
    return *instance;
}

// Words of the vocabulary of at least `letters` letters, each with one letter dropped.
std::vector<std::string> mistyped(std::size_t letters)
{
    std::vector<std::string> out;
    std::mt19937 random(7);
    for (const auto& w : words()) {
        if (w.size() < letters)
            continue;
        std::string typo = w;
        typo.erase(random() % typo.size(), 1);
        out.push_back(std::move(typo));
        if (out.size() == 4096)
            break;
    }
    return out;
}

void lookups(benchmark::State& state, std::size_t letters, bool prefix)
{
    const auto typed = mistyped(letters);
    auto& v = vocabulary();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& w = typed[i++ % typed.size()];
        benchmark::DoNotOptimize(v.near(w, prefix, SearchVocabulary::reachFor(w.size()), 8));
    }
    state.counters["words"] = static_cast<double>(v.size());
    state.counters["bytes"] = static_cast<double>(v.bytes());
}

void withinOneEdit(benchmark::State& state)
{
    lookups(state, 5, false);
}
void withinTwoEdits(benchmark::State& state)
{
    lookups(state, 9, false);
}
void beginningWithinTwoEdits(benchmark::State& state)
{
    lookups(state, 9, true);
}

void completions(benchmark::State& state)
{
    const auto typed = mistyped(5);
    auto& v = vocabulary();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& w = typed[i++ % typed.size()];
        benchmark::DoNotOptimize(v.completions(w.substr(0, 4), 8));
    }
}

BENCHMARK(withinOneEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(withinTwoEdits)->Unit(benchmark::kMicrosecond);
BENCHMARK(beginningWithinTwoEdits)->Unit(benchmark::kMicrosecond);
BENCHMARK(completions)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
