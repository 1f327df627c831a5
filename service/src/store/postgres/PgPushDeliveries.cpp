// The delivery worker's side of the push outbox: claiming due rows and writing what became of them.
#include "store/postgres/PgStore.h"
#include "store/postgres/PgTransaction.h"

#include <algorithm>

std::vector<PushDelivery> PgStore::claimPushDeliveries(const std::string& platform, std::int64_t now,
                                                       std::int64_t leaseUntil, std::size_t limit)
{
    std::vector<PushDelivery> out;
    auto db = m_pool.acquire();
    if (!db)
        return out;
    // Rows another instance's worker holds are skipped, not waited for: each delivery goes out once,
    // whichever worker takes it. A `sending` row whose lease has run out belongs to a worker that died
    // before it wrote the outcome.
    const auto r = db->query(
        "UPDATE push_outbox o SET state = 'sending', attempts = o.attempts + 1, next_attempt_at = $4 "
        "FROM (SELECT o.id, d.token FROM push_outbox o JOIN device d ON d.id = o.device_id "
        "      WHERE o.state IN ('pending', 'sending') AND o.next_attempt_at <= $1 AND "
        "      CASE WHEN d.push_platform <> '' THEN d.push_platform WHEN d.os = 'iOS' THEN 'ios' ELSE "
        "'android' END "
        "      = $2 ORDER BY o.next_attempt_at, o.id LIMIT $3 FOR UPDATE OF o SKIP LOCKED) due "
        "WHERE o.id = due.id RETURNING o.id, o.device_id, due.token, o.payload, o.attempts",
        PgParams().add(now).add(platform).add(limit).add(leaseUntil));
    for (int i = 0; i < r.rows(); ++i)
        out.push_back({r.integer(i, 0), r.integer(i, 1), r.text(i, 2), platform, r.text(i, 3),
                       static_cast<int>(r.integer(i, 4))});
    std::sort(out.begin(), out.end(),
              [](const PushDelivery& a, const PushDelivery& b) { return a.id < b.id; });
    return out;
}

StoreResult PgStore::finishPushDeliveries(const std::vector<PushDeliveryOutcome>& outcomes, std::int64_t now)
{
    auto db = m_pool.acquire();
    if (!db)
        return StoreResult::Failed;
    PgTransaction tx(*db);
    if (!tx.active())
        return StoreResult::Failed;
    using Kind = PushDeliveryOutcome::Kind;
    for (const auto& o : outcomes) {
        // Only a row still in flight changes: `sent` is written once, whatever else happens to the row.
        bool ok = true;
        switch (o.kind) {
        case Kind::Sent:
            ok = db->query("UPDATE push_outbox SET state = 'sent', sent_at = $2, last_error = '' "
                           "WHERE id = $1 AND state = 'sending'",
                           PgParams().add(o.id).add(now))
                     .ok() &&
                 db->query("UPDATE device_news SET delivered = 1 WHERE (device_id, news_id) = "
                           "(SELECT device_id, news_id FROM push_outbox WHERE id = $1)",
                           PgParams().add(o.id))
                     .ok();
            break;
        case Kind::Retry:
            ok = db->query("UPDATE push_outbox SET state = 'pending', next_attempt_at = $2, last_error = $3 "
                           "WHERE id = $1 AND state = 'sending'",
                           PgParams().add(o.id).add(o.retryAt).add(o.error))
                     .ok();
            break;
        case Kind::Failed:
            ok = db->query("UPDATE push_outbox SET state = 'failed', last_error = $2 WHERE id = $1 AND state "
                           "= 'sending'",
                           PgParams().add(o.id).add(o.error))
                     .ok();
            break;
        case Kind::Unregistered:
            // Its follows, unread news and queued deliveries go with it.
            ok = db->query("DELETE FROM device WHERE id = $1", PgParams().add(o.deviceId)).ok();
            break;
        }
        if (!ok)
            return StoreResult::Failed;
    }
    return tx.commit() ? StoreResult::Ok : StoreResult::Failed;
}

std::optional<Store::PushOutboxCounts> PgStore::pushOutboxCounts()
{
    auto db = m_pool.acquire();
    if (!db)
        return std::nullopt;
    const auto r = db->query("SELECT state, count(*), min(CASE WHEN state = 'pending' THEN created_at END) "
                             "FROM push_outbox GROUP BY state");
    if (!r.ok())
        return std::nullopt;
    PushOutboxCounts counts;
    for (int i = 0; i < r.rows(); ++i)
        counts.add(r.text(i, 0), r.integer(i, 1),
                   r.isNull(i, 2) ? std::nullopt : std::optional<std::int64_t>(r.integer(i, 2)));
    return counts;
}
