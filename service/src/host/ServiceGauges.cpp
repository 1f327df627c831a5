/*
 * Turns the counters and states of the running service into metrics text, read afresh at a scrape.
 * Installing registers one callback, which asks the parts in turn and writes a family's header
 * before its samples. Where a part answers with an optional, an empty one leaves the family out,
 * so a missing series is not a zero. The callback holds references, so the parts must outlive the
 * last scrape.
 */
#include "host/ServiceGauges.h"

#include "api/ServiceRoutes.h"
#include "auth/LoginLimiter.h"
#include "http/Server.h"
#include "mail/Outbox.h"
#include "metrics/Metrics.h"
#include "push/DeliveryWorker.h"
#include "store/Store.h"

#include <ctime>

namespace {

// The name becomes part of the metric names: "reply" gives velmora_reply_cache_hits_total,
// velmora_reply_cache_misses_total and velmora_reply_cache_bytes.
void cache(MetricsText& out, const std::string& name, const std::string& what, const CacheStats& stats)
{
    const std::string prefix = "velmora_" + name + "_cache_";
    out.family(prefix + "hits_total", "counter", what + " looked up and found.");
    out.sample(prefix + "hits_total", static_cast<double>(stats.hits));
    out.family(prefix + "misses_total", "counter", what + " looked up and not found (or out of date).");
    out.sample(prefix + "misses_total", static_cast<double>(stats.misses));
    out.family(prefix + "bytes", "gauge", "Bytes the cache of " + what + " holds, within its limit.");
    out.sample(prefix + "bytes", static_cast<double>(stats.bytes));
}

// For a family with a single sample and no labels; families with labels write their header once
// and then loop over the samples themselves.
void one(MetricsText& out, std::string_view name, std::string_view type, std::string_view help, double value)
{
    out.family(name, type, help);
    out.sample(name, value);
}

} // namespace

void ServiceGauges::install(Metrics& metrics, Parts p)
{
    // Copying p copies references, not the parts, and the copy outlives this call; capturing p by
    // reference would dangle as soon as install returns.
    metrics.collect([p](MetricsText& out) {
        one(out, "velmora_http_connections", "gauge", "Open client connections.",
            static_cast<double>(p.server.connections()));
        one(out, "velmora_http_body_budget_bytes", "gauge",
            "Bytes of request bodies being read, held in the body budget.",
            static_cast<double>(p.server.bodyInUse()));
        one(out, "velmora_http_body_budget_limit_bytes", "gauge", "The body budget (--body-budget-mib).",
            static_cast<double>(p.server.options().bodyBudget));
        cache(out, "reply", "Catalogue replies", p.routes.replyCacheStats());
        cache(out, "search", "Search words' matches", p.store.searchCacheStats());
        if (const auto rows = p.store.rowCacheStats())
            cache(out, "row", "Listed companies' reply values", *rows);
        one(out, "velmora_store_errors_total", "counter",
            "Requests answered 503 because the store failed or could not be reached.",
            static_cast<double>(p.routes.storeErrors()));
        one(out, "velmora_login_refusals_total", "counter",
            "Attempts the rate limits refused: logins, reset links, registrations.",
            static_cast<double>(p.limiter.refusals()));
        if (const auto pool = p.store.poolUse()) {
            one(out, "velmora_db_pool_connections_in_use", "gauge",
                "PostgreSQL connections of the pool lent out now.", static_cast<double>(pool->inUse));
            one(out, "velmora_db_pool_connections_max", "gauge",
                "PostgreSQL connections the pool may open (--db-connections).",
                static_cast<double>(pool->size));
        }

        // A store that cannot be read leaves the outbox's families out: no number stands for a failure.
        if (const auto outbox = p.store.pushOutboxCounts()) {
            out.family("velmora_push_outbox_rows", "gauge", "Push deliveries in the outbox, by state.");
            for (const auto& [state, rows] : outbox->rowsByState)
                out.sample("velmora_push_outbox_rows", {{"state", state}}, static_cast<double>(rows));
            // A negative age is cut to 0, as when the row's stamp lies ahead of this clock:
            // created at 1000 and read at 998 gives 0, not -2.
            const std::int64_t now = std::time(nullptr);
            one(out, "velmora_push_outbox_oldest_pending_seconds", "gauge",
                "Age of the oldest pending delivery (0: none pending).",
                outbox->oldestPendingCreatedAt
                    ? static_cast<double>(std::max<std::int64_t>(0, now - *outbox->oldestPendingCreatedAt))
                    : 0.0);
        }
        // The header stands before both loops, since a family is declared once however many
        // transports there are. Each transport then gives four samples, zeros included.
        out.family("velmora_push_deliveries_total", "counter",
                   "Deliveries handed to a transport since the start, by what became of them.");
        for (const auto& o : p.push.outcomes())
            for (const auto& [outcome, n] :
                 {std::pair{"sent", o.sent}, std::pair{"retry", o.retry}, std::pair{"failed", o.failed},
                  std::pair{"unregistered", o.unregistered}})
                out.sample("velmora_push_deliveries_total",
                           {{"transport", o.transport}, {"outcome", outcome}}, static_cast<double>(n));
        // Two layers: an empty optional means no broker state to show, while the bool inside says
        // whether it is connected. Testing broker without the star would report 1 for a lost
        // connection.
        if (const auto broker = p.push.available("desktop"))
            one(out, "velmora_push_broker_connected", "gauge", "1 while the MQTT broker is connected.",
                *broker ? 1.0 : 0.0);

        // Asked once, so the count and the age come from the same reading.
        const auto mail = p.outbox.held();
        one(out, "velmora_mail_outbox_mails", "gauge",
            "Mails in the outbox, not yet handed to the mail server.", static_cast<double>(mail.mails));
        one(out, "velmora_mail_outbox_oldest_seconds", "gauge",
            "Age of the oldest mail in the outbox (0: none).", static_cast<double>(mail.oldestAge.count()));
    });
}
