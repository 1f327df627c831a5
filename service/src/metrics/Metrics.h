#pragma once

#include "metrics/MetricsText.h"
#include "metrics/RequestMetrics.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// What `/metrics` shows: the request counts, which the HTTP sessions keep as they answer, and whatever
// the parts of the service read out at the moment of a scrape (queues, caches, connections), each part
// adding its families through a collector.
class Metrics {
public:
    using Collector = std::function<void(MetricsText&)>;

    explicit Metrics(std::vector<std::string> routes);

    RequestMetrics& requests() { return m_requests; }
    void collect(Collector collector);
    // The whole exposition, as Prometheus scrapes it.
    std::string scrape() const;

private:
    RequestMetrics m_requests;
    mutable std::mutex m_mutex; // scrapes and collectors being added
    std::vector<Collector> m_collectors;
};
