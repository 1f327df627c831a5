/*
 * Decides from counts and locks in database tables whether a login may go ahead, and writes each
 * outcome back. A failure counts against its address and against its pair of account and address,
 * and enough of them lock the pair; a success clears the pair and counts against the account.
 * Times are wall-clock milliseconds, and the time points passed in are ignored.
 */
#include "store/postgres/PgLoginLimiter.h"

#include "store/postgres/PgTransaction.h"

#include <chrono>

namespace {

std::int64_t ms(std::chrono::seconds s)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(s).count();
}

} // namespace

std::int64_t PgLoginLimiter::nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool PgLoginLimiter::judge(const std::string& account, const std::string& address, Clock::time_point)
{
    auto db = m_pool.acquire();
    if (!db)
        return false;
    // All three must hold for a login to go on: the address has fewer than perAddress failures in
    // the window, the pair's lock has ended, and the account has fewer than successesPerAccount
    // successes. With perAddress at 20, the 20th failure shuts the address out.
    const auto r = db->query(
        "SELECT (SELECT COUNT(*) FROM login_failure_address WHERE address = $1 AND at > $3) < $4 AND "
        "COALESCE((SELECT locked_until FROM login_lock WHERE account = $2 AND address = $1), 0) <= $5 AND "
        "(SELECT COUNT(*) FROM login_success WHERE account = $2 AND at > $3) < $6",
        PgParams()
            .add(address)
            .add(folded(account))
            .add(nowMs() - ms(m_limits.window))
            .add(m_limits.perAddress)
            .add(nowMs())
            .add(m_limits.successesPerAccount));
    return !r.empty() && r.text(0, 0) == "t";
}

void PgLoginLimiter::failed(const std::string& account, const std::string& address, Clock::time_point)
{
    auto db = m_pool.acquire();
    if (!db)
        return;
    const std::int64_t now = nowMs();
    prune(*db, now);
    const std::string key = folded(account);
    PgTransaction tx(*db);
    if (!tx.active())
        return;
    db->query("INSERT INTO login_failure_address (address, at) VALUES ($1, $2)",
              PgParams().add(address).add(now));
    // The pair's row first: it holds the failures of one pair in line, from any instance.
    const auto pair =
        db->query("INSERT INTO login_lock (account, address, last_failure) VALUES ($1, $2, $3) "
                  "ON CONFLICT (account, address) DO UPDATE SET last_failure = excluded.last_failure "
                  "RETURNING locks",
                  PgParams().add(key).add(address).add(now));
    if (pair.empty())
        return;
    db->query("INSERT INTO login_failure_pair (account, address, at) VALUES ($1, $2, $3)",
              PgParams().add(key).add(address).add(now));
    // This failure's own row is already in the count, so with perPair at 5 the fifth failure
    // within the window locks the pair.
    const auto count =
        db->query("SELECT COUNT(*) FROM login_failure_pair WHERE account = $1 AND address = $2 AND at > $3",
                  PgParams().add(key).add(address).add(now - ms(m_limits.window)));
    if (!count.empty() && count.integer(0, 0) >= static_cast<std::int64_t>(m_limits.perPair)) {
        // The number of locks before this one, as the update below raises it only afterwards: a
        // pair at 2 is locked for lockLength(2) and goes to 3.
        const auto locks = static_cast<unsigned>(pair.integer(0, 0));
        db->query(
            "UPDATE login_lock SET locked_until = $3, locks = locks + 1 WHERE account = $1 AND address = $2",
            PgParams().add(key).add(address).add(now + ms(lockLength(locks))));
        // The count starts afresh, so the next lock takes perPair new failures and not just one.
        db->query("DELETE FROM login_failure_pair WHERE account = $1 AND address = $2",
                  PgParams().add(key).add(address));
    }
    tx.commit();
}

void PgLoginLimiter::succeeded(const std::string& account, const std::string& address, Clock::time_point)
{
    auto db = m_pool.acquire();
    if (!db)
        return;
    const std::int64_t now = nowMs();
    prune(*db, now);
    PgTransaction tx(*db);
    const std::string key = folded(account);
    // Deleting the row also forgets how many locks the pair has had. The address's failures stay,
    // so one good login does not clear the address.
    db->query("DELETE FROM login_lock WHERE account = $1 AND address = $2", PgParams().add(key).add(address));
    db->query("DELETE FROM login_failure_pair WHERE account = $1 AND address = $2",
              PgParams().add(key).add(address));
    db->query("INSERT INTO login_success (account, at) VALUES ($1, $2)", PgParams().add(key).add(now));
    tx.commit();
}

// Forgets what can no longer refuse anything, at most once a window per instance. A pair is kept for
// the longest lock after its lock ended, so that its locks keep growing while someone keeps guessing.
void PgLoginLimiter::prune(PgConnection& db, std::int64_t now)
{
    std::int64_t last = m_lastPrune.load();
    // When several threads find the window over, the exchange lets one of them prune and the
    // others go on without waiting.
    if (now - last < ms(m_limits.window) || !m_lastPrune.compare_exchange_strong(last, now))
        return;
    // The counts take rows strictly later than this moment, so deleting up to and including it
    // removes none that still count.
    const std::int64_t oldFailure = now - ms(m_limits.window);
    db.query("DELETE FROM login_failure_address WHERE at <= $1", PgParams().add(oldFailure));
    db.query("DELETE FROM login_failure_pair WHERE at <= $1", PgParams().add(oldFailure));
    db.query("DELETE FROM login_success WHERE at <= $1", PgParams().add(oldFailure));
    db.query("DELETE FROM login_lock WHERE GREATEST(locked_until, last_failure) <= $1",
             PgParams().add(now - ms(m_limits.longestLock)));
}
