#include "store/sqlite/SqliteStore.h"

#include "geo/GeoMath.h"
#include "store/sqlite/Migrations.h"
#include "store/sqlite/Transaction.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace {

std::atomic<std::uint64_t> g_nextSerial{1};

constexpr std::string_view kCompanyColumns =
    "SELECT c.id, c.ico, c.nazev, IFNULL(c.category_id, 0), IFNULL(k.nazev, ''), c.telefon, c.email, c.www, "
    "c.nabidka_text, c.nabidka_url, c.info, c.url_img, c.gps_lat, c.gps_lon, c.ulice, c.mesto, c.psc, "
    "c.prace, c.visible, IFNULL(c.premium_end, ''), IFNULL(c.offer_date, ''), c.rating, c.twitter, "
    "c.facebook, c.insta, IFNULL(c.owner_id, 0) FROM company c LEFT JOIN category k ON k.id = c.category_id ";

Company readCompany(const Statement& s)
{
    Company c;
    c.id = s.integer(0);
    c.ico = s.text(1);
    c.nazev = s.text(2);
    c.categoryId = s.integer(3);
    c.kategorie = s.text(4);
    c.telefon = s.text(5);
    c.email = s.text(6);
    c.www = s.text(7);
    c.nabidkaText = s.text(8);
    c.nabidkaUrl = s.text(9);
    c.info = s.text(10);
    c.urlImg = s.text(11);
    c.lat = s.optionalReal(12);
    c.lon = s.optionalReal(13);
    c.ulice = s.text(14);
    c.mesto = s.text(15);
    c.psc = s.text(16);
    c.prace = s.integer(17) != 0;
    c.visible = s.integer(18) != 0;
    c.premiumEndDate = s.text(19);
    c.offerDate = s.text(20);
    c.hodnoceni = s.real(21);
    c.twitter = s.text(22);
    c.facebook = s.text(23);
    c.insta = s.text(24);
    c.ownerId = s.integer(25);
    return c;
}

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

constexpr std::string_view kUserColumns =
    "SELECT id, email, jmeno, prijmeni, ico, password_hash, IFNULL(facebook_id, '') FROM user ";

bool hasPosition(const Company& c)
{
    return c.lat && c.lon && *c.lat != 0 && *c.lon != 0;
}

// Words of the search text as FTS5 prefix strings: `"praha"* "pek"*`. Every word is quoted, so no
// text can reach the FTS5 query syntax; punctuation, Latin-1 signs and the general punctuation block
// (dashes, quotes) separate words like spaces do, so each string is one token.
std::string ftsQuery(const std::string& text)
{
    std::string query;
    std::string word;
    int words = 0;
    auto flush = [&] {
        if (!word.empty() && words < 8) {
            if (!query.empty())
                query += ' ';
            query += '"' + word + "\"*";
            ++words;
        }
        word.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c == 0xC2 && next >= 0xA0 && next <= 0xBF) {
            flush();
            ++i;
        } else if (c == 0xE2 && (next == 0x80 || next == 0x81) && i + 2 < text.size()) {
            flush();
            i += 2;
        } else if (c >= 0x80 || std::isalnum(c)) {
            word += text[i];
        } else {
            flush();
        }
    }
    flush();
    return query;
}

} // namespace

bool SqliteStore::open(const std::string& path, std::string& error)
{
    m_path = path;
    m_serial = g_nextSerial++;
    SqliteConnection* conn = db();
    if (!conn) {
        error = "cannot open " + path;
        return false;
    }
    if (!Migrations::apply(*conn, error))
        return false;
    if (!m_positions.load(*conn)) {
        error = "cannot read the company positions";
        return false;
    }
    return true;
}

SqliteConnection* SqliteStore::db()
{
    struct Cached {
        std::uint64_t serial;
        SqliteConnection* connection;
    };
    thread_local std::vector<Cached> cache;
    for (const auto& c : cache)
        if (c.serial == m_serial)
            return c.connection;
    auto connection = std::make_unique<SqliteConnection>();
    std::string error;
    if (!connection->open(m_path, error)) {
        std::fprintf(stderr, "sqlite: %s\n", error.c_str());
        return nullptr;
    }
    if (m_mmapBytes)
        connection->exec("PRAGMA mmap_size=" + std::to_string(m_mmapBytes));
    if (m_pageCacheKiB)
        connection->exec("PRAGMA cache_size=-" + std::to_string(m_pageCacheKiB));
    SqliteConnection* raw = connection.get();
    {
        const std::lock_guard lock(m_mutex);
        m_connections.push_back(std::move(connection));
    }
    cache.push_back({m_serial, raw});
    return raw;
}

std::vector<Category> SqliteStore::categories()
{
    std::vector<Category> out;
    auto* d = db();
    if (!d)
        return out;
    auto s = d->prepare("SELECT id, nazev FROM category ORDER BY id");
    while (s.step())
        out.push_back({s.integer(0), s.text(1)});
    return out;
}

std::vector<CompanyHit> SqliteStore::hits(const std::vector<Candidate>& candidates, const Box& box)
{
    std::vector<std::int64_t> ids;
    ids.reserve(candidates.size());
    for (const auto& c : candidates)
        ids.push_back(c.id);
    std::vector<CompanyHit> out;
    for (auto& company : companies(ids)) {
        // Distances from the rows themselves, exact whatever the index held.
        if (!company.visible || !hasPosition(company))
            continue;
        const double km = GeoMath::distanceKm(box.centerLat, box.centerLon, *company.lat, *company.lon);
        out.push_back({std::move(company), km});
    }
    // The candidates come nearly in order: sort positions, not the records, and move each once.
    std::vector<std::size_t> order(out.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&out](std::size_t a, std::size_t b) { return out[a].distanceKm < out[b].distanceKm; });
    std::vector<CompanyHit> sorted;
    sorted.reserve(out.size());
    for (const auto i : order)
        sorted.push_back(std::move(out[i]));
    return sorted;
}

std::vector<CompanyHit> SqliteStore::nearest(const Box& box, std::size_t offset, std::size_t limit)
{
    auto ids = m_positions.nearest(box, offset + limit, {});
    if (offset >= ids.size())
        return {};
    ids.erase(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(offset));
    return hits(ids, box);
}

std::vector<CompanyHit> SqliteStore::search(const SearchQuery& query)
{
    const Filter filter{query.jobsOnly, query.categoryId};
    const std::string words = ftsQuery(query.text);
    if (words.empty())
        return hits(m_positions.nearest(query.box, query.limit, filter), query.box);
    auto* d = db();
    if (!d || query.limit == 0)
        return {};
    // The index gives the matching ids in ascending order; their positions come from memory.
    const std::uint64_t generation = m_generation.load();
    auto matches = m_matches.find(words, generation);
    if (!matches) {
        auto ids = std::make_shared<std::vector<std::int64_t>>();
        auto s = d->prepare("SELECT rowid FROM company_fts WHERE company_fts MATCH ?1");
        s.bind(1, words);
        while (s.step())
            ids->push_back(s.integer(0));
        matches = ids;
        m_matches.put(words, generation, *matches);
    }
    const std::vector<std::int64_t>& ids = **matches;
    const Box& box = query.box;
    const double dLat = GeoMath::latitudeSpan(box.halfSideKm);
    const double dLon = GeoMath::longitudeSpan(box.halfSideKm, box.centerLat);
    // Ranked by a flat-earth distance, which needs no trigonometry per match; the half again as many
    // kept absorb its error before hits() orders them by great-circle distance.
    const double kmPerDegree = 1.0 / GeoMath::latitudeSpan(1.0);
    const double lonScale = std::cos(box.centerLat * std::numbers::pi / 180.0);
    std::vector<Candidate> found;
    m_positions.forEach(ids, [&](const PositionIndex::Entry& e) {
        const double dy = e.lat - box.centerLat, dx = e.lon - box.centerLon;
        if (std::abs(dy) > dLat || std::abs(dx) > dLon)
            return;
        if ((filter.jobsOnly && !e.jobs) || (filter.categoryId && e.categoryId != *filter.categoryId))
            return;
        found.push_back({e.id, kmPerDegree * std::sqrt(dy * dy + dx * dx * lonScale * lonScale)});
    });
    const std::size_t keep = std::min(query.limit + query.limit / 2, found.size());
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(keep), found.end(),
                      [](const Candidate& a, const Candidate& b) {
                          return a.distanceKm < b.distanceKm || (a.distanceKm == b.distanceKm && a.id < b.id);
                      });
    found.resize(keep);
    auto result = hits(found, box);
    if (result.size() > query.limit)
        result.resize(query.limit);
    return result;
}

std::optional<Company> SqliteStore::company(std::int64_t id)
{
    auto* d = db();
    if (!d)
        return std::nullopt;
    auto s = d->prepare(std::string(kCompanyColumns) + "WHERE c.id = ?1");
    s.bind(1, id);
    if (!s.step())
        return std::nullopt;
    return readCompany(s);
}

std::vector<Company> SqliteStore::companies(const std::vector<std::int64_t>& ids)
{
    std::vector<Company> out;
    auto* d = db();
    if (!d || ids.empty())
        return out;
    // One statement reads them all, in one snapshot: the ids go in as a bound JSON array.
    std::string list = "[";
    for (const auto id : ids) {
        if (list.size() > 1)
            list += ',';
        list += std::to_string(id);
    }
    list += ']';
    auto s = d->prepare(std::string(kCompanyColumns) + "WHERE c.id IN (SELECT value FROM json_each(?1))");
    s.bind(1, list);
    std::unordered_map<std::int64_t, Company> byId;
    byId.reserve(ids.size());
    while (s.step()) {
        Company c = readCompany(s);
        const auto id = c.id;
        byId.emplace(id, std::move(c));
    }
    out.reserve(byId.size());
    for (const auto id : ids)
        if (auto it = byId.find(id); it != byId.end()) {
            out.push_back(std::move(it->second));
            byId.erase(it); // each once, in the order asked
        }
    return out;
}

std::vector<Company> SqliteStore::companiesOfOwner(std::int64_t userId)
{
    std::vector<Company> out;
    auto* d = db();
    if (!d || userId <= 0)
        return out;
    auto s = d->prepare(std::string(kCompanyColumns) + "WHERE c.owner_id = ?1 ORDER BY c.id");
    s.bind(1, userId);
    while (s.step())
        out.push_back(readCompany(s));
    return out;
}

std::vector<std::int64_t> SqliteStore::companyIdsOfOwner(std::int64_t userId)
{
    std::vector<std::int64_t> out;
    auto* d = db();
    if (!d)
        return out;
    auto s = d->prepare("SELECT id FROM company WHERE owner_id = ?1 ORDER BY id");
    s.bind(1, userId);
    while (s.step())
        out.push_back(s.integer(0));
    return out;
}

void SqliteStore::indexCompany(const Company& c, bool fresh)
{
    // The search index follows the rows by itself (triggers of the schema); the positions are in memory.
    ++m_generation;
    if (fresh)
        return;
    m_positions.erase(c.id);
    if (c.visible && hasPosition(c))
        m_positions.put({c.id, static_cast<float>(*c.lat), static_cast<float>(*c.lon),
                         static_cast<std::int32_t>(c.categoryId), c.prace});
}

bool SqliteStore::setMissingPosition(std::int64_t id, double lat, double lon)
{
    auto* d = db();
    if (!d)
        return false;
    Transaction tx(*d);
    if (!tx.active())
        return false;
    auto s =
        d->prepare("UPDATE company SET gps_lat = ?2, gps_lon = ?3, updated_at = unixepoch() "
                   "WHERE id = ?1 AND (gps_lat IS NULL OR gps_lon IS NULL OR gps_lat = 0 OR gps_lon = 0)");
    if (!s.bind(1, id).bind(2, lat).bind(3, lon).run() || d->changes() == 0)
        return false;
    const auto c = company(id);
    if (!c)
        return false;
    indexCompany(*c, false);
    return tx.commit();
}

std::optional<std::vector<OpeningDay>> SqliteStore::openingHours(std::int64_t companyId)
{
    auto* d = db();
    if (!d)
        return std::nullopt;
    auto exists = d->prepare("SELECT 1 FROM company WHERE id = ?1");
    if (!exists.bind(1, companyId).step())
        return std::nullopt;
    std::vector<OpeningDay> week;
    auto s = d->prepare("SELECT from_text, until_text FROM opening_hours WHERE company_id = ?1 ORDER BY day");
    s.bind(1, companyId);
    while (s.step())
        week.push_back({s.text(0), s.text(1)});
    return week;
}

StoreResult SqliteStore::saveOpeningHours(std::int64_t companyId, const std::vector<OpeningDay>& week)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    Transaction tx(*d);
    if (!tx.active())
        return StoreResult::Failed;
    auto exists = d->prepare("SELECT 1 FROM company WHERE id = ?1");
    if (!exists.bind(1, companyId).step())
        return StoreResult::NotFound;
    auto clear = d->prepare("DELETE FROM opening_hours WHERE company_id = ?1");
    if (!clear.bind(1, companyId).run())
        return StoreResult::Failed;
    for (std::size_t day = 0; day < week.size() && day < 7; ++day) {
        auto s = d->prepare("INSERT INTO opening_hours (company_id, day, from_text, until_text) "
                            "VALUES (?1, ?2, ?3, ?4)");
        s.bind(1, companyId).bind(2, static_cast<std::int64_t>(day)).bind(3, week[day].from);
        if (!s.bind(4, week[day].until).run())
            return StoreResult::Failed;
    }
    return tx.commit() ? StoreResult::Ok : StoreResult::Failed;
}

std::string SqliteStore::shareHash(std::int64_t companyId, const std::string& fresh)
{
    auto* d = db();
    if (!d)
        return {};
    auto set = d->prepare("UPDATE company SET share_hash = ?2 WHERE id = ?1 AND share_hash IS NULL");
    set.bind(1, companyId).bind(2, fresh).run();
    auto get = d->prepare("SELECT share_hash FROM company WHERE id = ?1");
    get.bind(1, companyId);
    return get.step() ? get.text(0) : std::string{};
}

std::optional<std::int64_t> SqliteStore::companyByShareHash(const std::string& hash)
{
    auto* d = db();
    if (!d)
        return std::nullopt;
    auto s = d->prepare("SELECT id FROM company WHERE share_hash = ?1");
    s.bind(1, hash);
    if (!s.step())
        return std::nullopt;
    return s.integer(0);
}

std::vector<News> SqliteStore::companyNews(std::int64_t companyId, std::size_t limit)
{
    std::vector<News> out;
    auto* d = db();
    if (!d)
        return out;
    auto s = d->prepare("SELECT id, company_id, message, created_at FROM news WHERE company_id = ?1 "
                        "ORDER BY created_at DESC, id DESC LIMIT ?2");
    s.bind(1, companyId).bind(2, static_cast<std::int64_t>(limit));
    while (s.step())
        out.push_back({s.integer(0), s.integer(1), s.text(2), s.integer(3)});
    return out;
}

std::optional<std::int64_t> SqliteStore::deviceId(const std::string& token, const std::string& os,
                                                  bool create)
{
    auto* d = db();
    if (create) {
        auto insert =
            d->prepare("INSERT INTO device (token, os) VALUES (?1, ?2) ON CONFLICT (token, os) DO NOTHING");
        if (!insert.bind(1, token).bind(2, os).run())
            return std::nullopt;
    }
    auto s = d->prepare("SELECT id FROM device WHERE token = ?1 AND os = ?2");
    s.bind(1, token).bind(2, os);
    if (!s.step())
        return std::nullopt;
    return s.integer(0);
}

StoreResult SqliteStore::follow(const std::string& token, const std::string& os,
                                const std::vector<std::int64_t>& companyIds)
{
    // Unknown companies are skipped rather than failing the rest.
    return changeFollows(
        token, os, companyIds, true,
        "INSERT OR IGNORE INTO follow (device_id, company_id) SELECT ?1, id FROM company WHERE id = ?2");
}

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
        auto s = d->prepare(sql);
        if (!s.bind(1, *device).bind(2, id).run())
            return StoreResult::Failed;
    }
    return tx.commit() ? StoreResult::Ok : StoreResult::Failed;
}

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

std::vector<std::int64_t> SqliteStore::followedBy(const std::string& token)
{
    std::vector<std::int64_t> out;
    auto* d = db();
    if (!d)
        return out;
    auto s = d->prepare("SELECT DISTINCT f.company_id FROM device dv JOIN follow f ON f.device_id = dv.id "
                        "WHERE dv.token = ?1 ORDER BY f.company_id");
    s.bind(1, token);
    while (s.step())
        out.push_back(s.integer(0));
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
        auto s = d->prepare("UPDATE device SET push_platform = 'desktop', user_id = "
                            "(SELECT id FROM user WHERE id = ?2), registered_at = unixepoch() WHERE token = ?1");
        if (!s.bind(1, token).bind(2, userId).run())
            return StoreResult::Failed;
        if (d->changes() > 0)
            return StoreResult::Ok;
    }
    const std::string os = platform == "ios" ? "iOS" : "Android";
    auto s = d->prepare("INSERT INTO device (token, os, push_platform, user_id) "
                        "VALUES (?1, ?2, ?3, (SELECT id FROM user WHERE id = ?4)) "
                        "ON CONFLICT (token, os) DO UPDATE SET push_platform = excluded.push_platform, "
                        "user_id = excluded.user_id, registered_at = unixepoch()");
    return s.bind(1, token).bind(2, os).bind(3, platform).bind(4, userId).run() ? StoreResult::Ok
                                                                                : StoreResult::Failed;
}

std::vector<News> SqliteStore::unreadNews(const std::string& token)
{
    std::vector<News> out;
    auto* d = db();
    if (!d)
        return out;
    auto s = d->prepare("SELECT n.id, n.company_id, n.message, n.created_at FROM device dv "
                        "JOIN device_news dn ON dn.device_id = dv.id JOIN news n ON n.id = dn.news_id "
                        "WHERE dv.token = ?1 AND dn.read = 0 GROUP BY n.id "
                        "ORDER BY n.created_at DESC, n.id DESC LIMIT 200");
    s.bind(1, token);
    while (s.step())
        out.push_back({s.integer(0), s.integer(1), s.text(2), s.integer(3)});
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
    return d->changes() > 0 ? StoreResult::Ok : StoreResult::NotFound;
}

StoreResult SqliteStore::markCompanyRead(const std::string& token, std::int64_t companyId)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    auto exists = d->prepare("SELECT 1 FROM company WHERE id = ?1");
    if (!exists.bind(1, companyId).step())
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
    if (!s.bind(1, companyId).bind(2, message).bind(3, at).run() || d->changes() == 0)
        return std::nullopt;
    const std::int64_t newsId = d->lastInsertId();
    auto fanOut = d->prepare("INSERT OR IGNORE INTO device_news (device_id, news_id) "
                             "SELECT device_id, ?1 FROM follow WHERE company_id = ?2");
    if (!fanOut.bind(1, newsId).bind(2, companyId).run() || !tx.commit())
        return std::nullopt;
    return newsId;
}

std::optional<User> SqliteStore::userByEmail(const std::string& email)
{
    auto* d = db();
    if (!d)
        return std::nullopt;
    auto s = d->prepare(std::string(kUserColumns) + "WHERE email = ?1");
    s.bind(1, email);
    if (!s.step())
        return std::nullopt;
    return readUser(s);
}

std::optional<User> SqliteStore::user(std::int64_t id)
{
    auto* d = db();
    if (!d)
        return std::nullopt;
    auto s = d->prepare(std::string(kUserColumns) + "WHERE id = ?1");
    s.bind(1, id);
    if (!s.step())
        return std::nullopt;
    return readUser(s);
}

std::optional<std::int64_t> SqliteStore::createUser(const User& u)
{
    auto* d = db();
    if (!d)
        return std::nullopt;
    auto s = d->prepare("INSERT INTO user (id, email, jmeno, prijmeni, ico, password_hash, facebook_id) "
                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    s.bind(1, u.id > 0 ? std::optional<std::int64_t>(u.id) : std::nullopt).bind(2, u.email).bind(3, u.jmeno);
    s.bind(4, u.prijmeni).bind(5, u.ico).bind(6, u.passwordHash);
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
    auto* d = db();
    if (!d || facebookId.empty())
        return std::nullopt;
    auto s = d->prepare(std::string(kUserColumns) + "WHERE facebook_id = ?1");
    s.bind(1, facebookId);
    if (!s.step())
        return std::nullopt;
    return readUser(s);
}

StoreResult SqliteStore::setFacebookId(std::int64_t userId, const std::string& facebookId)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    auto taken = d->prepare("SELECT id FROM user WHERE facebook_id = ?1 AND id <> ?2");
    taken.bind(1, facebookId).bind(2, userId);
    if (taken.step())
        return StoreResult::Denied;
    auto s = d->prepare("UPDATE user SET facebook_id = ?2 WHERE id = ?1");
    if (!s.bind(1, userId).bind(2, facebookId).run())
        return StoreResult::Failed;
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

std::vector<std::int64_t> SqliteStore::ownersByIco(const std::string& ico)
{
    std::vector<std::int64_t> owners;
    auto* d = db();
    if (!d || ico.empty())
        return owners;
    auto s = d->prepare("SELECT IFNULL(owner_id, 0) FROM company WHERE ico = ?1");
    s.bind(1, ico);
    while (s.step())
        owners.push_back(s.integer(0));
    return owners;
}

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
    auto s = d->prepare("INSERT INTO login_token (token_hash, user_id, created_at, last_used_at) "
                        "VALUES (?1, ?2, ?3, ?3)");
    return s.bindBlob(1, tokenHash).bind(2, userId).bind(3, now).run() ? StoreResult::Ok
                                                                       : StoreResult::Failed;
}

std::optional<std::int64_t> SqliteStore::userByLoginToken(const std::string& tokenHash)
{
    auto* d = db();
    if (!d)
        return std::nullopt;
    const std::int64_t now = std::time(nullptr);
    std::int64_t user = 0, lastUsed = 0;
    {
        auto s = d->prepare("SELECT user_id, last_used_at FROM login_token WHERE token_hash = ?1 "
                            "AND created_at > ?2 AND last_used_at > ?3");
        s.bindBlob(1, tokenHash)
            .bind(2, now - m_tokenLimits.lifetimeSeconds)
            .bind(3, now - m_tokenLimits.idleSeconds);
        if (!s.step())
            return std::nullopt;
        user = s.integer(0);
        lastUsed = s.integer(1);
    }
    // Marked used at most once a minute: owner actions come in bursts.
    if (lastUsed < now - 60) {
        auto touch = d->prepare("UPDATE login_token SET last_used_at = ?2 WHERE token_hash = ?1");
        touch.bindBlob(1, tokenHash).bind(2, now).run();
    }
    return user;
}

bool SqliteStore::ownsCompany(std::int64_t userId, std::int64_t companyId)
{
    auto* d = db();
    if (!d)
        return false;
    auto s = d->prepare("SELECT 1 FROM company WHERE id = ?1 AND owner_id = ?2");
    return s.bind(1, companyId).bind(2, userId).step();
}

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

std::optional<std::int64_t> SqliteStore::takeResetToken(const std::string& tokenHash, std::int64_t now)
{
    auto* d = db();
    if (!d)
        return std::nullopt;
    Transaction tx(*d);
    if (!tx.active())
        return std::nullopt;
    auto s = d->prepare("SELECT user_id, expires_at FROM password_reset WHERE token_hash = ?1");
    s.bindBlob(1, tokenHash);
    if (!s.step())
        return std::nullopt;
    const std::int64_t userId = s.integer(0);
    const bool fresh = s.integer(1) > now;
    auto spend = d->prepare("DELETE FROM password_reset WHERE token_hash = ?1");
    if (!spend.bindBlob(1, tokenHash).run() || !tx.commit() || !fresh)
        return std::nullopt;
    return userId;
}

std::optional<double> SqliteStore::rate(std::int64_t userId, std::int64_t companyId, int value)
{
    auto* d = db();
    if (!d)
        return std::nullopt;
    Transaction tx(*d);
    if (!tx.active())
        return std::nullopt;
    auto upsert = d->prepare("INSERT INTO rating (user_id, company_id, value) "
                             "SELECT u.id, c.id, ?3 FROM user u, company c WHERE u.id = ?1 AND c.id = ?2 "
                             "ON CONFLICT (user_id, company_id) DO UPDATE SET value = excluded.value, "
                             "rated_at = unixepoch()");
    if (!upsert.bind(1, userId).bind(2, companyId).bind(3, value).run() || d->changes() == 0)
        return std::nullopt;
    auto mean =
        d->prepare("UPDATE company SET rating = (SELECT AVG(value) FROM rating WHERE company_id = ?1) "
                   "WHERE id = ?1 RETURNING rating");
    mean.bind(1, companyId);
    if (!mean.step())
        return std::nullopt;
    const double result = mean.real(0);
    mean.run();
    if (!tx.commit())
        return std::nullopt;
    ++m_generation;
    return result;
}

StoreResult SqliteStore::recordEvents(const std::vector<AnalyticsEvent>& events)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    Transaction tx(*d);
    if (!tx.active())
        return StoreResult::Failed;
    for (const auto& e : events) {
        auto s = d->prepare(
            "INSERT INTO analytics_event (name, distinct_id, time, properties) VALUES (?1, ?2, ?3, ?4)");
        if (!s.bind(1, e.name).bind(2, e.distinctId).bind(3, e.time).bind(4, e.propertiesJson).run())
            return StoreResult::Failed;
    }
    return tx.commit() ? StoreResult::Ok : StoreResult::Failed;
}

bool SqliteStore::insertCompany(CompanyImport& item)
{
    auto* d = db();
    Company& c = item.company;
    if (!item.ratings.empty()) {
        std::unordered_map<std::int64_t, int> latest;
        for (const auto& [userId, value] : item.ratings)
            latest[userId] = value;
        double sum = 0;
        for (const auto& [userId, value] : latest)
            sum += value;
        c.hodnoceni = sum / static_cast<double>(latest.size());
    }
    auto s = d->prepare("INSERT INTO company (id, ico, nazev, category_id, telefon, email, www, "
                        "nabidka_text, nabidka_url, info, "
                        "url_img, gps_lat, gps_lon, ulice, mesto, psc, prace, visible, premium_end, "
                        "offer_date, rating, twitter, "
                        "facebook, insta, owner_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, "
                        "?12, ?13, ?14, ?15, "
                        "?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25)");
    auto optionalId = [](std::int64_t v) { return v > 0 ? std::optional<std::int64_t>(v) : std::nullopt; };
    s.bind(1, optionalId(c.id)).bind(2, c.ico).bind(3, c.nazev).bind(4, optionalId(c.categoryId));
    s.bind(5, c.telefon).bind(6, c.email).bind(7, c.www).bind(8, c.nabidkaText).bind(9, c.nabidkaUrl);
    s.bind(10, c.info).bind(11, c.urlImg).bind(12, c.lat).bind(13, c.lon).bind(14, c.ulice).bind(15, c.mesto);
    s.bind(16, c.psc).bind(17, c.prace ? 1 : 0).bind(18, c.visible ? 1 : 0);
    if (c.premiumEndDate.empty())
        s.bindNull(19);
    else
        s.bind(19, c.premiumEndDate);
    if (c.offerDate.empty())
        s.bindNull(20);
    else
        s.bind(20, c.offerDate);
    s.bind(21, c.hodnoceni)
        .bind(22, c.twitter)
        .bind(23, c.facebook)
        .bind(24, c.insta)
        .bind(25, optionalId(c.ownerId));
    if (!s.run())
        return false;
    c.id = d->lastInsertId();
    indexCompany(c, true);
    for (std::size_t day = 0; day < item.hours.size() && day < 7; ++day) {
        auto h = d->prepare(
            "INSERT INTO opening_hours (company_id, day, from_text, until_text) VALUES (?1, ?2, ?3, ?4)");
        h.bind(1, c.id).bind(2, static_cast<std::int64_t>(day)).bind(3, item.hours[day].from);
        if (!h.bind(4, item.hours[day].until).run())
            return false;
    }
    for (const auto& n : item.news) {
        auto h = d->prepare("INSERT INTO news (company_id, message, created_at) VALUES (?1, ?2, ?3)");
        if (!h.bind(1, c.id).bind(2, n.message).bind(3, n.createdAt).run())
            return false;
    }
    // The latest rating of each user counts; the company's mean was set from the same list above.
    for (const auto& [userId, value] : item.ratings) {
        auto r = d->prepare("INSERT OR REPLACE INTO rating (user_id, company_id, value) VALUES (?1, ?2, ?3)");
        if (!r.bind(1, userId).bind(2, c.id).bind(3, value).run())
            return false;
    }
    return true;
}

StoreResult SqliteStore::importCatalogue(const std::vector<Category>& categories,
                                         const std::vector<User>& users,
                                         const std::function<bool(CompanyImport&)>& nextCompany,
                                         const std::function<void(std::size_t)>& progress)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    // A large import runs in one transaction with a big page cache and the references checked once at
    // the end instead of row by row.
    d->exec("PRAGMA cache_size=-1048576");
    d->exec("PRAGMA foreign_keys=OFF");
    struct Restore {
        SqliteConnection* d;
        std::size_t kib;
        ~Restore()
        {
            d->exec("PRAGMA cache_size=-" + std::to_string(kib));
            d->exec("PRAGMA foreign_keys=ON");
        }
    } restore{d, m_pageCacheKiB ? m_pageCacheKiB : 2000};
    Transaction tx(*d);
    if (!tx.active())
        return StoreResult::Failed;
    // The search index holds each company's category name: a renamed category means indexing anew.
    bool renamed = false;
    for (const auto& k : categories) {
        auto before = d->prepare("SELECT nazev FROM category WHERE id = ?1");
        if (before.bind(1, k.id).step() && before.text(0) != k.nazev)
            renamed = true;
        auto s = d->prepare("INSERT OR REPLACE INTO category (id, nazev) VALUES (?1, ?2)");
        if (!s.bind(1, k.id).bind(2, k.nazev).run())
            return StoreResult::Failed;
    }
    for (const auto& u : users)
        if (!createUser(u))
            return StoreResult::Failed;
    // Merging search segments once at the end is far cheaper than after every batch.
    d->exec("INSERT INTO company_fts (company_fts, rank) VALUES ('automerge', 0)");
    std::size_t count = 0;
    CompanyImport item;
    while (nextCompany(item)) {
        if (!insertCompany(item)) {
            std::fprintf(stderr, "import: company %s: %s\n", item.company.nazev.c_str(),
                         d->lastError().c_str());
            return StoreResult::Failed;
        }
        ++count;
        if (progress && count % 10000 == 0)
            progress(count);
        item = CompanyImport{};
    }
    {
        auto dangling = d->prepare("PRAGMA foreign_key_check");
        if (dangling.step()) {
            std::fprintf(stderr, "import: a %s refers to something that does not exist\n",
                         dangling.text(0).c_str());
            return StoreResult::Failed;
        }
    }
    if (renamed && !d->exec("INSERT INTO company_fts (company_fts) VALUES ('rebuild')"))
        return StoreResult::Failed;
    if (!d->exec("INSERT INTO company_fts (company_fts) VALUES ('optimize')") ||
        !d->exec("INSERT INTO company_fts (company_fts, rank) VALUES ('automerge', 4)"))
        return StoreResult::Failed;
    if (progress)
        progress(count);
    if (!tx.commit())
        return StoreResult::Failed;
    ++m_generation;
    return m_positions.load(*d) ? StoreResult::Ok : StoreResult::Failed;
}

std::int64_t SqliteStore::companyCount()
{
    auto* d = db();
    if (!d)
        return 0;
    auto s = d->prepare("SELECT COUNT(*) FROM company");
    return s.step() ? s.integer(0) : 0;
}
