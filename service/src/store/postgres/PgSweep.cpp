// Housekeeping: what has been of no use for the retention time goes, a batch per statement, so no lock
// is held long by it.
#include "store/postgres/PgStore.h"

namespace {

constexpr int kBatch = 500;

// Runs the batch delete until it finds no more; the rows removed, or nothing when a batch failed.
std::optional<std::size_t> deleteInBatches(PgConnection& db, const char* sql, const PgParams& params)
{
    std::size_t removed = 0;
    for (;;) {
        const auto r = db.query(sql, params);
        if (!r.ok())
            return std::nullopt;
        removed += std::size_t(r.affected());
        if (r.affected() < kBatch)
            return removed;
    }
}

} // namespace

std::optional<Store::Swept> PgStore::sweepExpired(const SweepRules& rules)
{
    auto db = m_pool.acquire();
    if (!db)
        return std::nullopt;
    const std::int64_t before = rules.now - rules.retentionSeconds;
    Swept swept;
    const auto tokens =
        deleteInBatches(*db,
                        "DELETE FROM login_token WHERE token_hash IN (SELECT token_hash FROM login_token "
                        "WHERE created_at < $1 OR last_used_at < $2 LIMIT $3)",
                        PgParams()
                            .add(before - m_tokenLimits.lifetimeSeconds)
                            .add(before - m_tokenLimits.idleSeconds)
                            .add(kBatch));
    const auto resets = deleteInBatches(*db,
                                        "DELETE FROM password_reset WHERE token_hash IN (SELECT token_hash "
                                        "FROM password_reset WHERE expires_at < $1 LIMIT $2)",
                                        PgParams().add(before).add(kBatch));
    const auto deliveries = deleteInBatches(*db,
                                            "DELETE FROM push_outbox WHERE id IN (SELECT id FROM push_outbox "
                                            "WHERE state = 'sent' AND sent_at < $1 LIMIT $2)",
                                            PgParams().add(before).add(kBatch));
    // A picture goes only while it is still as old: a save that names it again makes it fresh under a
    // lock of its row, which this delete waits for and then reads anew.
    const auto pictures = deleteInBatches(
        *db,
        "DELETE FROM picture WHERE hash IN (SELECT p.hash FROM picture p WHERE p.stored_at < $1 "
        "AND NOT EXISTS (SELECT 1 FROM company c WHERE c.url_img = $2 || p.hash || $3) "
        "AND NOT EXISTS (SELECT 1 FROM company c WHERE c.nabidka_url = $2 || p.hash || $3) LIMIT $4) "
        "AND stored_at < $1",
        PgParams().add(before).add(rules.picturePrefix).add(rules.pictureSuffix).add(kBatch));
    if (!tokens || !resets || !deliveries || !pictures)
        return std::nullopt;
    swept.tokens = *tokens;
    swept.resetLinks = *resets;
    swept.deliveries = *deliveries;
    swept.pictures = *pictures;
    return swept;
}
