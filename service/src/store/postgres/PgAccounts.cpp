// Owner accounts: users, Facebook links, passwords, login and reset tokens.
#include "store/postgres/PgMigrations.h"
#include "store/postgres/PgStore.h"
#include "store/postgres/PgTransaction.h"

#include <ctime>

namespace {

// The order of the columns is the one readUser reads by position; change both together. The space
// at the end lets a WHERE follow directly. A missing Facebook link is NULL in the table and reads
// as an empty text.
constexpr std::string_view kUserColumns =
    "SELECT id, email, jmeno, prijmeni, ico, password_hash, COALESCE(facebook_id, '') FROM \"user\" ";

User readUser(const PgResult& r, int row)
{
    User u;
    u.id = r.integer(row, 0);
    u.email = r.text(row, 1);
    u.jmeno = r.text(row, 2);
    u.prijmeni = r.text(row, 3);
    u.ico = r.text(row, 4);
    u.passwordHash = r.text(row, 5);
    u.facebookId = r.text(row, 6);
    return u;
}

} // namespace

// The statement is put together once, on the first call, and kept for later ones.
std::optional<User> PgStore::userByEmail(const std::string& email)
{
    // Addresses compare without case, as the unique index on them does.
    static const std::string sql = std::string(kUserColumns) + "WHERE lower(email) = lower($1)";
    return readRow(sql, PgParams().add(email), readUser);
}

std::optional<User> PgStore::user(std::int64_t id)
{
    static const std::string sql = std::string(kUserColumns) + "WHERE id = $1";
    return readRow(sql, PgParams().add(id), readUser);
}

// Runs on the caller's connection and leaves the transaction to the caller. On nullopt the caller
// must not commit, because the row may already be in when the step after it fails.
std::optional<std::int64_t> PgStore::insertUser(PgConnection& db, const User& u)
{
    PgParams p;
    p.add(u.email).add(u.jmeno).add(u.prijmeni).add(u.ico).add(u.passwordHash);
    // No link is stored as NULL, not as an empty text: a unique index lets many rows hold NULL but
    // only one hold the same text.
    p.addTextOrNull(u.facebookId, !u.facebookId.empty());
    // A user that brings its own id keeps it, and the numbering is then moved along so that later
    // users do not collide with it. The id goes last, as $7, so both statements share the first
    // six parameters.
    if (u.id > 0) {
        const auto r =
            db.query("INSERT INTO \"user\" (email, jmeno, prijmeni, ico, password_hash, facebook_id, id) "
                     "VALUES ($1, $2, $3, $4, $5, $6, $7)",
                     p.add(u.id));
        if (!r.ok() || !PgMigrations::followIds(db, "user"))
            return std::nullopt;
        return u.id;
    }
    const auto r = db.query("INSERT INTO \"user\" (email, jmeno, prijmeni, ico, password_hash, facebook_id) "
                            "VALUES ($1, $2, $3, $4, $5, $6) RETURNING id",
                            p);
    // Covers a failed insert as well, for example an address that is already taken.
    if (r.empty())
        return std::nullopt;
    return r.integer(0, 0);
}

std::optional<std::int64_t> PgStore::createUser(const User& u)
{
    auto db = m_pool.acquire();
    if (!db)
        return std::nullopt;
    PgTransaction tx(*db);
    // Without an active transaction nothing is inserted. The id is handed out only after the
    // commit, so a caller never holds the id of a user that was not kept.
    const auto id = tx.active() ? insertUser(*db, u) : std::nullopt;
    if (!id || !tx.commit())
        return std::nullopt;
    return id;
}

std::optional<User> PgStore::userByFacebookId(const std::string& facebookId)
{
    // Empty stands for "no link" in User, so it must not find anybody.
    if (facebookId.empty())
        return std::nullopt;
    static const std::string sql = std::string(kUserColumns) + "WHERE facebook_id = $1";
    return readRow(sql, PgParams().add(facebookId), readUser);
}

// Denied means that another user holds this Facebook id, NotFound that there is no such user. The
// first query gives the usual answer early; the unique index decides when two requests race.
StoreResult PgStore::setFacebookId(std::int64_t userId, const std::string& facebookId)
{
    auto db = m_pool.acquire();
    if (!db)
        return StoreResult::Failed;
    // The user itself is left out, so setting the same id again gives Ok rather than Denied.
    if (!db->read("SELECT id FROM \"user\" WHERE facebook_id = $1 AND id <> $2",
                  PgParams().add(facebookId).add(userId))
             .empty())
        return StoreResult::Denied;
    const auto r = db->query("UPDATE \"user\" SET facebook_id = $2 WHERE id = $1",
                             PgParams().add(userId).add(facebookId));
    if (!r.ok())
        // Taken by another user between the look and the write.
        return r.sqlState() == PgResult::kUniqueViolation ? StoreResult::Denied : StoreResult::Failed;
    return r.affected() > 0 ? StoreResult::Ok : StoreResult::NotFound;
}

StoreResult PgStore::removeUser(std::int64_t userId)
{
    auto db = m_pool.acquire();
    if (!db)
        return StoreResult::Failed;
    const auto r = db->query("DELETE FROM \"user\" WHERE id = $1", PgParams().add(userId));
    if (!r.ok())
        return StoreResult::Failed;
    // A delete that matches no row still succeeds, so only the number of affected rows shows that
    // the user did not exist.
    return r.affected() > 0 ? StoreResult::Ok : StoreResult::NotFound;
}

// One entry per company with this ico, 0 where it has no owner. Companies owned by 7, by nobody
// and by 7 give 7, 0 and 7 in some order, while an empty list means that no company matched.
std::vector<std::int64_t> PgStore::ownersByIco(const std::string& ico)
{
    std::vector<std::int64_t> owners;
    if (ico.empty())
        return owners;
    const auto r = read("SELECT COALESCE(owner_id, 0) FROM company WHERE ico = $1", PgParams().add(ico));
    for (int i = 0; i < r.rows(); ++i)
        owners.push_back(r.integer(i, 0));
    return owners;
}

// The new hash and the removal of the user's login tokens are one transaction: whoever was logged
// in under the old password must log in again, and neither change is kept without the other.
StoreResult PgStore::setPasswordHash(std::int64_t userId, const std::string& hash)
{
    auto db = m_pool.acquire();
    if (!db)
        return StoreResult::Failed;
    PgTransaction tx(*db);
    if (!tx.active())
        return StoreResult::Failed;
    const auto r =
        db->query("UPDATE \"user\" SET password_hash = $2 WHERE id = $1", PgParams().add(userId).add(hash));
    if (!r.ok())
        return StoreResult::Failed;
    if (r.affected() == 0)
        return StoreResult::NotFound;
    // The commit is tried only if the tokens were deleted; otherwise the new hash is not kept
    // either.
    if (!db->query("DELETE FROM login_token WHERE user_id = $1", PgParams().add(userId)).ok() || !tx.commit())
        return StoreResult::Failed;
    return StoreResult::Ok;
}

// Locks the user's row, adds the token, then deletes the oldest beyond kLoginTokensPerUser, all in
// one transaction. The lock has to come first, or two logins could each trim without seeing the
// other's token and leave one too many.
StoreResult PgStore::addLoginToken(std::int64_t userId, const std::string& tokenHash)
{
    auto db = m_pool.acquire();
    if (!db)
        return StoreResult::Failed;
    const std::int64_t now = std::time(nullptr);
    PgTransaction tx(*db);
    if (!tx.active())
        return StoreResult::Failed;
    // The user's row holds concurrent logins of one user in line, so the cap holds across instances.
    // A user the operator disabled gets none.
    const auto user =
        db->query("SELECT disabled FROM \"user\" WHERE id = $1 FOR UPDATE", PgParams().add(userId));
    if (!user.ok())
        return StoreResult::Failed;
    // An unknown user and a disabled one get the same answer, apart from Failed, which is for the
    // database alone.
    if (user.empty() || user.integer(0, 0) != 0)
        return StoreResult::Denied;
    // $3 is used twice: a new token counts as used at the moment it is created, so its idle time
    // starts there.
    const auto r = db->query("INSERT INTO login_token (token_hash, user_id, created_at, last_used_at) "
                             "VALUES ($1, $2, $3, $3)",
                             PgParams().addBytes(tokenHash).add(userId).add(now));
    if (!r.ok())
        return StoreResult::Failed;
    // The newest ones stay, the new one always.
    const auto revoked =
        db->query("DELETE FROM login_token WHERE user_id = $1 AND token_hash <> $2 AND token_hash NOT IN "
                  "(SELECT token_hash FROM login_token WHERE user_id = $1 AND token_hash <> $2 "
                  "ORDER BY created_at DESC, last_used_at DESC LIMIT $3)",
                  PgParams().add(userId).addBytes(tokenHash).add(kLoginTokensPerUser - 1));
    // With a cap of 5 the inner query keeps the 4 newest others, and the new token makes 5. It is
    // left out by its hash because times are whole seconds, and a tie could otherwise drop it.
    if (!revoked.ok())
        return StoreResult::Failed;
    return tx.commit() ? StoreResult::Ok : StoreResult::Failed;
}

std::optional<std::int64_t> PgStore::userByLoginToken(const std::string& tokenHash)
{
    auto db = connection();
    const std::int64_t now = std::time(nullptr);
    // Both limits must hold: the total lifetime since creation and the idle time since last use.
    // The comparison is strict, so with an idle limit of 2592000 seconds a token last used exactly
    // that long ago no longer counts.
    const auto r = db->read("SELECT user_id, last_used_at FROM login_token WHERE token_hash = $1 "
                            "AND created_at > $2 AND last_used_at > $3",
                            PgParams()
                                .addBytes(tokenHash)
                                .add(now - m_tokenLimits.lifetimeSeconds)
                                .add(now - m_tokenLimits.idleSeconds));
    // Unknown, too old and idle too long are not told apart.
    if (r.empty())
        return std::nullopt;
    // Marked used at most once a minute: owner actions come in bursts. A mark that fails costs nothing
    // but an earlier end of an idle token.
    if (r.integer(0, 1) < now - 60)
        db->query("UPDATE login_token SET last_used_at = $2 WHERE token_hash = $1",
                  PgParams().addBytes(tokenHash).add(now));
    return r.integer(0, 0);
}

// A company without an owner has NULL in owner_id, which equals nothing, so it belongs to no user,
// not even to id 0.
bool PgStore::ownsCompany(std::int64_t userId, std::int64_t companyId)
{
    return !read("SELECT 1 FROM company WHERE id = $1 AND owner_id = $2",
                 PgParams().add(companyId).add(userId))
                .empty();
}

// Stores the expiry as given; takeResetToken compares it with its own `now`, so both must be on
// the same clock, in the same unit. Earlier tokens of the user stay as they are.
StoreResult PgStore::addResetToken(std::int64_t userId, const std::string& tokenHash, std::int64_t expiresAt)
{
    auto db = m_pool.acquire();
    if (!db)
        return StoreResult::Failed;
    const auto r =
        db->query("INSERT INTO password_reset (token_hash, user_id, expires_at) VALUES ($1, $2, $3)",
                  PgParams().addBytes(tokenHash).add(userId).add(expiresAt));
    return r.ok() ? StoreResult::Ok : StoreResult::Failed;
}

std::optional<std::int64_t> PgStore::takeResetToken(const std::string& tokenHash, std::int64_t now)
{
    // Spent by whoever deletes it: two instances given the same link cannot both use it.
    const auto r = read("DELETE FROM password_reset WHERE token_hash = $1 RETURNING user_id, expires_at",
                        PgParams().addBytes(tokenHash));
    // An expired token has been deleted as well by now, so a second try finds nothing. The expiry
    // second itself is too late: expires_at 1000 with `now` 1000 is refused.
    if (r.empty() || r.integer(0, 1) <= now)
        return std::nullopt;
    return r.integer(0, 0);
}
