// Housekeeping: what has been of no use for the retention time goes, a batch per transaction, so the
// writers of the requests wait for one batch at most.
#include "store/sqlite/SqliteStore.h"
#include "store/sqlite/Transaction.h"

namespace {

constexpr int kBatch = 500;

// Runs the batch delete until it finds no more; the rows removed, or nothing when a batch failed.
template <typename Bind>
std::optional<std::size_t> deleteInBatches(SqliteConnection& db, std::string_view sql, Bind bind)
{
    std::size_t removed = 0;
    for (;;) {
        Transaction tx(db);
        auto s = db.prepare(sql);
        if (!tx.active() || !bind(s).bind(9, kBatch).run())
            return std::nullopt;
        const int changed = db.changes();
        if (!tx.commit())
            return std::nullopt;
        removed += std::size_t(changed);
        if (changed < kBatch)
            return removed;
    }
}

} // namespace

std::optional<Store::Swept> SqliteStore::sweepExpired(const SweepRules& rules)
{
    SqliteConnection* d = db();
    if (!d)
        return std::nullopt;
    const std::int64_t before = rules.now - rules.retentionSeconds;
    Swept swept;
    const auto tokens =
        deleteInBatches(*d,
                        "DELETE FROM login_token WHERE token_hash IN (SELECT token_hash FROM login_token "
                        "WHERE created_at < ?1 OR last_used_at < ?2 LIMIT ?9)",
                        [&](Statement& s) -> Statement& {
                            return s.bind(1, before - m_tokenLimits.lifetimeSeconds)
                                .bind(2, before - m_tokenLimits.idleSeconds);
                        });
    const auto resets = deleteInBatches(
        *d,
        "DELETE FROM password_reset WHERE token_hash IN (SELECT token_hash FROM password_reset "
        "WHERE expires_at < ?1 LIMIT ?9)",
        [&](Statement& s) -> Statement& { return s.bind(1, before); });
    const auto deliveries = deleteInBatches(*d,
                                            "DELETE FROM push_outbox WHERE id IN (SELECT id FROM push_outbox "
                                            "WHERE state = 'sent' AND sent_at < ?1 "
                                            "LIMIT ?9)",
                                            [&](Statement& s) -> Statement& { return s.bind(1, before); });
    if (!tokens || !resets || !deliveries)
        return std::nullopt;
    swept.tokens = *tokens;
    swept.resetLinks = *resets;
    swept.deliveries = *deliveries;

    // The pictures nobody names are found outside any write (one pass over the companies); each goes
    // only if it is still as old, so one a save has named since, and made fresh, stays.
    std::vector<std::string> unnamed;
    // Only uploaded pictures' addresses are kept aside, not every company's.
    auto s = d->prepare("SELECT hash FROM picture WHERE stored_at < ?1 AND ?2 || hash || ?3 NOT IN "
                        "(SELECT url_img FROM company WHERE substr(url_img, 1, length(?2)) = ?2 UNION "
                        "SELECT nabidka_url FROM company WHERE substr(nabidka_url, 1, length(?2)) = ?2)");
    s.bind(1, before).bind(2, rules.picturePrefix).bind(3, rules.pictureSuffix);
    while (s.step())
        unnamed.push_back(s.text(0));
    if (s.failed())
        return std::nullopt;
    s.reset();
    for (std::size_t at = 0; at < unnamed.size(); at += kBatch) {
        Transaction tx(*d);
        if (!tx.active())
            return std::nullopt;
        for (std::size_t i = at; i < unnamed.size() && i < at + kBatch; ++i) {
            auto remove = d->prepare("DELETE FROM picture WHERE hash = ?1 AND stored_at < ?2");
            if (!remove.bind(1, unnamed[i]).bind(2, before).run())
                return std::nullopt;
            swept.pictures += std::size_t(d->changes());
        }
        if (!tx.commit())
            return std::nullopt;
    }
    return swept;
}
