// Following and news: devices, the companies they follow, news and what each device has read.
#include "store/sqlite/SqliteStore.h"
#include "store/sqlite/Transaction.h"

namespace {

// Keeps what devices follow and which news they have read. A device row is one (token, os) pair,
// so a token can own several: follow, unfollow and syncFollows change one row, while followedBy,
// unreadNews and the mark methods look at the whole token. addNews copies a news item to the rows
// following the company at that moment, and unreadNews reads those copies. Follow changes and new
// news commit only once each step has succeeded.
News readNews(const Statement& s)
{
    // Columns are taken by position, so the SELECTs in companyNews and unreadNews must both list
    // id, company_id, message, created_at in this order.
    return {s.integer(0), s.integer(1), s.text(2), s.integer(3)};
}

} // namespace

std::vector<News> SqliteStore::companyNews(std::int64_t companyId, std::size_t limit)
{
    std::vector<News> out;
    readRows(
        "SELECT id, company_id, message, created_at FROM news WHERE company_id = ?1 "
        "ORDER BY created_at DESC, id DESC LIMIT ?2",
        [&](const Statement& s) { out.push_back(readNews(s)); }, companyId, static_cast<std::int64_t>(limit));
    return out;
}

// Without `create`, nullopt also covers a pair not seen before. A new row takes push_platform
// 'desktop' if the token already has such a row, else ''. Example: a desktop token stored under
// "Android" that follows as "Windows" gets a second row, again 'desktop'.
std::optional<std::int64_t> SqliteStore::deviceId(const std::string& token, const std::string& os,
                                                  bool create)
{
    // A desktop device registers once, at start, and may follow under a system name it had not used yet:
    // the new row is the broker's as well.
    if (create && !bound("INSERT INTO device (token, os, push_platform) VALUES (?1, ?2, COALESCE((SELECT "
                         "push_platform FROM device WHERE token = ?1 AND push_platform = 'desktop' LIMIT 1), "
                         "'')) ON CONFLICT (token, os) DO NOTHING",
                         token, os)
                       .run())
        return std::nullopt;
    // Read back by key because the insert does nothing on a conflict, and lastInsertId() would
    // then name some earlier row.
    return readRow(
        "SELECT id FROM device WHERE token = ?1 AND os = ?2", [](const Statement& s) { return s.integer(0); },
        token, os);
}

StoreResult SqliteStore::follow(const std::string& token, const std::string& os,
                                const std::vector<std::int64_t>& companyIds)
{
    // Unknown companies are skipped rather than failing the rest.
    return changeFollows(
        token, os, companyIds, true,
        "INSERT OR IGNORE INTO follow (device_id, company_id) SELECT ?1, id FROM company WHERE id = ?2");
}

// Only the row of this `os` loses the follow: if another row of the token follows the company,
// followedBy still lists it.
StoreResult SqliteStore::unfollow(const std::string& token, const std::string& os,
                                  const std::vector<std::int64_t>& companyIds)
{
    // A device never seen follows nothing: there is nothing to remove.
    return changeFollows(token, os, companyIds, false,
                         "DELETE FROM follow WHERE device_id = ?1 AND company_id = ?2");
}

// Runs `sql` with (device, company) for each company, in one transaction; `newDevice` registers a device
// not seen before.
StoreResult SqliteStore::changeFollows(const std::string& token, const std::string& os,
                                       const std::vector<std::int64_t>& companyIds, bool newDevice,
                                       const char* sql)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    Transaction tx(*d);
    if (!tx.active())
        return StoreResult::Failed;
    const auto device = deviceId(token, os, newDevice);
    if (!device)
        return newDevice ? StoreResult::Failed : StoreResult::Ok;
    for (const auto id : companyIds) {
        // `sql` must take the device as ?1 and the company as ?2. Its text is the same on each
        // pass, so prepare() answers from its cache after the first.
        auto s = d->prepare(sql);
        if (!s.bind(1, *device).bind(2, id).run())
            return StoreResult::Failed;
    }
    return tx.commit() ? StoreResult::Ok : StoreResult::Failed;
}

// Replaces the row's whole set: with 1 and 2 followed, a call with 2 and 3 leaves 2 and 3, and an
// empty list leaves none. Delete and inserts share one transaction, so other connections never see
// the set half built.
StoreResult SqliteStore::syncFollows(const std::string& token, const std::string& os,
                                     const std::vector<std::int64_t>& companyIds)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    Transaction tx(*d);
    const auto device = tx.active() ? deviceId(token, os, true) : std::nullopt;
    if (!device)
        return StoreResult::Failed;
    auto clear = d->prepare("DELETE FROM follow WHERE device_id = ?1");
    if (!clear.bind(1, *device).run())
        return StoreResult::Failed;
    for (const auto id : companyIds) {
        auto s = d->prepare(
            "INSERT OR IGNORE INTO follow (device_id, company_id) SELECT ?1, id FROM company WHERE id = ?2");
        if (!s.bind(1, *device).bind(2, id).run())
            return StoreResult::Failed;
    }
    return tx.commit() ? StoreResult::Ok : StoreResult::Failed;
}

// DISTINCT because two rows of a token may follow the same company: 5 under one system and 5 and 7
// under another give 5, 7.
std::vector<std::int64_t> SqliteStore::followedBy(const std::string& token)
{
    std::vector<std::int64_t> out;
    readRows(
        "SELECT DISTINCT f.company_id FROM device dv JOIN follow f ON f.device_id = dv.id "
        "WHERE dv.token = ?1 ORDER BY f.company_id",
        [&](const Statement& s) { out.push_back(s.integer(0)); }, token);
    return out;
}

StoreResult SqliteStore::registerDevice(const std::string& token, const std::string& platform,
                                        std::int64_t userId)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    if (platform == "desktop") {
        // A desktop build follows under the system its device profile shows; the broker reaches it under
        // either, so every row of the token turns to the broker.
        auto s =
            d->prepare("UPDATE device SET push_platform = 'desktop', user_id = "
                       "(SELECT id FROM user WHERE id = ?2), registered_at = unixepoch() WHERE token = ?1");
        if (!s.bind(1, token).bind(2, userId).run())
            return StoreResult::Failed;
        // SQLite counts matched rows even when their values stay the same, so zero means the token
        // has no row yet. Such a desktop falls through to the insert.
        if (d->changes() > 0)
            return StoreResult::Ok;
    }
    // A first desktop registration is stored as "Android" too; its push_platform still says
    // 'desktop', which deviceId copies to later rows.
    const std::string os = platform == "ios" ? "iOS" : "Android";
    auto s = d->prepare("INSERT INTO device (token, os, push_platform, user_id) "
                        "VALUES (?1, ?2, ?3, (SELECT id FROM user WHERE id = ?4)) "
                        "ON CONFLICT (token, os) DO UPDATE SET push_platform = excluded.push_platform, "
                        "user_id = excluded.user_id, registered_at = unixepoch()");
    return s.bind(1, token).bind(2, os).bind(3, platform).bind(4, userId).run() ? StoreResult::Ok
                                                                                : StoreResult::Failed;
}

// Each row of the token may hold its own copy of a news item. GROUP BY merges them, and the item
// stays listed while at least one copy is unread.
std::vector<News> SqliteStore::unreadNews(const std::string& token)
{
    std::vector<News> out;
    readRows(
        "SELECT n.id, n.company_id, n.message, n.created_at FROM device dv "
        "JOIN device_news dn ON dn.device_id = dv.id JOIN news n ON n.id = dn.news_id "
        "WHERE dv.token = ?1 AND dn.read = 0 GROUP BY n.id "
        "ORDER BY n.created_at DESC, n.id DESC LIMIT 200",
        [&](const Statement& s) { out.push_back(readNews(s)); }, token);
    return out;
}

StoreResult SqliteStore::markRead(const std::string& token, std::int64_t newsId)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    auto s = d->prepare("UPDATE device_news SET read = 1 WHERE news_id = ?1 "
                        "AND device_id IN (SELECT id FROM device WHERE token = ?2)");
    if (!s.bind(1, newsId).bind(2, token).run())
        return StoreResult::Failed;
    // A copy already read still counts as changed, so marking twice is Ok. NotFound means that no
    // row of the token was ever given this news.
    return d->changes() > 0 ? StoreResult::Ok : StoreResult::NotFound;
}

StoreResult SqliteStore::markCompanyRead(const std::string& token, std::int64_t companyId)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    // Checked apart because the update may rightly change nothing, when all is read, and could not
    // tell that from an unknown company.
    if (!exists("SELECT 1 FROM company WHERE id = ?1", companyId))
        return StoreResult::NotFound;
    auto s = d->prepare("UPDATE device_news SET read = 1 WHERE read = 0 "
                        "AND device_id IN (SELECT id FROM device WHERE token = ?1) "
                        "AND news_id IN (SELECT id FROM news WHERE company_id = ?2)");
    return s.bind(1, token).bind(2, companyId).run() ? StoreResult::Ok : StoreResult::Failed;
}

std::optional<std::int64_t> SqliteStore::addNews(std::int64_t companyId, const std::string& message,
                                                 std::int64_t at)
{
    auto* d = db();
    if (!d)
        return std::nullopt;
    Transaction tx(*d);
    if (!tx.active())
        return std::nullopt;
    auto s = d->prepare(
        "INSERT INTO news (company_id, message, created_at) SELECT id, ?2, ?3 FROM company WHERE id = ?1");
    // For an unknown company the SELECT yields no row and the insert still succeeds; only
    // changes() shows it.
    if (!s.bind(1, companyId).bind(2, message).bind(3, at).run() || d->changes() == 0)
        return std::nullopt;
    // Taken before the fan-out, whose own inserts may move the last row id.
    const std::int64_t newsId = d->lastInsertId();
    auto fanOut = d->prepare("INSERT OR IGNORE INTO device_news (device_id, news_id) "
                             "SELECT device_id, ?1 FROM follow WHERE company_id = ?2");
    if (!fanOut.bind(1, newsId).bind(2, companyId).run() || !tx.commit())
        return std::nullopt;
    return newsId;
}
