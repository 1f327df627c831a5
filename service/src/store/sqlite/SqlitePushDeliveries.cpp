// The delivery worker's side of the push outbox: claiming due rows and writing what became of them.
#include "store/sqlite/SqliteStore.h"
#include "store/sqlite/Transaction.h"

std::vector<PushDelivery> SqliteStore::claimPushDeliveries(const std::string& platform, std::int64_t now,
                                                           std::int64_t leaseUntil, std::size_t limit)
{
    std::vector<PushDelivery> out;
    auto* d = db();
    if (!d)
        return out;
    Transaction tx(*d);
    if (!tx.active())
        return out;
    // A device registered before it named its platform is sent to by its system's push service. A
    // `sending` row whose lease has run out belongs to a worker that died before it wrote the outcome.
    // No ORDER BY: the index walk already gives each state's rows oldest due first, and sorting every due
    // row to take a batch made a large message cost the square of its size.
    auto due = d->prepare(
        "SELECT o.id, o.device_id, d.token, o.payload, o.attempts FROM push_outbox o "
        "JOIN device d ON d.id = o.device_id "
        "WHERE o.state IN ('pending', 'sending') AND o.next_attempt_at <= ?1 AND "
        "CASE WHEN d.push_platform <> '' THEN d.push_platform WHEN d.os = 'iOS' THEN 'ios' ELSE 'android' END "
        "= ?2 LIMIT ?3");
    due.bind(1, now).bind(2, platform).bind(3, static_cast<std::int64_t>(limit));
    while (due.step())
        out.push_back({due.integer(0), due.integer(1), due.text(2), platform, due.text(3),
                       static_cast<int>(due.integer(4)) + 1});
    if (due.failed())
        return {};
    for (const auto& delivery : out) {
        // Borrowed anew for each row: the connection keeps it prepared, and a borrow starts it clean.
        auto claim = d->prepare("UPDATE push_outbox SET state = 'sending', attempts = attempts + 1, "
                                "next_attempt_at = ?2 WHERE id = ?1");
        if (!claim.bind(1, delivery.id).bind(2, leaseUntil).run())
            return {};
    }
    if (!tx.commit())
        return {};
    return out;
}

StoreResult SqliteStore::finishPushDeliveries(const std::vector<PushDeliveryOutcome>& outcomes, std::int64_t now)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    Transaction tx(*d);
    if (!tx.active())
        return StoreResult::Failed;
    using Kind = PushDeliveryOutcome::Kind;
    for (const auto& o : outcomes) {
        // Only a row still in flight changes: `sent` is written once, whatever else happens to the row.
        bool ok = true;
        switch (o.kind) {
        case Kind::Sent:
            ok = d->prepare("UPDATE push_outbox SET state = 'sent', sent_at = ?2, last_error = '' "
                            "WHERE id = ?1 AND state = 'sending'")
                     .bind(1, o.id)
                     .bind(2, now)
                     .run() &&
                 d->prepare("UPDATE device_news SET delivered = 1 WHERE (device_id, news_id) = "
                            "(SELECT device_id, news_id FROM push_outbox WHERE id = ?1)")
                     .bind(1, o.id)
                     .run();
            break;
        case Kind::Retry:
            ok = d->prepare("UPDATE push_outbox SET state = 'pending', next_attempt_at = ?2, last_error = ?3 "
                            "WHERE id = ?1 AND state = 'sending'")
                     .bind(1, o.id)
                     .bind(2, o.retryAt)
                     .bind(3, o.error)
                     .run();
            break;
        case Kind::Failed:
            ok = d->prepare("UPDATE push_outbox SET state = 'failed', last_error = ?2 "
                            "WHERE id = ?1 AND state = 'sending'")
                     .bind(1, o.id)
                     .bind(2, o.error)
                     .run();
            break;
        case Kind::Unregistered:
            // Its follows, unread news and queued deliveries go with it.
            ok = d->prepare("DELETE FROM device WHERE id = ?1").bind(1, o.deviceId).run();
            break;
        }
        if (!ok)
            return StoreResult::Failed;
    }
    return tx.commit() ? StoreResult::Ok : StoreResult::Failed;
}

std::optional<Store::PushOutboxCounts> SqliteStore::pushOutboxCounts()
{
    auto* d = db();
    if (!d)
        return std::nullopt;
    // The index on (state, next_attempt_at) gives the counts without reading the rows.
    auto rows = d->prepare("SELECT state, count(*), min(CASE WHEN state = 'pending' THEN created_at END) "
                           "FROM push_outbox GROUP BY state");
    PushOutboxCounts counts;
    while (rows.step())
        counts.add(rows.text(0), rows.integer(1),
                   rows.isNull(2) ? std::nullopt : std::optional<std::int64_t>(rows.integer(2)));
    if (rows.failed())
        return std::nullopt;
    return counts;
}
