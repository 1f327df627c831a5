#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MetricsText;

// Requests by route and status, their latency per route and those in flight. Every thread counts in a
// stripe of its own (relaxed atomics on lines no other worker writes), so counting costs a few adds and
// no lock; a scrape sums the stripes. Routes are the router's fixed paths, one more ("other") for
// targets no route serves: never the target itself, whose values are unbounded and may hold secrets.
class RequestMetrics {
public:
    explicit RequestMetrics(std::vector<std::string> routes);
    ~RequestMetrics();
    RequestMetrics(const RequestMetrics&) = delete;
    RequestMetrics& operator=(const RequestMetrics&) = delete;

    // A request has come whole and is being answered.
    void started();
    // Its reply is made: `route` as Router::routeOf gives it.
    void finished(std::size_t route, int status, std::chrono::microseconds took);
    // A request that was started and will never be finished (its connection was cut).
    void abandoned();
    // A request answered without a handler (refused from its headers, too slow): counted, never in flight.
    void refused(std::size_t route, int status);

    void write(MetricsText& out) const;

    // Upper bounds of the latency buckets, in microseconds.
    static constexpr std::array<std::int64_t, 14> kBuckets = {
        100, 250, 500, 1000, 2500, 5000, 10000, 25000, 50000, 100000, 250000, 500000, 1000000, 5000000};
    // The statuses counted by their code; any other is counted as "other".
    static constexpr std::array<int, 22> kStatuses = {200, 204, 206, 301, 302, 304, 400, 401, 403, 404, 405,
                                                      408, 409, 410, 413, 414, 415, 429, 431, 500, 501, 503};

private:
    struct Stripe;
    Stripe& stripe();
    std::size_t cell(std::size_t route, std::size_t column) const;
    void count(std::size_t route, int status, const std::chrono::microseconds* took);

    std::vector<std::string> m_routes; // the last one is "other"
    std::size_t m_columns;             // per route: statuses, "other", buckets, +Inf, sum
    std::vector<std::unique_ptr<Stripe>> m_stripes;
};
