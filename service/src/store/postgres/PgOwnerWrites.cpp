// The owner's writes: company save and creation, premium, messages to followers.
#include "store/postgres/PgStore.h"
#include "store/postgres/PgTransaction.h"

// Saves the owner's fields and any new pictures in one transaction. Text fields and the position
// are overwritten with what `c` holds, while the switches, the offer date and the picture
// addresses change only when `write` gives them.
StoreResult PgStore::saveCompany(const Company& c, const CompanyWrite& write)
{
    auto db = m_pool.acquire();
    if (!db)
        return StoreResult::Failed;
    PgTransaction tx(*db);
    if (!tx.active())
        return StoreResult::Failed;
    if ((write.logo && !storePicture(*db, *write.logo)) || (write.offer && !storePicture(*db, *write.offer)))
        return StoreResult::Failed;
    // A switch that was not given becomes NULL, which COALESCE in the update turns into the stored
    // value; a plain 0 would switch it off.
    auto flag = [](bool given, bool value) {
        return given ? std::optional<std::int64_t>(value ? 1 : 0) : std::nullopt;
    };
    // The order of the adds is the numbering of the placeholders: the id is $1, the position $12
    // and $13, the switches $17 and $18, the picture addresses $20 and $21.
    PgParams p;
    p.add(c.id).add(c.nazev).add(c.ulice).add(c.mesto).add(c.psc).add(c.ico).add(c.telefon).add(c.email);
    p.add(c.www)
        .add(c.info)
        .add(c.nabidkaText)
        .add(c.lat)
        .add(c.lon)
        .add(c.facebook)
        .add(c.insta)
        .add(c.twitter);
    p.add(flag(write.jobs, c.prace)).add(flag(write.visibility, c.visible));
    // An empty date goes as NULL and keeps the stored one, so this update cannot clear an offer
    // date.
    p.addTextOrNull(write.offerDate, !write.offerDate.empty());
    p.addTextOrNull(c.urlImg, write.logo.has_value()).addTextOrNull(c.nabidkaUrl, write.offer.has_value());
    // The CASE branches test hidden_reason as stored. If a hidden company's owner switches it on,
    // visible stays 0 and owner_visible becomes 1; for one that is not hidden, visible becomes 1
    // and owner_visible NULL.
    const auto r =
        db->query("UPDATE company SET nazev = $2, ulice = $3, mesto = $4, psc = $5, ico = $6, "
                  "telefon = $7, email = $8, www = $9, info = $10, nabidka_text = $11, gps_lat = $12, "
                  "gps_lon = $13, facebook = $14, insta = $15, twitter = $16, "
                  "prace = COALESCE($17, prace), "
                  // While the operator hides the company the owner's switch is kept aside.
                  "visible = CASE WHEN hidden_reason IS NULL THEN COALESCE($18, visible) ELSE 0 END, "
                  "owner_visible = CASE WHEN hidden_reason IS NULL THEN NULL "
                  "ELSE COALESCE($18, owner_visible) END, "
                  "offer_date = COALESCE($19, offer_date), url_img = COALESCE($20, url_img), "
                  "nabidka_url = COALESCE($21, nabidka_url), updated_at = unixepoch() WHERE id = $1",
                  p);
    if (!r.ok())
        return StoreResult::Failed;
    // No row has this id. Leaving before the commit means the pictures are not committed either.
    if (r.affected() == 0)
        return StoreResult::NotFound;
    if (!tx.commit())
        return StoreResult::Failed;
    // Called after the commit, so that a fresh read caused by it finds the new row.
    companiesWritten(*db, c.id);
    return StoreResult::Ok;
}

std::optional<std::int64_t> PgStore::createCompany(const Company& company)
{
    auto db = m_pool.acquire();
    if (!db)
        return std::nullopt;
    PgTransaction tx(*db);
    if (!tx.active())
        return std::nullopt;
    CompanyImport item;
    item.company = company;
    // The caller's id is dropped; the id returned is the one `item` holds after insertCompany.
    item.company.id = 0;
    if (!insertCompany(*db, item) || !tx.commit())
        return std::nullopt;
    companiesWritten(*db, item.company.id);
    return item.company.id;
}

// Gives true when the free days were granted now, false when they had been used and only the
// request was recorded, and nothing when the company is unknown or a statement or the commit
// fails.
std::optional<bool> PgStore::requestPremium(std::int64_t companyId, std::int64_t userId,
                                            const std::string& freeEnd)
{
    auto db = m_pool.acquire();
    if (!db)
        return std::nullopt;
    PgTransaction tx(*db);
    if (!tx.active())
        return std::nullopt;
    // The test and the mark are one statement, so of two requests at once only one finds
    // free_days_used at 0 and gets the days.
    const auto grant =
        db->query("UPDATE company SET premium_end = $2, free_days_used = 1, updated_at = unixepoch() "
                  "WHERE id = $1 AND free_days_used = 0",
                  PgParams().add(companyId).add(freeEnd));
    if (!grant.ok())
        return std::nullopt;
    const bool granted = grant.affected() > 0;
    // Selecting from company makes an unknown id insert no row. That tells it apart from a company
    // whose free days are used, since the update above affects no row in either case.
    const auto record = db->query("INSERT INTO premium_request (company_id, user_id, free_days_granted) "
                                  "SELECT id, $2, $3 FROM company WHERE id = $1",
                                  PgParams().add(companyId).add(userId).add(granted));
    if (!record.ok() || record.affected() == 0 || !tx.commit())
        return std::nullopt;
    // Without a grant the company's row has not changed, so what is held in memory still stands.
    if (granted) {
        m_rows.invalidate({companyId});
        ++m_generation;
    }
    return granted;
}

// Stores a message, marks it unread for each follower's device and queues its pushes, all in one
// transaction. The caller must look at the result first: newsId and deliveries may be filled in
// even when a later step or the commit fails.
SentMessage PgStore::sendToFollowers(std::int64_t companyId, const std::string& message,
                                     const std::string& payload, std::int64_t at, std::int64_t since,
                                     std::int64_t maxMessages)
{
    SentMessage sent;
    auto db = m_pool.acquire();
    if (!db)
        return sent;
    PgTransaction tx(*db);
    if (!tx.active())
        return sent;
    // The company's row locked for the count and the new rows: two senders, on any instance, cannot both
    // take the last message.
    if (db->read("SELECT 1 FROM company WHERE id = $1 FOR UPDATE", PgParams().add(companyId)).empty()) {
        sent.result = StoreResult::NotFound;
        return sent;
    }
    // The operator may have lifted the limit for a while.
    const auto count =
        db->query("SELECT COUNT(*), (SELECT message_limit_lifted_until FROM company WHERE id = $1) "
                  "FROM news WHERE company_id = $1 AND created_at > $2",
                  PgParams().add(companyId).add(since));
    if (count.empty())
        return sent;
    // Refused only when the limit is reached and no lift is running. With maxMessages 3 and three
    // messages after `since`, a lift until 100 lets a message through at 99 but not at 100.
    if (count.integer(0, 0) >= maxMessages && count.integer(0, 1) <= at) {
        sent.result = StoreResult::Denied;
        return sent;
    }
    const auto news =
        db->query("INSERT INTO news (company_id, message, created_at) VALUES ($1, $2, $3) RETURNING id",
                  PgParams().add(companyId).add(message).add(at));
    if (news.empty())
        return sent;
    sent.newsId = news.integer(0, 0);
    const auto unread =
        db->query("INSERT INTO device_news (device_id, news_id) "
                  "SELECT device_id, $1 FROM follow WHERE company_id = $2 ON CONFLICT DO NOTHING",
                  PgParams().add(sent.newsId).add(companyId));
    if (!unread.ok())
        return sent;
    // $4 serves as both the creation time and the first attempt, so a push is due from the moment
    // of sending.
    const auto queue =
        db->query("INSERT INTO push_outbox (device_id, news_id, payload, next_attempt_at, created_at) "
                  "SELECT device_id, $1, $3, $4, $4 FROM follow WHERE company_id = $2 "
                  "ON CONFLICT DO NOTHING",
                  PgParams().add(sent.newsId).add(companyId).add(payload).add(at));
    if (!queue.ok())
        return sent;
    // Counts the rows queued now, so devices skipped by the conflict clause are not in it.
    sent.deliveries = queue.affected();
    // Heard by every instance's listener once this commits, so another instance's idle worker wakes too.
    if (sent.deliveries > 0 && !db->query("SELECT pg_notify('velmora_push', '')").ok())
        return sent;
    if (!tx.commit())
        return sent;
    sent.result = StoreResult::Ok;
    // Woken after the commit, since a worker that looked earlier would not see the new rows.
    if (sent.deliveries > 0)
        pushQueued();
    return sent;
}
