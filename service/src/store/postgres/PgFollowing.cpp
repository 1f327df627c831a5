// Following and news: devices, the companies they follow, news and what each device has read.
#include "store/postgres/PgStore.h"
#include "store/postgres/PgTransaction.h"

namespace {

// The id is selected from company instead of inserted directly, so an unknown id adds no row and
// raises no error. A pair refused as a duplicate is skipped too, so repeating a follow leaves the
// transaction usable.
constexpr const char* kFollow =
    "INSERT INTO follow (device_id, company_id) SELECT $1, id FROM company WHERE id = $2 "
    "ON CONFLICT DO NOTHING";

// Reads by position: every query passed here must select id, company_id, message and created_at in
// that order. No rows gives an empty list.
std::vector<News> readNews(const PgResult& r)
{
    std::vector<News> out;
    for (int i = 0; i < r.rows(); ++i)
        out.push_back({r.integer(i, 0), r.integer(i, 1), r.text(i, 2), r.integer(i, 3)});
    return out;
}

} // namespace

std::vector<News> PgStore::companyNews(std::int64_t companyId, std::size_t limit)
{
    // The id breaks ties between news with equal created_at, so the limit cuts the list at the
    // same place each time.
    return readNews(read("SELECT id, company_id, message, created_at FROM news WHERE company_id = $1 "
                         "ORDER BY created_at DESC, id DESC LIMIT $2",
                         PgParams().add(companyId).add(limit)));
}

// Finds the row for the pair of token and os; one token can have several rows, one for each os.
// With `create`, null can also mean that the insert failed.
std::optional<std::int64_t> PgStore::deviceId(PgConnection& db, const std::string& token,
                                              const std::string& os, bool create)
{
    if (create) {
        // A desktop device registers once, at start, and may follow under a system name it had not used
        // yet: the new row is the broker's as well.
        const auto r =
            db.query("INSERT INTO device (token, os, push_platform) VALUES ($1, $2, COALESCE((SELECT "
                     "push_platform FROM device WHERE token = $1 AND push_platform = 'desktop' LIMIT 1), "
                     "'')) ON CONFLICT (token, os) DO NOTHING",
                     PgParams().add(token).add(os));
        if (!r.ok())
            return std::nullopt;
    }
    // A separate select, because the insert reports no id and adds nothing when the row already
    // exists. A failed select throws, so an empty result here really means there is no such
    // device.
    const auto r =
        db.read("SELECT id FROM device WHERE token = $1 AND os = $2", PgParams().add(token).add(os));
    if (r.empty())
        return std::nullopt;
    return r.integer(0, 0);
}

StoreResult PgStore::follow(const std::string& token, const std::string& os,
                            const std::vector<std::int64_t>& companyIds)
{
    // Unknown companies are skipped rather than failing the rest.
    return changeFollows(token, os, companyIds, true, kFollow);
}

StoreResult PgStore::unfollow(const std::string& token, const std::string& os,
                              const std::vector<std::int64_t>& companyIds)
{
    // A device never seen follows nothing: there is nothing to remove.
    return changeFollows(token, os, companyIds, false,
                         "DELETE FROM follow WHERE device_id = $1 AND company_id = $2");
}

// Runs `sql` with (device, company) for each company, in one transaction; `newDevice` registers a device
// not seen before.
StoreResult PgStore::changeFollows(const std::string& token, const std::string& os,
                                   const std::vector<std::int64_t>& companyIds, bool newDevice,
                                   const char* sql)
{
    auto db = m_pool.acquire();
    if (!db)
        return StoreResult::Failed;
    // Declared after `db`, so it is destroyed first, while the connection is still held.
    PgTransaction tx(*db);
    if (!tx.active())
        return StoreResult::Failed;
    const auto device = deviceId(*db, token, os, newDevice);
    // Without `newDevice`, null can only mean an unknown device, since a failed lookup throws.
    // With it, the row should exist by now, so null is a failure.
    if (!device)
        return newDevice ? StoreResult::Failed : StoreResult::Ok;
    // One failure leaves before the commit: if the second of companies 7 and 8 fails, the change
    // for 7 is not committed either.
    for (const auto id : companyIds)
        if (!db->query(sql, PgParams().add(*device).add(id)).ok())
            return StoreResult::Failed;
    return tx.commit() ? StoreResult::Ok : StoreResult::Failed;
}

// Makes the device's follows equal to `companyIds` by deleting them all and inserting the list.
// With 1 and 2 followed and a list of 2 and 3, the result is 2 and 3; an empty list clears
// everything. Only the row for this token and os is touched.
StoreResult PgStore::syncFollows(const std::string& token, const std::string& os,
                                 const std::vector<std::int64_t>& companyIds)
{
    auto db = m_pool.acquire();
    if (!db)
        return StoreResult::Failed;
    PgTransaction tx(*db);
    const auto device = tx.active() ? deviceId(*db, token, os, true) : std::nullopt;
    if (!device)
        return StoreResult::Failed;
    // The device's row locked: two syncs of one device follow each other instead of mixing.
    if (!db->query("SELECT 1 FROM device WHERE id = $1 FOR UPDATE", PgParams().add(*device)).ok() ||
        !db->query("DELETE FROM follow WHERE device_id = $1", PgParams().add(*device)).ok())
        return StoreResult::Failed;
    // These inserts share the transaction with the delete, so other connections never see the
    // device with its follows half replaced.
    for (const auto id : companyIds)
        if (!db->query(kFollow, PgParams().add(*device).add(id)).ok())
            return StoreResult::Failed;
    return tx.commit() ? StoreResult::Ok : StoreResult::Failed;
}

// Gathers the follows of every row of the token. DISTINCT is needed because two rows with
// different os may follow the same company.
std::vector<std::int64_t> PgStore::followedBy(const std::string& token)
{
    std::vector<std::int64_t> out;
    const auto r = read("SELECT DISTINCT f.company_id FROM device dv JOIN follow f ON f.device_id = dv.id "
                        "WHERE dv.token = $1 ORDER BY f.company_id",
                        PgParams().add(token));
    for (int i = 0; i < r.rows(); ++i)
        out.push_back(r.integer(i, 0));
    return out;
}

StoreResult PgStore::registerDevice(const std::string& token, const std::string& platform,
                                    std::int64_t userId)
{
    auto db = m_pool.acquire();
    if (!db)
        return StoreResult::Failed;
    if (platform == "desktop") {
        // A desktop build follows under the system its device profile shows; the broker reaches it under
        // either, so every row of the token turns to the broker.
        const auto r = db->query("UPDATE device SET push_platform = 'desktop', user_id = "
                                 "(SELECT id FROM \"user\" WHERE id = $2), registered_at = unixepoch() "
                                 "WHERE token = $1",
                                 PgParams().add(token).add(userId));
        if (!r.ok())
            return StoreResult::Failed;
        // With no row for the token yet, a desktop goes on to the insert below.
        if (r.affected() > 0)
            return StoreResult::Ok;
    }
    // Anything but "ios" is stored as Android, including a first-time desktop. Its push_platform
    // still says desktop, and deviceId copies that into rows added later under another os.
    const std::string os = platform == "ios" ? "iOS" : "Android";
    // The user id goes through a subselect, so an id with no user is stored as null instead of
    // failing the registration. Registering again overwrites the earlier user, with null too.
    const auto r = db->query("INSERT INTO device (token, os, push_platform, user_id) "
                             "VALUES ($1, $2, $3, (SELECT id FROM \"user\" WHERE id = $4)) "
                             "ON CONFLICT (token, os) DO UPDATE SET push_platform = excluded.push_platform, "
                             "user_id = excluded.user_id, registered_at = unixepoch()",
                             PgParams().add(token).add(os).add(platform).add(userId));
    return r.ok() ? StoreResult::Ok : StoreResult::Failed;
}

// News can be linked to several rows of one token, so DISTINCT returns it once. At most the 200
// newest come back.
std::vector<News> PgStore::unreadNews(const std::string& token)
{
    return readNews(read("SELECT DISTINCT n.id, n.company_id, n.message, n.created_at FROM device dv "
                         "JOIN device_news dn ON dn.device_id = dv.id JOIN news n ON n.id = dn.news_id "
                         "WHERE dv.token = $1 AND dn.read = 0 "
                         "ORDER BY n.created_at DESC, n.id DESC LIMIT 200",
                         PgParams().add(token)));
}

StoreResult PgStore::markRead(const std::string& token, std::int64_t newsId)
{
    auto db = m_pool.acquire();
    if (!db)
        return StoreResult::Failed;
    // Marks the news on every row of the token; otherwise unreadNews would still return it through
    // another row. Rows already read match as well, so a repeated call gives Ok, and NotFound
    // means the news was never linked to this token.
    const auto r = db->query("UPDATE device_news SET read = 1 WHERE news_id = $1 "
                             "AND device_id IN (SELECT id FROM device WHERE token = $2)",
                             PgParams().add(newsId).add(token));
    if (!r.ok())
        return StoreResult::Failed;
    return r.affected() > 0 ? StoreResult::Ok : StoreResult::NotFound;
}

StoreResult PgStore::markCompanyRead(const std::string& token, std::int64_t companyId)
{
    auto db = m_pool.acquire();
    if (!db)
        return StoreResult::Failed;
    // Checked separately because the update below may rightly change nothing when there is no
    // unread news. Zero affected rows therefore cannot tell a missing company apart.
    if (db->read("SELECT 1 FROM company WHERE id = $1", PgParams().add(companyId)).empty())
        return StoreResult::NotFound;
    const auto r = db->query("UPDATE device_news SET read = 1 WHERE read = 0 "
                             "AND device_id IN (SELECT id FROM device WHERE token = $1) "
                             "AND news_id IN (SELECT id FROM news WHERE company_id = $2)",
                             PgParams().add(token).add(companyId));
    return r.ok() ? StoreResult::Ok : StoreResult::Failed;
}

// Stores the news and links it to each device following the company at that moment; a device that
// follows later does not get it. Both steps share one transaction, so the news never appears
// without its links.
std::optional<std::int64_t> PgStore::addNews(std::int64_t companyId, const std::string& message,
                                             std::int64_t at)
{
    auto db = m_pool.acquire();
    if (!db)
        return std::nullopt;
    PgTransaction tx(*db);
    if (!tx.active())
        return std::nullopt;
    const auto news = db->query("INSERT INTO news (company_id, message, created_at) "
                                "SELECT id, $2, $3 FROM company WHERE id = $1 RETURNING id",
                                PgParams().add(companyId).add(message).add(at));
    // An unknown company selects nothing, so no news is inserted and no id comes back.
    if (news.empty())
        return std::nullopt;
    const std::int64_t newsId = news.integer(0, 0);
    const auto fanOut =
        db->query("INSERT INTO device_news (device_id, news_id) "
                  "SELECT device_id, $1 FROM follow WHERE company_id = $2 ON CONFLICT DO NOTHING",
                  PgParams().add(newsId).add(companyId));
    // A company without followers links nothing and still succeeds. The id is handed out only
    // after the commit, so the caller never holds one for news that was not stored.
    if (!fanOut.ok() || !tx.commit())
        return std::nullopt;
    return newsId;
}
