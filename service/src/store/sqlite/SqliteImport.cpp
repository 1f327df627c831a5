// Importing a catalogue: categories, owners and companies with their hours, news and ratings in one
// transaction.
#include "store/RowOrder.h"
#include "store/sqlite/SqliteStore.h"
#include "store/sqlite/Transaction.h"

#include <cstdio>

// Writes one company and the rows that hang on it, for the loop in importCatalogue, which owns the
// transaction and has already checked that db() gives a connection. The item is changed on the
// way: it comes back with its computed rating and stored id. A false answer may leave some of the
// rows written, so the caller has to give up the whole transaction.
bool SqliteStore::insertCompany(CompanyImport& item)
{
    auto* d = db();
    Company& c = item.company;
    c.hodnoceni = RowOrder::importedRating(item);
    auto s = d->prepare("INSERT INTO company (id, ico, nazev, category_id, telefon, email, www, "
                        "nabidka_text, nabidka_url, info, "
                        "url_img, gps_lat, gps_lon, ulice, mesto, psc, prace, visible, premium_end, "
                        "offer_date, rating, twitter, "
                        "facebook, insta, owner_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, "
                        "?12, ?13, ?14, ?15, "
                        "?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25)");
    // Ids of 0 or below mean "none" and go in as NULL: owner 0 becomes NULL, which the reference
    // check passes over, while 42 stays 42.
    auto optionalId = [](std::int64_t v) { return v > 0 ? std::optional<std::int64_t>(v) : std::nullopt; };
    s.bind(1, optionalId(c.id)).bind(2, c.ico).bind(3, c.nazev).bind(4, optionalId(c.categoryId));
    s.bind(5, c.telefon).bind(6, c.email).bind(7, c.www).bind(8, c.nabidkaText).bind(9, c.nabidkaUrl);
    s.bind(10, c.info).bind(11, c.urlImg).bind(12, c.lat).bind(13, c.lon).bind(14, c.ulice).bind(15, c.mesto);
    s.bind(16, c.psc).bind(17, c.prace ? 1 : 0).bind(18, c.visible ? 1 : 0);
    // No date is stored as NULL, which the catalogue's reads turn back into an empty text.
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
    // Read before the inserts below, which move the connection's last id on; the hours, news and
    // ratings need it where SQLite chose the id.
    c.id = d->lastInsertId();
    // As a fresh row this only raises the generation; positions and words are loaded in one go
    // after the commit.
    indexCompany(c, true);
    // The place in the list is the day's number, so of nine entries only 0 to 6 are stored.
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
    // Declared before the transaction and so destroyed after it, on every return, when
    // foreign_keys=ON takes effect again.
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
        // The old name has to be read before the replace below overwrites it. A new id gives no
        // row and does not count as renamed.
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
        // insertCompany left its id in the item; without a reset, a field the callback does not
        // fill would carry over to the next company.
        item = CompanyImport{};
    }
    {
        // Gives one row for each broken reference in the whole database, older rows included, with
        // the referring table's name first.
        auto dangling = d->prepare("PRAGMA foreign_key_check");
        if (dangling.step()) {
            std::fprintf(stderr, "import: a %s refers to something that does not exist\n",
                         dangling.text(0).c_str());
            return StoreResult::Failed;
        }
    }
    // Indexing anew comes before the merge below, so that its segments are merged too.
    if (renamed && !d->exec("INSERT INTO company_fts (company_fts) VALUES ('rebuild')"))
        return StoreResult::Failed;
    if (!d->exec("INSERT INTO company_fts (company_fts) VALUES ('optimize')") ||
        !d->exec("INSERT INTO company_fts (company_fts, rank) VALUES ('automerge', 4)"))
        return StoreResult::Failed;
    // The exact total: 25000 companies report 10000, 20000 and then 25000.
    if (progress)
        progress(count);
    // The step before the commit, where set, renders at most 1000 listed companies; the sweep does
    // the rest.
    if (!tx.commit())
        return StoreResult::Failed;
    // Raised again now that other connections can see the rows, so that matches kept during the
    // import are not reused.
    ++m_generation;
    // Failed here concerns only the lists in memory: the imported rows are already committed.
    return loadPositions(*d) && loadSearchWords(*d) ? StoreResult::Ok : StoreResult::Failed;
}
