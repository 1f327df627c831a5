/*
 * Compares the schema version a database holds with the newest one its backend's migrations offer.
 * `read` settles the backend from the address first, since that decides both where the latest
 * version comes from and which of the two helpers asks for the stored one. A helper gives a
 * number, or nothing with `error` filled, which ends the check without a result. `pendingSteps`
 * works from the fields alone and opens no database.
 */
#include "store/SchemaCheck.h"

#include "store/StoreOpener.h"
#include "store/postgres/PgConnection.h"
#include "store/postgres/PgMigrations.h"
#include "store/sqlite/Migrations.h"

#include <filesystem>
#include <sqlite3.h>

namespace {

std::optional<int> sqliteVersion(const std::string& path, std::string& error)
{
    sqlite3* db = nullptr;
    // Read-write but never created: a read-only open of a WAL file needs its shared memory to exist.
    const int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::optional<int> version;
    sqlite3_stmt* stmt = nullptr;
    if (opened == SQLITE_OK) {
        sqlite3_busy_timeout(db, 10000);
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            version = sqlite3_column_int(stmt, 0);
    }
    // A failed open usually still leaves a handle that carries the message. It has to be read
    // before the close below, which frees it.
    if (!version)
        error = "cannot read the schema version of " + path + ": " + (db ? sqlite3_errmsg(db) : "no memory");
    // Both calls take null, so each outcome above ends here. The statement goes first: a
    // connection with an unfinished statement refuses to close.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return version;
}

std::optional<int> postgresVersion(const std::string& uri, std::string& error)
{
    if (!StoreOpener::checkAddress(uri, error))
        return std::nullopt;
    PgConnection db;
    if (!db.open(uri, error))
        return std::nullopt;
    // An empty database has no version table yet; asking must not make one.
    auto table = db.query("SELECT to_regclass('schema_version') IS NOT NULL");
    if (!table.ok() || table.empty()) {
        error = "cannot read the schema version: " + db.lastError();
        return std::nullopt;
    }
    if (table.text(0, 0) != "t")
        return 0;
    auto r = db.query("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    if (!r.ok() || r.empty()) {
        error = "cannot read the schema version: " + db.lastError();
        return std::nullopt;
    }
    return static_cast<int>(r.integer(0, 0));
}

} // namespace

std::optional<SchemaCheck> SchemaCheck::read(const std::string& db, std::string& error)
{
    SchemaCheck check;
    check.postgres = StoreOpener::isPostgres(db);
    check.latest = check.postgres ? PgMigrations::latest() : Migrations::latest();
    // A missing file is an answer, not an error: `exists` stays false and the version 0, so the
    // steps from 1 on are pending.
    if (!check.postgres) {
        std::error_code ec;
        if (!std::filesystem::exists(db, ec))
            return check;
    }
    const auto version = check.postgres ? postgresVersion(db, error) : sqliteVersion(db, error);
    if (!version)
        return std::nullopt;
    check.exists = true;
    check.version = *version;
    return check;
}

std::vector<std::string> SchemaCheck::pendingSteps() const
{
    std::vector<std::string> steps;
    // Version 3 with latest 5 gives steps 4 and 5; a version at or past the latest gives none.
    for (int step = version + 1; step <= latest; ++step)
        steps.push_back(std::to_string(step) + ": " +
                        std::string(postgres ? PgMigrations::summary(step) : Migrations::summary(step)));
    return steps;
}
