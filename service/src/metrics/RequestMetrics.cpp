/*
 * Counts requests in flat tables, one per stripe, with a row for each route and columns for
 * statuses, latency buckets and total time. Counting picks the thread's stripe and adds to the
 * cells that cell() finds; write sums the stripes cell by cell and prints the sums as Prometheus
 * families. The relaxed atomics lose no count but give no common moment, so a scrape under load
 * may see a request partly counted.
 */
#include "metrics/RequestMetrics.h"

#include "metrics/MetricsText.h"

#include <algorithm>

namespace {

constexpr std::size_t kStripes = 64; // a power of two, above the worker threads of most hosts
// One column more than the listed statuses, 23 in all, the last for any other status.
constexpr std::size_t kStatusColumns = RequestMetrics::kStatuses.size() + 1;
// Likewise 15: the 14 bounds and one column for what lies above the last.
constexpr std::size_t kBucketColumns = RequestMetrics::kBuckets.size() + 1;

// Each thread keeps the stripe it was given first, in every RequestMetrics.
std::size_t threadStripe()
{
    static std::atomic<std::size_t> next{0};
    // Given out in turn: the 65th thread gets stripe 0 again. Sharing a stripe costs speed but no
    // counts, as the cells are atomic.
    thread_local const std::size_t index = next.fetch_add(1, std::memory_order_relaxed) % kStripes;
    return index;
}

std::size_t statusColumn(int status)
{
    // An unlisted status gives the end position, which is the "other" column: 404 gives 9, 418
    // gives 22.
    const auto it = std::find(RequestMetrics::kStatuses.begin(), RequestMetrics::kStatuses.end(), status);
    return static_cast<std::size_t>(it - RequestMetrics::kStatuses.begin());
}

} // namespace

// The alignment gives each stripe cache lines of its own, so threads on different stripes do not
// slow each other down.
struct alignas(64) RequestMetrics::Stripe {
    explicit Stripe(std::size_t cells)
        : counts(new std::atomic<std::uint64_t>[cells])
    {
        for (std::size_t i = 0; i < cells; ++i)
            counts[i].store(0, std::memory_order_relaxed);
    }
    // Signed because a request may start on one thread and end on another: one stripe then holds 1
    // and the other -1, and only the sum has a meaning.
    std::atomic<std::int64_t> inFlight{0};
    std::unique_ptr<std::atomic<std::uint64_t>[]> counts;
};

RequestMetrics::RequestMetrics(std::vector<std::string> routes)
    : m_routes(std::move(routes))
    , m_columns(kStatusColumns + kBucketColumns + 1)
{
    // Added before the stripes are sized, so that it has a row too. With 10 fixed routes a stripe
    // has 11 rows of 39 columns, 429 cells.
    m_routes.emplace_back("other");
    for (std::size_t i = 0; i < kStripes; ++i)
        m_stripes.push_back(std::make_unique<Stripe>(m_routes.size() * m_columns));
}

// Defined here because destroying the stripes needs their full type, which the header only
// declares.
RequestMetrics::~RequestMetrics() = default;

RequestMetrics::Stripe& RequestMetrics::stripe()
{
    return *m_stripes[threadStripe()];
}

std::size_t RequestMetrics::cell(std::size_t route, std::size_t column) const
{
    // A route past the end falls into the last row, "other". With 39 columns, route 2 and column 9
    // give cell 87.
    return std::min(route, m_routes.size() - 1) * m_columns + column;
}

void RequestMetrics::started()
{
    stripe().inFlight.fetch_add(1, std::memory_order_relaxed);
}

// Each started needs exactly one finished or abandoned, or the in-flight gauge drifts for good.
void RequestMetrics::finished(std::size_t route, int status, std::chrono::microseconds took)
{
    count(route, status, &took);
    stripe().inFlight.fetch_sub(1, std::memory_order_relaxed);
}

void RequestMetrics::abandoned()
{
    stripe().inFlight.fetch_sub(1, std::memory_order_relaxed);
}

void RequestMetrics::refused(std::size_t route, int status)
{
    // Null in place of a duration: the status is counted, the histogram is left alone.
    count(route, status, nullptr);
}

void RequestMetrics::count(std::size_t route, int status, const std::chrono::microseconds* took)
{
    Stripe& s = stripe();
    s.counts[cell(route, statusColumn(status))].fetch_add(1, std::memory_order_relaxed);
    if (!took)
        return;
    const std::int64_t micros = took->count();
    // Finds the first bound not below the time, so bounds are inclusive: 100 goes to bucket 0, 101
    // to bucket 1, and 6000000 past the last bound to +Inf.
    const auto bucket = std::lower_bound(kBuckets.begin(), kBuckets.end(), micros) - kBuckets.begin();
    s.counts[cell(route, kStatusColumns + static_cast<std::size_t>(bucket))].fetch_add(
        1, std::memory_order_relaxed);
    s.counts[cell(route, kStatusColumns + kBucketColumns)].fetch_add(static_cast<std::uint64_t>(micros),
                                                                     std::memory_order_relaxed);
}

void RequestMetrics::write(MetricsText& out) const
{
    std::vector<std::uint64_t> totals(m_routes.size() * m_columns, 0);
    std::int64_t inFlight = 0;
    for (const auto& s : m_stripes) {
        inFlight += s->inFlight.load(std::memory_order_relaxed);
        for (std::size_t i = 0; i < totals.size(); ++i)
            totals[i] += s->counts[i].load(std::memory_order_relaxed);
    }
    out.family("velmora_http_requests_in_flight", "gauge", "Requests come whole and not yet answered.");
    // The stripes are read one after another, so a request's end may be seen without its start;
    // the sum can dip below zero for a moment and is shown as 0.
    out.sample("velmora_http_requests_in_flight", static_cast<double>(std::max<std::int64_t>(inFlight, 0)));

    out.family("velmora_http_requests_total", "counter",
               "Requests answered, by the route that served them and the reply's status.");
    for (std::size_t r = 0; r < m_routes.size(); ++r)
        for (std::size_t c = 0; c < kStatusColumns; ++c)
            if (const std::uint64_t n = totals[cell(r, c)]) {
                const std::string status = c < kStatuses.size() ? std::to_string(kStatuses[c]) : "other";
                out.sample("velmora_http_requests_total", {{"route", m_routes[r]}, {"status", status}},
                           static_cast<double>(n));
            }

    out.family("velmora_http_request_duration_seconds", "histogram",
               "From a request's arrival to its reply being made, by route (requests refused from "
               "their headers are not in it).");
    for (std::size_t r = 0; r < m_routes.size(); ++r) {
        std::uint64_t cumulative = 0;
        for (std::size_t b = 0; b < kBucketColumns; ++b)
            cumulative += totals[cell(r, kStatusColumns + b)];
        // A route without timed requests gets no histogram, even if refused ones were counted for
        // it.
        if (cumulative == 0)
            continue;
        // Starts again for the output, where each bucket includes those below it: cells of 3, 2
        // and 0 are written as 3, 5 and 5.
        cumulative = 0;
        for (std::size_t b = 0; b < kBucketColumns; ++b) {
            cumulative += totals[cell(r, kStatusColumns + b)];
            const std::string le = b < kBuckets.size() ? MetricsText::seconds(kBuckets[b]) : "+Inf";
            out.sample("velmora_http_request_duration_seconds_bucket", {{"route", m_routes[r]}, {"le", le}},
                       static_cast<double>(cumulative));
        }
        out.sample("velmora_http_request_duration_seconds_sum", {{"route", m_routes[r]}},
                   static_cast<double>(totals[cell(r, kStatusColumns + kBucketColumns)]) / 1e6);
        // After the loop this equals the +Inf bucket, as the format requires.
        out.sample("velmora_http_request_duration_seconds_count", {{"route", m_routes[r]}},
                   static_cast<double>(cumulative));
    }
}
