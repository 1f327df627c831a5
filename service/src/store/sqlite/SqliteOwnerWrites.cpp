// The owner's writes: company save and creation, premium, messages to followers.
#include "store/sqlite/SqliteStore.h"
#include "store/sqlite/Transaction.h"

namespace {

// Saves what an owner changes, each call in one transaction on the calling thread's connection,
// and reports success only once the commit has gone through. Saving and creating a company read
// the row back inside the transaction and hand that copy to indexCompany, so the in-memory
// positions follow the stored values. A premium grant moves the catalogue generation itself, and a
// message wakes the push side, both after the commit. Optional values are bound as null, which the
// company update reads as "keep what is stored".
Statement& bindTextOrNull(Statement& s, int index, const std::string& value, bool given)
{
    return given ? s.bind(index, value) : s.bindNull(index);
}

} // namespace

StoreResult SqliteStore::saveCompany(const Company& c, const CompanyWrite& write)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    Transaction tx(*d);
    if (!tx.active())
        return StoreResult::Failed;
    // Stored in the company's own transaction, so the pictures and the row that refers to them are
    // committed together.
    if ((write.logo && !storePicture(*write.logo)) || (write.offer && !storePicture(*write.offer)))
        return StoreResult::Failed;
    // Parameters 2 to 16 overwrite their columns, so the caller must pass the complete company; 17
    // to 21 keep the stored value when null. The right-hand sides see the row as it was before the
    // update. For a hidden company, an owner switching it on (?18 = 1) leaves visible at 0 and
    // sets owner_visible to 1.
    auto s = d->prepare("UPDATE company SET nazev = ?2, ulice = ?3, mesto = ?4, psc = ?5, ico = ?6, telefon "
                        "= ?7, email = ?8, "
                        "www = ?9, info = ?10, nabidka_text = ?11, gps_lat = ?12, gps_lon = ?13, facebook = "
                        "?14, insta = ?15, "
                        "twitter = ?16, prace = IFNULL(?17, prace), "
                        // While the operator hides the company the owner's switch is kept aside.
                        "visible = IIF(hidden_reason IS NULL, IFNULL(?18, visible), 0), "
                        "owner_visible = IIF(hidden_reason IS NULL, NULL, IFNULL(?18, owner_visible)), "
                        "offer_date = IFNULL(?19, offer_date), url_img = IFNULL(?20, url_img), "
                        "nabidka_url = IFNULL(?21, nabidka_url), updated_at = unixepoch() WHERE id = ?1");
    s.bind(1, c.id).bind(2, c.nazev).bind(3, c.ulice).bind(4, c.mesto).bind(5, c.psc).bind(6, c.ico);
    s.bind(7, c.telefon).bind(8, c.email).bind(9, c.www).bind(10, c.info).bind(11, c.nabidkaText);
    s.bind(12, c.lat).bind(13, c.lon).bind(14, c.facebook).bind(15, c.insta).bind(16, c.twitter);
    // Three outcomes: null when the field was not sent, otherwise 1 or 0, so an explicit "no"
    // differs from silence.
    auto flag = [](bool given, bool value) {
        return given ? std::optional<std::int64_t>(value ? 1 : 0) : std::nullopt;
    };
    s.bind(17, flag(write.jobs, c.prace)).bind(18, flag(write.visibility, c.visible));
    // An empty date keeps the old one; the two addresses below change only along with a new
    // picture.
    bindTextOrNull(s, 19, write.offerDate, !write.offerDate.empty());
    bindTextOrNull(s, 20, c.urlImg, write.logo.has_value());
    bindTextOrNull(s, 21, c.nabidkaUrl, write.offer.has_value());
    if (!s.run())
        return StoreResult::Failed;
    // SQLite counts a matched row even if its values stay the same, so zero means that no company
    // has this id.
    if (d->changes() == 0)
        return StoreResult::NotFound;
    // Indexed from the row as saved, so the lists show exactly what the detail shows.
    const auto saved = company(c.id);
    if (!saved)
        return StoreResult::Failed;
    indexCompany(*saved, false);
    if (!tx.commit())
        return StoreResult::Failed;
    return StoreResult::Ok;
}

std::optional<std::int64_t> SqliteStore::createCompany(const Company& company)
{
    auto* d = db();
    if (!d)
        return std::nullopt;
    Transaction tx(*d);
    if (!tx.active())
        return std::nullopt;
    CompanyImport item;
    item.company = company;
    // Drops the id the caller passed; the new one is read from item after the insert.
    item.company.id = 0;
    if (!insertCompany(item))
        return std::nullopt;
    // insertCompany leaves the in-memory position to the end of an import; here there is no import.
    const auto saved = this->company(item.company.id);
    if (!saved)
        return std::nullopt;
    indexCompany(*saved, false);
    if (!tx.commit())
        return std::nullopt;
    return item.company.id;
}

std::optional<bool> SqliteStore::requestPremium(std::int64_t companyId, std::int64_t userId,
                                                const std::string& freeEnd)
{
    auto* d = db();
    if (!d)
        return std::nullopt;
    Transaction tx(*d);
    if (!tx.active())
        return std::nullopt;
    // The free days are given once: the first request sets free_days_used to 1, and a second
    // matches no row and leaves premium_end alone.
    auto grant =
        d->prepare("UPDATE company SET premium_end = ?2, free_days_used = 1, updated_at = unixepoch() "
                   "WHERE id = ?1 AND free_days_used = 0");
    if (!grant.bind(1, companyId).bind(2, freeEnd).run())
        return std::nullopt;
    // Must be read before the insert below, which replaces the connection's change count.
    const bool granted = d->changes() > 0;
    // Selecting from company inserts nothing for an unknown id, and that ends as none. A result of
    // false therefore means a recorded request without free days.
    auto record = d->prepare("INSERT INTO premium_request (company_id, user_id, free_days_granted) "
                             "SELECT id, ?2, ?3 FROM company WHERE id = ?1");
    if (!record.bind(1, companyId).bind(2, userId).bind(3, granted ? 1 : 0).run() || d->changes() == 0 ||
        !tx.commit())
        return std::nullopt;
    if (granted)
        ++m_generation;
    return granted;
}

SentMessage SqliteStore::sendToFollowers(std::int64_t companyId, const std::string& message,
                                         const std::string& payload, std::int64_t at, std::int64_t since,
                                         std::int64_t maxMessages)
{
    SentMessage sent;
    auto* d = db();
    if (!d)
        return sent;
    // The count and the new rows under one write lock: two senders cannot both take the last message.
    Transaction tx(*d);
    if (!tx.active())
        return sent;
    if (!exists("SELECT 1 FROM company WHERE id = ?1", companyId)) {
        sent.result = StoreResult::NotFound;
        return sent;
    }
    // The operator may have lifted the limit for a while.
    auto count = d->prepare("SELECT COUNT(*), (SELECT message_limit_lifted_until FROM company WHERE id = ?1) "
                            "FROM news WHERE company_id = ?1 AND created_at > ?2");
    if (!count.bind(1, companyId).bind(2, since).step())
        return sent;
    // With a maximum of 2, two messages after `since` and `at` = 1000, a limit lifted until 1000
    // still denies the message, while 1001 lets it through.
    if (count.integer(0) >= maxMessages && count.integer(1) <= at) {
        sent.result = StoreResult::Denied;
        return sent;
    }
    auto news = d->prepare("INSERT INTO news (company_id, message, created_at) VALUES (?1, ?2, ?3)");
    if (!news.bind(1, companyId).bind(2, message).bind(3, at).run())
        return sent;
    // Taken before the next inserts, which can change the connection's last row id.
    sent.newsId = d->lastInsertId();
    auto unread = d->prepare("INSERT OR IGNORE INTO device_news (device_id, news_id) "
                             "SELECT device_id, ?1 FROM follow WHERE company_id = ?2");
    if (!unread.bind(1, sent.newsId).bind(2, companyId).run())
        return sent;
    // Due from `at` on, so a worker can claim the rows without waiting.
    auto queue =
        d->prepare("INSERT OR IGNORE INTO push_outbox (device_id, news_id, payload, next_attempt_at, "
                   "created_at) SELECT device_id, ?1, ?3, ?4, ?4 FROM follow WHERE company_id = ?2");
    if (!queue.bind(1, sent.newsId).bind(2, companyId).bind(3, payload).bind(4, at).run())
        return sent;
    sent.deliveries = d->changes();
    if (!tx.commit())
        return sent;
    sent.result = StoreResult::Ok;
    // Only after the commit can other connections see the queued rows. Without followers the
    // message is still saved and the result is Ok, with nothing to wake.
    if (sent.deliveries > 0)
        pushQueued();
    return sent;
}
