/*
 * Moves the content of a SQLite file into an empty PostgreSQL database. Both schemas are migrated
 * first, then one table list drives the loop: the same column text builds the SELECT on one side
 * and the INSERT on the other, and rows pass between them as typed parameters. A table is written
 * in batches, counted on both sides and reported before the next one begins. The target's
 * transaction stays open across the whole loop, so a failure at a late table also keeps the
 * earlier ones from being committed.
 */
#include "store/StoreCopy.h"

#include "store/postgres/PgMigrations.h"
#include "store/postgres/PgTransaction.h"
#include "store/sqlite/Migrations.h"
#include "store/sqlite/SqliteConnection.h"

#include <array>

namespace {

struct Table {
    const char* name;
    // Split at its commas to number the parameters, so it may hold plain column names only, no
    // expression with a comma in it.
    const char* columns;
    bool ids; // an id column that new rows count on
};

// In the order the references need. The PostgreSQL positions and search words follow from the rows.
constexpr std::array<Table, 16> kTables = {{
    {"category", "id, nazev", false},
    {"user", "id, email, jmeno, prijmeni, ico, password_hash, facebook_id, created_at, disabled", true},
    {"company",
     "id, ico, nazev, category_id, telefon, email, www, nabidka_text, nabidka_url, info, url_img, "
     "gps_lat, gps_lon, ulice, mesto, psc, prace, visible, premium_end, offer_date, rating, twitter, "
     "facebook, insta, owner_id, share_hash, free_days_used, created_at, updated_at, hidden_reason, "
     "owner_visible, message_limit_lifted_until",
     true},
    {"opening_hours", "company_id, day, from_text, until_text", false},
    {"rating", "user_id, company_id, value, rated_at", false},
    {"news", "id, company_id, message, created_at", true},
    {"device", "id, token, os, push_platform, user_id, registered_at", true},
    {"follow", "device_id, company_id, followed_at", false},
    {"device_news", "device_id, news_id, read, delivered", false},
    {"premium_request", "id, company_id, user_id, requested_at, free_days_granted", true},
    {"picture", "hash, content_type, width, height, bytes, stored_at", false},
    {"push_outbox",
     "id, device_id, news_id, payload, state, attempts, next_attempt_at, last_error, created_at, "
     "sent_at",
     true},
    {"login_token", "token_hash, user_id, created_at, last_used_at", false},
    {"password_reset", "token_hash, user_id, expires_at", false},
    {"analytics_event", "id, name, distinct_id, time, properties, received_at", true},
    {"admin_audit", "id, at, operator, action, target, detail, company_id", true},
}};

// Token hashes and pictures are bytes: bytea in PostgreSQL, sent as binary.
PgParams rowParams(const Statement& row)
{
    PgParams p;
    for (int i = 0; i < row.columns(); ++i) {
        // SQLite types each value, not the column, so the type is asked anew for every cell. What
        // is left for the default is text.
        switch (row.type(i)) {
        case SQLITE_NULL:
            p.addNull();
            break;
        case SQLITE_INTEGER:
            p.add(row.integer(i));
            break;
        case SQLITE_FLOAT:
            p.add(row.real(i));
            break;
        case SQLITE_BLOB:
            p.addBytes(row.blob(i));
            break;
        default:
            p.add(row.text(i));
        }
    }
    return p;
}

// Makes one numbered parameter per column by counting commas; the comma added at the end stands
// for the last column. "id, nazev" becomes "$1, $2".
std::string placeholders(const std::string& columns)
{
    std::string out;
    int n = 1;
    for (char c : columns + ",")
        if (c == ',') {
            out += (out.empty() ? "$" : ", $") + std::to_string(n++);
        }
    return out;
}

} // namespace

bool StoreCopy::run(const std::string& sqliteFile, const std::string& postgresUri,
                    const std::function<void(const std::string&)>& say, std::string& error)
{
    SqliteConnection source;
    if (!source.open(sqliteFile, error) || !Migrations::apply(source, error))
        return false;
    PgConnection target;
    if (!target.open(postgresUri, error) || !PgMigrations::apply(target, error))
        return false;
    const auto used =
        target.query("SELECT (SELECT COUNT(*) FROM company) + (SELECT COUNT(*) FROM \"user\") + "
                     "(SELECT COUNT(*) FROM device) + (SELECT COUNT(*) FROM category)");
    // A failed query is empty too, so ok() picks the message. Four tables are counted here; a row
    // left over in another one makes that table's count differ after the copy.
    if (used.empty() || used.integer(0, 0) != 0) {
        error = used.ok() ? "the PostgreSQL database is not empty; copy into a new one" : used.error();
        return false;
    }
    // One read transaction: the rows of every table as they stood at one moment, while the file lives on.
    if (!source.exec("BEGIN")) {
        error = source.lastError();
        return false;
    }
    PgTransaction tx(target);
    if (!tx.active() || !PgMigrations::bulkChange(target)) {
        error = target.lastError();
        return false;
    }
    for (const auto& table : kTables) {
        const std::string quoted = std::string("\"") + table.name + "\"";
        // For category: INSERT INTO "category" (id, nazev) VALUES ($1, $2). The quotes matter for
        // user, a reserved word in PostgreSQL.
        const std::string insert =
            "INSERT INTO " + quoted + " (" + table.columns + ") VALUES (" + placeholders(table.columns) + ")";
        auto rows = source.prepare(std::string("SELECT ") + table.columns + " FROM " + quoted);
        std::int64_t copied = 0;
        std::vector<PgParams> batch;
        // Rows go in batches of a round trip each: one at a time, the copy would wait on the network.
        auto flush = [&] {
            const bool written = batch.empty() || target.queryMany(insert, batch, error);
            copied += static_cast<std::int64_t>(batch.size());
            batch.clear();
            return written;
        };
        while (rows.step()) {
            batch.push_back(rowParams(rows));
            // 1200 rows go out as 500, 500 and, after the loop, 200. With exactly 1000 the last
            // flush finds an empty batch and sends nothing.
            if (batch.size() == 500 && !flush()) {
                error = std::string(table.name) + ": " + error;
                return false;
            }
        }
        if (!flush()) {
            error = std::string(table.name) + ": " + error;
            return false;
        }
        // The loop ends on a read error as well as after the last row, so the two are told apart
        // here.
        if (rows.failed()) {
            error = std::string(table.name) + ": " + source.lastError();
            return false;
        }
        auto count = source.prepare("SELECT COUNT(*) FROM " + quoted);
        const auto written = target.query("SELECT COUNT(*) FROM " + quoted);
        // The target is counted inside its own open transaction, which sees the rows it has not
        // committed yet. step() stands first because the count can be read only once there is a
        // row.
        if (!count.step() || written.empty() || count.integer(0) != copied ||
            written.integer(0, 0) != copied) {
            error = std::string(table.name) + ": the counts differ after the copy";
            return false;
        }
        // The ids were inserted as given, so the target's numbering has to be brought up to them
        // before new rows count on.
        if (table.ids && !PgMigrations::followIds(target, table.name)) {
            error = std::string(table.name) + ": " + target.lastError();
            return false;
        }
        say(std::string(table.name) + ": " + std::to_string(copied));
    }
    source.exec("COMMIT");
    // Other connections see no copied row before this succeeds, so the lines already given to
    // `say` are not final until then.
    if (!tx.commit()) {
        error = "the copy could not be committed: " + target.lastError();
        return false;
    }
    return true;
}
