// Feeding a catalogue reply of 500 companies (parse, records, container, store) side by side with the bare
// QJsonDocument parse of the same bytes: the work between the reply and the list it shows. The store's
// write to a JSON file (with its sync to the device) follows a moment later, after the list is drawn; it is
// timed on its own (WriteCatalogue).

#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "fakes/FakePlatform.h"
#include "platform/JsonFileStoreBackend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int companyCount = 500;

QByteArray catalogueReply()
{
    QJsonArray companies;
    for (int i = 1; i <= companyCount; ++i) {
        companies.append(QJsonObject{
            {"id", QString::number(i)},
            {"ico", QString::number(27000000 + i)},
            {"nazev", QStringLiteral("Kavárna U Zlatého kohouta %1").arg(i)},
            {"kategorie", "Restaurace a kavárny"},
            {"id_kategorie", QString::number(i % 12)},
            {"telefon", "+420 602 123 456"},
            {"email", QStringLiteral("info%1@kohout.cz").arg(i)},
            {"www", "www.kohout.cz"},
            {"nabidkaText", "Polední menu: svíčková na smetaně, knedlík, brusinky. Káva k menu zdarma."},
            {"nabidkaUrl", QStringLiteral("https://img.velmora.app/offer/%1.jpg").arg(i)},
            {"info", "Rodinná kavárna v centru města s vlastní pražírnou a zahrádkou."},
            {"url_img", QStringLiteral("https://img.velmora.app/logo/%1.png").arg(i)},
            {"gps_lat", 50.08 + i * 0.0001},
            {"gps_lon", 14.42 + i * 0.0001},
            {"ulice", "Na Příkopě 12"},
            {"mesto", "Praha"},
            {"psc", "110 00"},
            {"prace", i % 3 == 0 ? "1" : "0"},
            {"stav", "visible"},
            {"distance", QString::number(i * 0.013, 'f', 3)},
            {"premiumEndDate", "2027-03-01 00:00:00"},
            {"offerDate", "2026-06-10 11:30:00"},
            {"hodnoceni", QString::number((i % 11) / 2.0)},
            {"twitter", "@kohout"},
            {"facebook", "https://facebook.com/kohout"},
            {"insta", "kohout.cafe"},
        });
    }
    QJsonArray categories;
    for (int i = 0; i < 12; ++i)
        categories.append(QJsonObject{{"id", i}, {"nazev", QStringLiteral("Kategorie %1").arg(i)}});
    return QJsonDocument(QJsonObject{{"kovalith", companies}, {"kategorie", categories}})
        .toJson(QJsonDocument::Compact);
}

const QByteArray& replyBytes()
{
    static const QByteArray bytes = catalogueReply();
    return bytes;
}

void BareParse(benchmark::State& state)
{
    const QByteArray& bytes = replyBytes();
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The app over the fakes, with its stores in JSON files in a temporary folder, as on the device.
struct AppOnFileStores {
    QTemporaryDir dataDir;
    JsonFileStoreBackend fileStore{dataDir.path()};
    FakePlatform fake;

    AppOnFileStores()
    {
        Platform platform = fake.platform();
        platform.store = &fileStore;
        AppState::install(platform);
    }
};

// The plain catalogue reply as the app takes it, into a store written to a file as on the device.
// `freshContainer`: every company makes a new record; otherwise the held records are updated in place.
void FeedCatalogue(benchmark::State& state, bool freshContainer)
{
    const QByteArray& bytes = replyBytes();
    AppOnFileStores app;
    for (auto _ : state) {
        state.PauseTiming();
        // The write the previous reply left for later.
        app.fake.scheduler.advance(60 * 1000);
        if (freshContainer)
            CompanyDataContainer::defaultInstance().clear();
        AppState::loadJSON();
        state.ResumeTiming();
        app.fake.http.respond(0, bytes);
    }
    if (CompanyDataContainer::defaultInstance().getAll().size() != companyCount)
        state.SkipWithError("the reply was not fed");
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The bare parse and the feed of the same reply within each iteration, after the work the benchmark leaves
// out of the time (the previous reply's write and the store's load), which goes first in turn, so both
// meet the caches and the allocator in the same state whatever else runs on the machine: the ratio in one
// figure, from the sums of the two times. The bare parse in its own tight loop above reuses memory it freed
// a moment before.
void ParseThenFeed(benchmark::State& state, bool freshContainer)
{
    using Clock = std::chrono::steady_clock;
    const QByteArray& bytes = replyBytes();
    AppOnFileStores app;
    Clock::duration parse{}, feed{};
    const auto timeParse = [&] {
        const auto start = Clock::now();
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
        parse += Clock::now() - start;
    };
    const auto timeFeed = [&] {
        const auto start = Clock::now();
        app.fake.http.respond(0, bytes);
        const auto took = Clock::now() - start;
        feed += took;
        return took;
    };
    bool parseFirst = true;
    for (auto _ : state) {
        app.fake.scheduler.advance(60 * 1000);
        if (freshContainer)
            CompanyDataContainer::defaultInstance().clear();
        AppState::loadJSON();
        Clock::duration took{};
        if (parseFirst) {
            timeParse();
            took = timeFeed();
        } else {
            took = timeFeed();
            timeParse();
        }
        parseFirst = !parseFirst;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    if (CompanyDataContainer::defaultInstance().getAll().size() != companyCount)
        state.SkipWithError("the reply was not fed");
    const double iterations = static_cast<double>(state.iterations());
    state.counters["parse_ms"] = std::chrono::duration<double, std::milli>(parse).count() / iterations;
    state.counters["feed_ms"] = std::chrono::duration<double, std::milli>(feed).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(feed) / std::chrono::duration<double>(parse);
}

// The write that follows a reply: the stored catalogue to its JSON file, synced to the device.
void WriteCatalogue(benchmark::State& state)
{
    AppOnFileStores app;
    for (auto _ : state) {
        state.PauseTiming();
        AppState::loadJSON();
        app.fake.http.respond(0, replyBytes());
        state.ResumeTiming();
        app.fake.scheduler.advance(60 * 1000);
    }
    state.SetBytesProcessed(state.iterations() * replyBytes().size());
}

} // namespace

BENCHMARK(BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FeedCatalogue, reload, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FeedCatalogue, fresh, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ParseThenFeed, reload, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ParseThenFeed, fresh, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WriteCatalogue)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
