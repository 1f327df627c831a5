/*
 * Writes the request counts first in a scrape, then each collector's families in the order added.
 */
#include "metrics/Metrics.h"

Metrics::Metrics(std::vector<std::string> routes)
    : m_requests(std::move(routes))
{
}

void Metrics::collect(Collector collector)
{
    const std::lock_guard lock(m_mutex);
    m_collectors.push_back(std::move(collector));
}

std::string Metrics::scrape() const
{
    MetricsText out;
    m_requests.write(out);
    // Held while the collectors run: one that called collect or scrape on this object would
    // deadlock.
    const std::lock_guard lock(m_mutex);
    for (const auto& collector : m_collectors)
        collector(out);
    return out.take();
}
