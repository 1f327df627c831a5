// The operator's actions, each with its audit row in the same transaction. Every instance hears of a
// company's changed listing through the database's notifications.
#include "store/postgres/PgStore.h"
#include "store/postgres/PgTransaction.h"

namespace {

// Carries out an operator's changes to companies, news, users and the push outbox, and lists the
// outbox and the audit log. A changing method hands administer a lambda; administer opens the
// transaction, runs the lambda on that connection, adds the audit row, commits, and only then
// refreshes what this instance holds in memory about the company. The lambda's result decides:
// anything but Ok ends the work before the audit row and the commit. Within a lambda, a statement
// that touched no row usually means NotFound, which outcome works out from the affected count.
bool writeAudit(PgConnection& db, const AuditEntry& a)
{
    // An id of 0 or less means the action concerns no company and is stored as NULL; audit() turns
    // that NULL back into 0.
    const auto company = a.companyId > 0 ? std::optional<std::int64_t>(a.companyId) : std::nullopt;
    return db
        .query(
            "INSERT INTO admin_audit (at, operator, action, target, detail, company_id) "
            "VALUES ($1, $2, $3, $4, $5, $6)",
            PgParams().add(a.at).add(a.operatorName).add(a.action).add(a.target).add(a.detail).add(company))
        .ok();
}

// What a change of one row came to.
StoreResult outcome(const PgResult& r)
{
    if (!r.ok())
        return StoreResult::Failed;
    // A statement that ran but matched nothing is NotFound, so under administer a wrong id leaves
    // no audit row.
    return r.affected() ? StoreResult::Ok : StoreResult::NotFound;
}

} // namespace

// The change must work through the connection it is given, since another one would be outside the
// transaction, and must leave the commit to this method. The audit entry is held by reference and
// read only after the change has run, which purgePushOutbox relies on.
StoreResult PgStore::administer(const AuditEntry& audit,
                                const std::function<StoreResult(PgConnection&)>& change)
{
    auto db = m_pool.acquire();
    if (!db)
        return StoreResult::Failed;
    PgTransaction tx(*db);
    if (!tx.active())
        return StoreResult::Failed;
    const StoreResult result = change(*db);
    if (result != StoreResult::Ok)
        return result;
    if (!writeAudit(*db, audit) || !tx.commit())
        return StoreResult::Failed;
    // After the commit, so that the re-read finds the final row. companiesWritten logs a
    // StoreError instead of passing it on, so a failed re-read does not turn a committed change
    // into Failed.
    if (audit.companyId > 0)
        companiesWritten(*db, audit.companyId);
    return StoreResult::Ok;
}

StoreResult PgStore::setOperatorHidden(std::int64_t companyId, const std::optional<std::string>& reason,
                                       const AuditEntry& audit)
{
    return administer(audit, [&](PgConnection& db) {
        // Hiding keeps the owner's switch aside (once: hiding again only changes the reason); showing
        // puts it back.
        if (reason)
            return outcome(db.query("UPDATE company SET owner_visible = COALESCE(owner_visible, visible), "
                                    "visible = 0, hidden_reason = $2, updated_at = unixepoch() WHERE id = $1",
                                    PgParams().add(companyId).add(*reason)));
        // With visible = 1, hiding gives owner_visible = 1 and visible = 0, and showing then
        // restores visible = 1 and clears owner_visible. A company that was not hidden has
        // owner_visible NULL, so COALESCE leaves its switch as it is.
        return outcome(db.query("UPDATE company SET visible = COALESCE(owner_visible, visible), "
                                "owner_visible = NULL, hidden_reason = NULL, updated_at = unixepoch() "
                                "WHERE id = $1",
                                PgParams().add(companyId)));
    });
}

StoreResult PgStore::deleteNews(std::int64_t newsId, const AuditEntry& audit)
{
    return administer(audit, [&](PgConnection& db) {
        return outcome(db.query("DELETE FROM news WHERE id = $1", PgParams().add(newsId)));
    });
}

StoreResult PgStore::setUserDisabled(std::int64_t userId, bool disabled, const AuditEntry& audit)
{
    return administer(audit, [&](PgConnection& db) {
        const auto result = outcome(db.query("UPDATE \"user\" SET disabled = $2 WHERE id = $1",
                                             PgParams().add(userId).add(disabled ? 1 : 0)));
        // Enabling ends here. Disabling also removes the login tokens in the same transaction;
        // that delete is judged by ok() alone, because a user without tokens is no failure.
        if (result != StoreResult::Ok || !disabled)
            return result;
        return db.query("DELETE FROM login_token WHERE user_id = $1", PgParams().add(userId)).ok()
                   ? StoreResult::Ok
                   : StoreResult::Failed;
    });
}

StoreResult PgStore::setPremiumEnd(std::int64_t companyId, const std::string& end, const AuditEntry& audit)
{
    return administer(audit, [&](PgConnection& db) {
        // An empty end is stored as NULL, not as an empty text.
        return outcome(db.query("UPDATE company SET premium_end = $2, updated_at = unixepoch() WHERE id = $1",
                                PgParams().add(companyId).addTextOrNull(end, !end.empty())));
    });
}

StoreResult PgStore::liftMessageLimit(std::int64_t companyId, std::int64_t until, const AuditEntry& audit)
{
    return administer(audit, [&](PgConnection& db) {
        return outcome(db.query("UPDATE company SET message_limit_lifted_until = $2 WHERE id = $1",
                                PgParams().add(companyId).add(until)));
    });
}

std::vector<PushOutboxRow> PgStore::pushOutbox(const std::string& state, std::size_t limit)
{
    // An empty state lists the rows of all states, newest id first. The device appears as its
    // platform and the first 8 characters of its token, so the full token stays out of the list.
    const auto r =
        read("SELECT o.id, d.push_platform || ' ' || substr(d.token, 1, 8), o.news_id, o.state, o.attempts, "
             "o.next_attempt_at, o.last_error FROM push_outbox o JOIN device d ON d.id = o.device_id "
             "WHERE $1 = '' OR o.state = $1 ORDER BY o.id DESC LIMIT $2",
             PgParams().add(state).add(static_cast<std::int64_t>(limit)));
    std::vector<PushOutboxRow> out;
    for (int i = 0; i < r.rows(); ++i)
        out.push_back({r.integer(i, 0), r.text(i, 1), r.integer(i, 2), r.text(i, 3), r.integer(i, 4),
                       r.integer(i, 5), r.text(i, 6)});
    return out;
}

StoreResult PgStore::retryPushDelivery(std::int64_t id, std::int64_t now, const AuditEntry& audit)
{
    return administer(audit, [&](PgConnection& db) {
        // Only a failed delivery can be retried: a pending or sent one matches no row and comes
        // back as NotFound, like an unknown id. Attempts start again from 0, with the next one set
        // to now.
        return outcome(
            db.query("UPDATE push_outbox SET state = 'pending', attempts = 0, next_attempt_at = $2, "
                     "last_error = '' WHERE id = $1 AND state = 'failed'",
                     PgParams().add(id).add(now)));
    });
}

std::optional<std::int64_t> PgStore::purgePushOutbox(std::int64_t before, const AuditEntry& audit)
{
    std::int64_t purged = 0;
    // A copy of its own, because the lambda fills in the detail once the count is known.
    // administer refers to this same object and writes the audit row afterwards, so deleting 3
    // rows is recorded as "3 rows".
    AuditEntry counted = audit;
    const auto result = administer(counted, [&](PgConnection& db) {
        const auto r =
            db.query("DELETE FROM push_outbox WHERE state IN ('sent', 'failed') AND created_at < $1",
                     PgParams().add(before));
        if (!r.ok())
            return StoreResult::Failed;
        purged = r.affected();
        counted.detail = std::to_string(purged) + " rows";
        return StoreResult::Ok;
    });
    // Nothing old enough to purge is still a success and gives 0, with an audit row saying "0
    // rows"; nullopt means failure only. Pending deliveries are kept whatever their age.
    return result == StoreResult::Ok ? std::optional(purged) : std::nullopt;
}

StoreResult PgStore::deleteAccount(std::int64_t userId, bool deleteCompanies, const AuditEntry& audit)
{
    std::vector<std::int64_t> companies;
    const auto result = administer(audit, [&](PgConnection& db) {
        // Locks the user's row until the transaction ends, so a second deletion of the same
        // account waits for this one.
        const auto user = db.query("SELECT 1 FROM \"user\" WHERE id = $1 FOR UPDATE", PgParams().add(userId));
        if (!user.ok())
            return StoreResult::Failed;
        if (user.empty())
            return StoreResult::NotFound;
        // Runs before the user is deleted, while owner_id still leads to the companies. RETURNING
        // gives their ids for the audit rows and the refresh below.
        const auto owned =
            db.query(deleteCompanies ? "DELETE FROM company WHERE owner_id = $1 RETURNING id"
                                     : "UPDATE company SET owner_id = NULL WHERE owner_id = $1 "
                                       "RETURNING id",
                     PgParams().add(userId));
        // The ratings out, then the means of their companies counted again (a statement of its own: one
        // beside the delete would still see the deleted rows).
        const auto rated =
            db.query("DELETE FROM rating WHERE user_id = $1 RETURNING company_id", PgParams().add(userId));
        // If the ratings 5 and 2 lose the 5, the mean becomes 2; with no rating left, COALESCE
        // makes it 0. A company deleted just above matches no row here, which is not an error.
        for (int i = 0; rated.ok() && i < rated.rows(); ++i)
            if (!db.query("UPDATE company SET rating = COALESCE((SELECT AVG(value) FROM rating WHERE "
                          "company_id = $1), "
                          "0) WHERE id = $1",
                          PgParams().add(rated.integer(i, 0)))
                     .ok())
                return StoreResult::Failed;
        if (!owned.ok() || !rated.ok())
            return StoreResult::Failed;
        // Each company gets an audit row besides the account's own: releasing company 12 writes
        // "release-company" with target "company 12", and the account entry's target as detail.
        for (int i = 0; i < owned.rows(); ++i) {
            AuditEntry company = audit;
            company.companyId = owned.integer(i, 0);
            company.action = deleteCompanies ? "delete-company" : "release-company";
            company.target = "company " + std::to_string(company.companyId);
            company.detail = audit.target;
            companies.push_back(company.companyId);
            if (!writeAudit(db, company))
                return StoreResult::Failed;
        }
        // Tokens go with the user; devices and premium requests lose the link.
        return db.query("DELETE FROM \"user\" WHERE id = $1", PgParams().add(userId)).ok()
                   ? StoreResult::Ok
                   : StoreResult::Failed;
    });
    // The ids were collected inside the transaction, so they count only once it has committed.
    if (result == StoreResult::Ok) {
        // The other instances hear of the companies from the database.
        if (auto db = m_pool.acquire())
            for (const auto id : companies)
                companiesWritten(*db, id);
        // The means of the companies they rated.
        m_rows.clear();
        // Match lists and category names are kept under a generation number, so raising it has
        // them made anew. This is needed even when the user owned no company, as companiesWritten
        // then did not raise it.
        ++m_generation;
    }
    return result;
}

StoreResult PgStore::recordAudit(const AuditEntry& audit)
{
    // The change does nothing, so only the audit row is written. An entry with a company id still
    // has that company's data in memory refreshed.
    return administer(audit, [](PgConnection&) { return StoreResult::Ok; });
}

std::vector<AuditEntry> PgStore::audit(std::size_t limit)
{
    const auto r = read("SELECT id, at, operator, action, target, detail, COALESCE(company_id, 0) "
                        "FROM admin_audit ORDER BY id DESC LIMIT $1",
                        PgParams().add(static_cast<std::int64_t>(limit)));
    std::vector<AuditEntry> out;
    for (int i = 0; i < r.rows(); ++i)
        out.push_back({r.integer(i, 0), r.integer(i, 1), r.text(i, 2), r.text(i, 3), r.text(i, 4),
                       r.text(i, 5), r.integer(i, 6)});
    return out;
}
