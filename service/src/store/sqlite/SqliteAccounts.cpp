// Owner accounts: users, Facebook links, passwords, login and reset tokens.
#include "store/sqlite/SqliteStore.h"
#include "store/sqlite/Transaction.h"

#include <ctime>
#include <utility>

namespace {

// Columns are read by position, so this order and that of kUserColumns must change together; the
// three user lookups below pair the two.
User readUser(const Statement& s)
{
    User u;
    u.id = s.integer(0);
    u.email = s.text(1);
    u.jmeno = s.text(2);
    u.prijmeni = s.text(3);
    u.ico = s.text(4);
    u.passwordHash = s.text(5);
    u.facebookId = s.text(6);
    return u;
}

// IFNULL spares readUser a NULL in facebook_id, the column createUser leaves NULL for a user
// without a link. The trailing space lets callers append their WHERE clause directly.
constexpr std::string_view kUserColumns =
    "SELECT id, email, jmeno, prijmeni, ico, password_hash, IFNULL(facebook_id, '') FROM user ";

} // namespace

std::optional<User> SqliteStore::userByEmail(const std::string& email)
{
    return readRow(std::string(kUserColumns) + "WHERE email = ?1", readUser, email);
}

std::optional<User> SqliteStore::user(std::int64_t id)
{
    return readRow(std::string(kUserColumns) + "WHERE id = ?1", readUser, id);
}

// Returns the id of the new row, or nothing when there is no connection or the insert fails; the
// caller can't tell these two apart.
std::optional<std::int64_t> SqliteStore::createUser(const User& u)
{
    auto* d = db();
    if (!d)
        return std::nullopt;
    auto s = d->prepare("INSERT INTO user (id, email, jmeno, prijmeni, ico, password_hash, facebook_id) "
                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    // A positive id is inserted as given. With zero or less no id is supplied, the choice is left
    // to SQLite, and lastInsertId reports it.
    s.bind(1, u.id > 0 ? std::optional<std::int64_t>(u.id) : std::nullopt).bind(2, u.email).bind(3, u.jmeno);
    s.bind(4, u.prijmeni).bind(5, u.ico).bind(6, u.passwordHash);
    // No link is stored as NULL, which equals nothing in SQL, so a lookup by facebook_id can't
    // land on such a user.
    if (u.facebookId.empty())
        s.bindNull(7);
    else
        s.bind(7, u.facebookId);
    if (!s.run())
        return std::nullopt;
    return d->lastInsertId();
}

std::optional<User> SqliteStore::userByFacebookId(const std::string& facebookId)
{
    if (facebookId.empty())
        return std::nullopt;
    return readRow(std::string(kUserColumns) + "WHERE facebook_id = ?1", readUser, facebookId);
}

// Denied means another user holds this Facebook id. The user's own row is left out of that check,
// so setting the same link again gives Ok.
StoreResult SqliteStore::setFacebookId(std::int64_t userId, const std::string& facebookId)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    if (exists("SELECT id FROM user WHERE facebook_id = ?1 AND id <> ?2", facebookId, userId))
        return StoreResult::Denied;
    auto s = d->prepare("UPDATE user SET facebook_id = ?2 WHERE id = ?1");
    if (!s.bind(1, userId).bind(2, facebookId).run())
        return StoreResult::Failed;
    // SQLite counts a matched row as changed even when its value stays the same, so zero here
    // means that no such user exists.
    return d->changes() > 0 ? StoreResult::Ok : StoreResult::NotFound;
}

StoreResult SqliteStore::removeUser(std::int64_t userId)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    auto s = d->prepare("DELETE FROM user WHERE id = ?1");
    if (!s.bind(1, userId).run())
        return StoreResult::Failed;
    return d->changes() > 0 ? StoreResult::Ok : StoreResult::NotFound;
}

// Gives one entry for each company row with this number, not one for each owner: companies owned
// by 7, by nobody and by 7 again give 7, 0 and 7, in no promised order. An empty number gives an
// empty list without a query.
std::vector<std::int64_t> SqliteStore::ownersByIco(const std::string& ico)
{
    std::vector<std::int64_t> owners;
    if (!ico.empty())
        readRows(
            "SELECT IFNULL(owner_id, 0) FROM company WHERE ico = ?1",
            [&](const Statement& s) { owners.push_back(s.integer(0)); }, ico);
    return owners;
}

// The new hash and the end of the user's logins are committed together, so a changed password
// never leaves the old login tokens behind.
StoreResult SqliteStore::setPasswordHash(std::int64_t userId, const std::string& hash)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    Transaction tx(*d);
    if (!tx.active())
        return StoreResult::Failed;
    auto s = d->prepare("UPDATE user SET password_hash = ?2 WHERE id = ?1");
    if (!s.bind(1, userId).bind(2, hash).run())
        return StoreResult::Failed;
    // Read before the token DELETE runs, since that statement replaces the count.
    if (d->changes() == 0)
        return StoreResult::NotFound;
    auto revoke = d->prepare("DELETE FROM login_token WHERE user_id = ?1");
    if (!revoke.bind(1, userId).run() || !tx.commit())
        return StoreResult::Failed;
    return StoreResult::Ok;
}

StoreResult SqliteStore::addLoginToken(std::int64_t userId, const std::string& tokenHash)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    const std::int64_t now = std::time(nullptr);
    Transaction tx(*d);
    if (!tx.active())
        return StoreResult::Failed;
    // A user the operator disabled gets none.
    auto insert = d->prepare("INSERT INTO login_token (token_hash, user_id, created_at, last_used_at) "
                             "SELECT ?1, id, ?3, ?3 FROM user WHERE id = ?2 AND disabled = 0");
    if (!insert.bindBlob(1, tokenHash).bind(2, userId).bind(3, now).run())
        return StoreResult::Failed;
    // For a missing or a disabled user the SELECT yields no row, so the INSERT succeeds but adds
    // nothing. Both cases end here as Denied.
    if (d->changes() == 0)
        return StoreResult::Denied;
    // The newest ones stay, the new one always.
    auto revoke =
        d->prepare("DELETE FROM login_token WHERE user_id = ?1 AND token_hash != ?2 AND token_hash "
                   "NOT IN (SELECT token_hash FROM login_token WHERE user_id = ?1 AND token_hash != ?2 "
                   "ORDER BY created_at DESC, last_used_at DESC LIMIT ?3)");
    // The new token is left out of the ranking and of the deletion, so one slot is kept for it:
    // with a limit of 5, the four newest others stay. Equal or shifted clock times therefore can't
    // drop it.
    if (!revoke.bind(1, userId).bindBlob(2, tokenHash).bind(3, kLoginTokensPerUser - 1).run())
        return StoreResult::Failed;
    return tx.commit() ? StoreResult::Ok : StoreResult::Failed;
}

// A token must pass two limits, its age since creation and the time since its last use. Both
// comparisons are strict: with an idle limit of 3600 seconds, a token last used exactly 3600
// seconds ago is refused.
std::optional<std::int64_t> SqliteStore::userByLoginToken(const std::string& tokenHash)
{
    const std::int64_t now = std::time(nullptr);
    const auto token = readRow(
        "SELECT user_id, last_used_at FROM login_token WHERE token_hash = ?1 AND created_at > ?2 "
        "AND last_used_at > ?3",
        [](const Statement& s) { return std::pair(s.integer(0), s.integer(1)); }, Statement::Blob{tokenHash},
        now - m_tokenLimits.lifetimeSeconds, now - m_tokenLimits.idleSeconds);
    if (!token)
        return std::nullopt;
    // Marked used at most once a minute: owner actions come in bursts. A mark that fails costs nothing
    // but an earlier end of an idle token.
    if (token->second < now - 60)
        bound("UPDATE login_token SET last_used_at = ?2 WHERE token_hash = ?1", Statement::Blob{tokenHash},
              now)
            .run();
    return token->first;
}

// An unowned company has NULL as owner and matches no user, so it answers false, as a missing
// company does.
bool SqliteStore::ownsCompany(std::int64_t userId, std::int64_t companyId)
{
    return exists("SELECT 1 FROM company WHERE id = ?1 AND owner_id = ?2", companyId, userId);
}

// The expiry is stored as given and must be on the same clock and in the same unit as the time
// later passed to takeResetToken.
StoreResult SqliteStore::addResetToken(std::int64_t userId, const std::string& tokenHash,
                                       std::int64_t expiresAt)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    auto s = d->prepare("INSERT INTO password_reset (token_hash, user_id, expires_at) VALUES (?1, ?2, ?3)");
    return s.bindBlob(1, tokenHash).bind(2, userId).bind(3, expiresAt).run() ? StoreResult::Ok
                                                                             : StoreResult::Failed;
}

// A token works once: it is looked up and deleted in one transaction, and the user id is given out
// only after the commit.
std::optional<std::int64_t> SqliteStore::takeResetToken(const std::string& tokenHash, std::int64_t now)
{
    auto* d = db();
    if (!d)
        return std::nullopt;
    Transaction tx(*d);
    if (!tx.active())
        return std::nullopt;
    const auto token = readRow(
        "SELECT user_id, expires_at FROM password_reset WHERE token_hash = ?1",
        [](const Statement& s) { return std::pair(s.integer(0), s.integer(1)); }, Statement::Blob{tokenHash});
    if (!token)
        return std::nullopt;
    const auto [userId, expiresAt] = *token;
    // Strict as well: a token expiring at 1000 is accepted at 999 and refused at 1000.
    const bool fresh = expiresAt > now;
    auto spend = d->prepare("DELETE FROM password_reset WHERE token_hash = ?1");
    // Freshness is tested last so that an expired token is deleted too. When the delete or the
    // commit fails the id is withheld, because the token could still be in the table and be used
    // again.
    if (!spend.bindBlob(1, tokenHash).run() || !tx.commit() || !fresh)
        return std::nullopt;
    return userId;
}
