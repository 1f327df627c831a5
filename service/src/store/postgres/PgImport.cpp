// Importing a catalogue: categories, owners and companies with their hours, news and ratings in one
// transaction.
#include "store/RowOrder.h"
#include "store/postgres/PgMigrations.h"
#include "store/postgres/PgStore.h"
#include "store/postgres/PgTransaction.h"

#include <cstdio>

// Writes an imported catalogue, or a single new company, into the database. importCatalogue owns
// the transaction: categories and users go in first, then each company the callback supplies, then
// the id sequences are moved and everything is committed at once. insertCompany writes one company
// with its hours, news and ratings on the caller's connection and neither begins nor commits, so
// after a false the caller must leave without committing. It also changes the item it is given:
// the rating is set before the insert, and the id is filled in from the new row.
bool PgStore::insertCompany(PgConnection& db, CompanyImport& item)
{
    Company& c = item.company;
    c.hodnoceni = RowOrder::importedRating(item);
    // Zero and negative ids mean "none" here and become NULL, so a company without a category or
    // owner does not point at a row 0.
    auto optionalId = [](std::int64_t v) { return v > 0 ? std::optional<std::int64_t>(v) : std::nullopt; };
    PgParams p;
    p.add(c.ico).add(c.nazev).add(optionalId(c.categoryId)).add(c.telefon).add(c.email).add(c.www);
    p.add(c.nabidkaText).add(c.nabidkaUrl).add(c.info).add(c.urlImg).add(c.lat).add(c.lon).add(c.ulice);
    p.add(c.mesto).add(c.psc).add(c.prace).add(c.visible);
    p.addTextOrNull(c.premiumEndDate, !c.premiumEndDate.empty())
        .addTextOrNull(c.offerDate, !c.offerDate.empty());
    p.add(c.hodnoceni).add(c.twitter).add(c.facebook).add(c.insta).add(optionalId(c.ownerId));
    // The 24 columns stand in exactly the order of the add calls above, $1 being ico and $24
    // owner_id. A new column needs its value, its place and its placeholder at the same position
    // in all three.
    constexpr std::string_view kColumns =
        "INSERT INTO company (ico, nazev, category_id, telefon, email, www, nabidka_text, nabidka_url, info, "
        "url_img, gps_lat, gps_lon, ulice, mesto, psc, prace, visible, premium_end, offer_date, rating, "
        "twitter, "
        "facebook, insta, owner_id";
    constexpr std::string_view kValues = "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, "
                                         "$14, $15, $16, $17, $18, $19, $20, $21, "
                                         "$22, $23, $24";
    static const std::string withId =
        std::string(kColumns) + ", id) " + std::string(kValues) + ", $25) RETURNING id";
    static const std::string withoutId =
        std::string(kColumns) + ") " + std::string(kValues) + ") RETURNING id";
    // A given id is kept and becomes $25; otherwise the column is left out, so that the database
    // assigns one.
    const auto r = c.id > 0 ? db.query(withId, p.add(c.id)) : db.query(withoutId, p);
    if (r.empty()) {
        std::fprintf(stderr, "postgresql: %s", r.error().c_str());
        return false;
    }
    // The hours, news and ratings below need this id, and createCompany returns it to its caller.
    c.id = r.integer(0, 0);
    // The index is the stored day, 0 to 6; a list of nine entries writes the first seven and
    // ignores the rest.
    for (std::size_t day = 0; day < item.hours.size() && day < 7; ++day)
        if (!db.query("INSERT INTO opening_hours (company_id, day, from_text, until_text) VALUES ($1, $2, "
                      "$3, $4)",
                      PgParams().add(c.id).add(day).add(item.hours[day].from).add(item.hours[day].until))
                 .ok())
            return false;
    for (const auto& n : item.news)
        if (!db.query("INSERT INTO news (company_id, message, created_at) VALUES ($1, $2, $3)",
                      PgParams().add(c.id).add(n.message).add(n.createdAt))
                 .ok())
            return false;
    // The latest rating of each user counts; the company's mean was set from the same list above.
    for (const auto& [userId, value] : item.ratings)
        if (!db.query("INSERT INTO rating (user_id, company_id, value) VALUES ($1, $2, $3) "
                      "ON CONFLICT (user_id, company_id) DO UPDATE SET value = excluded.value",
                      PgParams().add(userId).add(c.id).add(value))
                 .ok())
            return false;
    return true;
}

StoreResult PgStore::importCatalogue(const std::vector<Category>& categories, const std::vector<User>& users,
                                     const std::function<bool(CompanyImport&)>& nextCompany,
                                     const std::function<void(std::size_t)>& progress)
{
    auto db = m_pool.acquire();
    if (!db)
        return StoreResult::Failed;
    // Declared after the lease and so destroyed before it, while the connection is still held. The
    // returns below leave without a commit, and nothing of the import stays.
    PgTransaction tx(*db);
    if (!tx.active() || !PgMigrations::bulkChange(*db))
        return StoreResult::Failed;
    for (const auto& k : categories)
        if (!db->query("INSERT INTO category (id, nazev) VALUES ($1, $2) "
                       "ON CONFLICT (id) DO UPDATE SET nazev = excluded.nazev",
                       PgParams().add(k.id).add(k.nazev))
                 .ok())
            return StoreResult::Failed;
    for (const auto& u : users)
        if (!insertUser(*db, u))
            return StoreResult::Failed;
    std::size_t count = 0;
    CompanyImport item;
    // A false from nextCompany ends the input and leads on to the commit, whatever its cause.
    while (nextCompany(item)) {
        if (!insertCompany(*db, item)) {
            std::fprintf(stderr, "import: company %s\n", item.company.nazev.c_str());
            return StoreResult::Failed;
        }
        ++count;
        // With 25000 companies progress hears 10000, 20000 and, after the loop, 25000.
        if (progress && count % 10000 == 0)
            progress(count);
        // insertCompany left the new id in the item. Without the reset, a next company that brings
        // no id would be inserted under the previous one's, and lists the callback does not refill
        // would carry over.
        item = CompanyImport{};
    }
    if (!PgMigrations::followIds(*db, "company") || !PgMigrations::followIds(*db, "news"))
        return StoreResult::Failed;
    if (progress)
        progress(count);
    if (!tx.commit())
        return StoreResult::Failed;
    companiesWritten(*db, std::nullopt);
    return StoreResult::Ok;
}
