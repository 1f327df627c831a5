#include "store/sqlite/SqliteBackup.h"

#include "files/PrivateFile.h"
#include "store/sqlite/Migrations.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A step of 1 MiB (at 4 KiB a page): the progress moves often, with few calls.
constexpr int kPagesPerStep = 256;

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, Closer>;

Database openFile(const std::string& path, int flags, std::string& error)
{
    // A copy holds what the database holds: a new one is readable by this user alone, as the database.
    // Only a file made here is opened here: closing a descriptor drops the process's locks on the file.
    if (flags & SQLITE_OPEN_CREATE)
        if (const int fd = PrivateFile::open(path, O_RDWR | O_EXCL, 0600); fd >= 0)
            ::close(fd);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) {
        error = "cannot open " + path + ": " + (raw ? sqlite3_errmsg(raw) : "no memory");
        return nullptr;
    }
    sqlite3_busy_timeout(raw, 10000);
    sqlite3_extended_result_codes(raw, 1);
    return db;
}

bool exec(sqlite3* db, const char* sql, std::string& error)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    error = sqlite3_errmsg(db);
    return false;
}

// The first column of the statement's first row as text; nothing when it fails.
std::optional<std::string> single(sqlite3* db, const char* sql, std::string& error)
{
    sqlite3_stmt* stmt = nullptr;
    std::optional<std::string> value;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(stmt, 0);
        value = text ? reinterpret_cast<const char*>(text) : "";
    } else {
        error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    return value;
}

bool checked(sqlite3* db, const char* pragma, const std::string& file, std::string& error)
{
    const auto result = single(db, pragma, error);
    if (!result) {
        error = "cannot check " + file + ": " + error;
        return false;
    }
    if (*result != "ok") {
        error = file + " is damaged: " + *result;
        return false;
    }
    return true;
}

// Runs the backup from `source` into `target` to its end; busy or locked steps are waited out.
bool copyPages(sqlite3* target, sqlite3* source, int pagesPerStep, const SqliteBackup::Progress& progress,
               std::string& error)
{
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup) {
        error = sqlite3_errmsg(target);
        return false;
    }
    int rc = SQLITE_OK;
    int waits = 0;
    while ((rc = sqlite3_backup_step(backup, pagesPerStep)) != SQLITE_DONE) {
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
            if (++waits > 1000)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        if (rc != SQLITE_OK)
            break;
        const int total = sqlite3_backup_pagecount(backup);
        if (progress)
            progress(total - sqlite3_backup_remaining(backup), total);
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        error = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED
                    ? std::string("the database stayed locked")
                    : std::string(sqlite3_errstr(rc));
        return false;
    }
    return true;
}

bool syncFile(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void removeWithCompanions(const fs::path& file)
{
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        fs::remove(file.string() + suffix, ec);
}

} // namespace

bool SqliteBackup::backup(const std::string& from, const std::string& to, const Progress& progress,
                          std::string& error)
{
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) {
        error = "no SQLite database at " + from;
        return false;
    }
    if (fs::exists(to, ec)) {
        error = to + " exists already; back up into a new file";
        return false;
    }
    const fs::path target(to);
    const fs::path partial = target.string() + ".partial";
    removeWithCompanions(partial);
    {
        Database source = openFile(from, SQLITE_OPEN_READWRITE, error);
        if (!source)
            return false;
        // The snapshot: every step reads inside this one transaction, so nothing committed meanwhile
        // moves under the copy and no step starts it over.
        if (!exec(source.get(), "BEGIN", error) ||
            !single(source.get(), "SELECT count(*) FROM sqlite_schema", error)) {
            error = "cannot read " + from + ": " + error;
            return false;
        }
        Database copy = openFile(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
        bool ok = copy && copyPages(copy.get(), source.get(), kPagesPerStep, progress, error);
        exec(source.get(), "COMMIT", error);
        // One file without a log beside it, checked before it takes the name.
        ok = ok && exec(copy.get(), "PRAGMA journal_mode=DELETE", error) &&
             checked(copy.get(), "PRAGMA quick_check", partial.string(), error);
        if (!ok) {
            copy.reset();
            removeWithCompanions(partial);
            error = "the backup failed: " + error;
            return false;
        }
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!syncFile(partial) || (fs::rename(partial, target, ec), ec) || !syncFile(folder)) {
        removeWithCompanions(partial);
        error = "cannot write " + to + (ec ? ": " + ec.message() : std::string());
        return false;
    }
    return true;
}

bool SqliteBackup::restore(const std::string& from, const std::string& to, bool replace, std::string& error)
{
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) {
        error = "no backup at " + from;
        return false;
    }
    if (fs::exists(to, ec) && !replace) {
        error = to + " exists; stop every service on it and add --replace to write over it";
        return false;
    }
    Database source = openFile(from, SQLITE_OPEN_READONLY, error);
    if (!source || !checked(source.get(), "PRAGMA integrity_check", from, error))
        return false;
    const auto version = single(source.get(), "PRAGMA user_version", error);
    if (!version)
        return false;
    if (std::stoi(*version) > Migrations::latest()) {
        error = from + " has schema version " + *version + ", newer than this service's " +
                std::to_string(Migrations::latest()) + ": restore it with the release that made it";
        return false;
    }
    Database target = openFile(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!target)
        return false;
    // Exclusive, so that a service still on the file is refused rather than left reading pages that
    // change under it.
    sqlite3_busy_timeout(target.get(), 0);
    if (!exec(target.get(), "PRAGMA locking_mode=EXCLUSIVE", error) ||
        !exec(target.get(), "BEGIN EXCLUSIVE; COMMIT", error)) {
        error = to + " is in use (" + error + "): stop every service on it first";
        return false;
    }
    if (!copyPages(target.get(), source.get(), -1, {}, error)) {
        error = "the restore failed, " + to + " is as it was: " + error;
        return false;
    }
    // The service keeps its file in WAL mode; it sets that itself, but a file left so is ready for it.
    if (!exec(target.get(), "PRAGMA journal_mode=WAL", error) ||
        !checked(target.get(), "PRAGMA quick_check", to, error))
        return false;
    return true;
}
