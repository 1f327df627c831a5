// The operator's actions, each with its audit row in the same transaction, and the sweep's following of
// those that another process (`velmora-service admin`) made to the catalogue.
#include "store/StoreError.h"
#include "store/sqlite/SqliteStore.h"
#include "store/sqlite/Transaction.h"

#include <cstdio>

namespace {

// Opens no transaction of its own: it runs inside the caller's, so the audit row stands or falls
// with the change it records.
bool writeAudit(SqliteConnection& db, const AuditEntry& a)
{
    auto s = db.prepare("INSERT INTO admin_audit (at, operator, action, target, detail, company_id) "
                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    // An entry about no company stores NULL, and followOperator passes over such rows.
    const auto company = a.companyId > 0 ? std::optional<std::int64_t>(a.companyId) : std::nullopt;
    return s.bind(1, a.at)
        .bind(2, a.operatorName)
        .bind(3, a.action)
        .bind(4, a.target)
        .bind(5, a.detail)
        .bind(6, company)
        .run();
}

} // namespace

// The frame for the operator's actions: the change runs inside the transaction, and a result other
// than Ok leaves before the commit, without an audit row. The audit entry is held by reference and
// read only after the change has run, so the change may still complete it, as purgePushOutbox
// does.
StoreResult SqliteStore::administer(const AuditEntry& audit,
                                    const std::function<StoreResult(SqliteConnection&)>& change)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    Transaction tx(*d);
    if (!tx.active())
        return StoreResult::Failed;
    const StoreResult result = change(*d);
    if (result != StoreResult::Ok)
        return result;
    if (!writeAudit(*d, audit) || !tx.commit())
        return StoreResult::Failed;
    // Done after the commit, so that what is followed is the stored state and not a change that
    // could still be undone.
    if (audit.companyId > 0)
        followCompany(audit.companyId);
    return StoreResult::Ok;
}

// With the owner's switch at 1, hiding sets owner_visible to 1 and visible to 0, a second hiding
// keeps that 1, and showing sets visible back to 1 and clears owner_visible. An owner who had the
// company switched off gets it back switched off. Showing a company that isn't hidden leaves its
// switch alone.
StoreResult SqliteStore::setOperatorHidden(std::int64_t companyId, const std::optional<std::string>& reason,
                                           const AuditEntry& audit)
{
    return administer(audit, [&](SqliteConnection& d) {
        // Hiding keeps the owner's switch aside (once: hiding again only changes the reason); showing
        // puts it back.
        auto s = reason ? d.prepare("UPDATE company SET owner_visible = IFNULL(owner_visible, visible), "
                                    "visible = 0, hidden_reason = ?2, updated_at = unixepoch() WHERE id = ?1")
                        : d.prepare("UPDATE company SET visible = IFNULL(owner_visible, visible), "
                                    "owner_visible = NULL, hidden_reason = NULL, updated_at = unixepoch() "
                                    "WHERE id = ?1");
        s.bind(1, companyId);
        // Only the hiding statement has a second parameter.
        if (reason)
            s.bind(2, *reason);
        if (!s.run())
            return StoreResult::Failed;
        return d.changes() ? StoreResult::Ok : StoreResult::NotFound;
    });
}

StoreResult SqliteStore::deleteNews(std::int64_t newsId, const AuditEntry& audit)
{
    return administer(audit, [&](SqliteConnection& d) {
        if (!d.prepare("DELETE FROM news WHERE id = ?1").bind(1, newsId).run())
            return StoreResult::Failed;
        return d.changes() ? StoreResult::Ok : StoreResult::NotFound;
    });
}

StoreResult SqliteStore::setUserDisabled(std::int64_t userId, bool disabled, const AuditEntry& audit)
{
    return administer(audit, [&](SqliteConnection& d) {
        if (!d.prepare("UPDATE user SET disabled = ?2 WHERE id = ?1")
                 .bind(1, userId)
                 .bind(2, disabled ? 1 : 0)
                 .run())
            return StoreResult::Failed;
        // Checked before the DELETE below, which replaces the count.
        if (d.changes() == 0)
            return StoreResult::NotFound;
        // userByLoginToken doesn't look at the disabled flag, so deleting the tokens is what ends
        // the running logins; addLoginToken then refuses new ones. Enabling the user again brings
        // no old login back.
        if (disabled && !d.prepare("DELETE FROM login_token WHERE user_id = ?1").bind(1, userId).run())
            return StoreResult::Failed;
        return StoreResult::Ok;
    });
}

StoreResult SqliteStore::setPremiumEnd(std::int64_t companyId, const std::string& end,
                                       const AuditEntry& audit)
{
    return administer(audit, [&](SqliteConnection& d) {
        auto s = d.prepare("UPDATE company SET premium_end = ?2, updated_at = unixepoch() WHERE id = ?1");
        s.bind(1, companyId);
        // An empty end removes the premium date by storing NULL.
        if (end.empty())
            s.bindNull(2);
        else
            s.bind(2, end);
        if (!s.run())
            return StoreResult::Failed;
        return d.changes() ? StoreResult::Ok : StoreResult::NotFound;
    });
}

StoreResult SqliteStore::liftMessageLimit(std::int64_t companyId, std::int64_t until, const AuditEntry& audit)
{
    return administer(audit, [&](SqliteConnection& d) {
        if (!d.prepare("UPDATE company SET message_limit_lifted_until = ?2 WHERE id = ?1")
                 .bind(1, companyId)
                 .bind(2, until)
                 .run())
            return StoreResult::Failed;
        return d.changes() ? StoreResult::Ok : StoreResult::NotFound;
    });
}

// Newest first, at most `limit` rows. The device is shown as its platform and the first eight
// characters of its token, enough to tell devices apart without giving out the whole token.
std::vector<PushOutboxRow> SqliteStore::pushOutbox(const std::string& state, std::size_t limit)
{
    std::vector<PushOutboxRow> out;
    readRows(
        "SELECT o.id, d.push_platform || ' ' || substr(d.token, 1, 8), o.news_id, o.state, o.attempts, "
        "o.next_attempt_at, o.last_error FROM push_outbox o JOIN device d ON d.id = o.device_id "
        "WHERE ?1 = '' OR o.state = ?1 ORDER BY o.id DESC LIMIT ?2",
        [&](const Statement& s) {
            out.push_back(
                {s.integer(0), s.text(1), s.integer(2), s.text(3), s.integer(4), s.integer(5), s.text(6)});
        },
        state, static_cast<std::int64_t>(limit));
    return out;
}

// Only a failed delivery is reset: its attempts start over from zero and it becomes due at `now`.
// A pending or sent row gives NotFound, just like an unknown id.
StoreResult SqliteStore::retryPushDelivery(std::int64_t id, std::int64_t now, const AuditEntry& audit)
{
    return administer(audit, [&](SqliteConnection& d) {
        if (!d.prepare("UPDATE push_outbox SET state = 'pending', attempts = 0, next_attempt_at = ?2, "
                       "last_error = '' WHERE id = ?1 AND state = 'failed'")
                 .bind(1, id)
                 .bind(2, now)
                 .run())
            return StoreResult::Failed;
        return d.changes() ? StoreResult::Ok : StoreResult::NotFound;
    });
}

// Removes only finished rows, sent or failed, created before `before`; a pending one stays however
// old it is. Zero means nothing was old enough, no value means the purge failed.
std::optional<std::int64_t> SqliteStore::purgePushOutbox(std::int64_t before, const AuditEntry& audit)
{
    std::int64_t purged = 0;
    // A copy the change can write to. administer reads it after the DELETE, so the audit row
    // carries the real count, such as "12 rows".
    AuditEntry counted = audit;
    const auto result = administer(counted, [&](SqliteConnection& d) {
        if (!d.prepare("DELETE FROM push_outbox WHERE state IN ('sent', 'failed') AND created_at < ?1")
                 .bind(1, before)
                 .run())
            return StoreResult::Failed;
        purged = d.changes();
        counted.detail = std::to_string(purged) + " rows";
        return StoreResult::Ok;
    });
    return result == StoreResult::Ok ? std::optional(purged) : std::nullopt;
}

// The order matters: the owned and the rated companies are listed first, because once the ratings
// are deleted and the companies released or deleted, these queries would no longer find them. The
// user row goes last, all in one transaction.
StoreResult SqliteStore::deleteAccount(std::int64_t userId, bool deleteCompanies, const AuditEntry& audit)
{
    std::vector<std::int64_t> companies;
    const auto ids = [&](const char* sql, std::vector<std::int64_t>& out) {
        auto s = connection().prepare(sql);
        s.bind(1, userId);
        while (s.step())
            out.push_back(s.integer(0));
        // False when the reading stopped on an error, so a list cut short isn't taken for a
        // complete one.
        return !s.failed();
    };
    const auto result = administer(audit, [&](SqliteConnection& d) {
        // For an unknown user the statements below would match nothing and still succeed, and the
        // audit would record a deletion that never took place.
        if (!exists("SELECT 1 FROM user WHERE id = ?1", userId))
            return StoreResult::NotFound;
        std::vector<std::int64_t> rated;
        if (!ids("SELECT id FROM company WHERE owner_id = ?1 ORDER BY id", companies) ||
            !ids("SELECT company_id FROM rating WHERE user_id = ?1", rated) ||
            !d.prepare("DELETE FROM rating WHERE user_id = ?1").bind(1, userId).run())
            return StoreResult::Failed;
        // Means are computed anew from the ratings that remain: for 5, 3 and 1, losing the 1 moves
        // the mean from 3 to 4. With no rating left AVG is NULL and the company gets 0.
        for (const auto id : rated)
            if (!d.prepare("UPDATE company SET rating = IFNULL((SELECT AVG(value) FROM rating WHERE "
                           "company_id = ?1), 0) "
                           "WHERE id = ?1")
                     .bind(1, id)
                     .run())
                return StoreResult::Failed;
        auto owned = d.prepare(deleteCompanies ? "DELETE FROM company WHERE owner_id = ?1"
                                               : "UPDATE company SET owner_id = NULL WHERE owner_id = ?1");
        if (!owned.bind(1, userId).run())
            return StoreResult::Failed;
        // Each company named in the audit, so that a serving process beside this one follows it.
        for (const auto id : companies) {
            // The copy keeps the operator and the time; the account's target moves into the
            // detail, so the row tells which account the company belonged to. The entry for the
            // account itself is written by administer after these.
            AuditEntry company = audit;
            company.action = deleteCompanies ? "delete-company" : "release-company";
            company.target = "company " + std::to_string(id);
            company.detail = audit.target;
            company.companyId = id;
            if (!writeAudit(d, company))
                return StoreResult::Failed;
        }
        // Tokens go with the user; devices and premium requests lose the link.
        if (!d.prepare("DELETE FROM user WHERE id = ?1").bind(1, userId).run())
            return StoreResult::Failed;
        return StoreResult::Ok;
    });
    if (result == StoreResult::Ok) {
        // Only after the commit: followCompany then finds the deleted companies gone and the
        // released ones without an owner.
        for (const auto id : companies)
            followCompany(id);
        ++m_generation; // the means of the companies they rated
    }
    return result;
}

// The change does nothing, so the audit row alone is committed. An entry that names a company
// still makes this process follow it.
StoreResult SqliteStore::recordAudit(const AuditEntry& audit)
{
    return administer(audit, [](SqliteConnection&) { return StoreResult::Ok; });
}

std::vector<AuditEntry> SqliteStore::audit(std::size_t limit)
{
    std::vector<AuditEntry> out;
    readRows(
        "SELECT id, at, operator, action, target, detail, IFNULL(company_id, 0) FROM admin_audit "
        "ORDER BY id DESC LIMIT ?1",
        [&](const Statement& s) {
            out.push_back(
                {s.integer(0), s.integer(1), s.text(2), s.text(3), s.text(4), s.text(5), s.integer(6)});
        },
        static_cast<std::int64_t>(limit));
    return out;
}

// Reads the company as it is stored now and needs no word of what changed, so following one twice
// does no harm. One that is gone leaves the position index.
void SqliteStore::followCompany(std::int64_t id)
{
    if (const auto c = company(id)) {
        indexCompany(*c, false);
    } else {
        m_positions.erase(id);
        ++m_generation;
    }
}

// m_auditSeen is the id of the last audit row followed. administer doesn't move it, so this
// process's own entries come by here once more, which only repeats a read.
void SqliteStore::followOperator(SqliteConnection& db)
{
    // The file has one serving process, which follows its own writes; the operator's come from beside it
    // and name their company in the audit.
    std::vector<std::pair<std::int64_t, std::int64_t>> changed;
    {
        // The rows are collected first and the statement ends with this block, so it isn't still
        // open while followCompany reads the companies.
        auto s = db.prepare("SELECT id, company_id FROM admin_audit WHERE id > ?1 AND company_id IS NOT NULL "
                            "ORDER BY id");
        s.bind(1, m_auditSeen.load());
        while (s.step())
            changed.emplace_back(s.integer(0), s.integer(1));
        // A list cut short is dropped whole; the mark hasn't moved, so the next call reads the
        // same rows again.
        if (s.failed())
            return;
    }
    for (const auto& [row, companyId] : changed) {
        followCompany(companyId);
        // Moved row by row, after the company is followed. Ids ascend, so the mark only rises
        // here: from 40, rows 41 and 43 leave it at 43.
        m_auditSeen = row;
    }
}
