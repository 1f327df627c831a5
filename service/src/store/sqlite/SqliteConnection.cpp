#include "store/sqlite/SqliteConnection.h"

#include "log/ErrorLog.h"

#include <chrono>
#include <thread>

SqliteConnection::~SqliteConnection()
{
    for (auto& [sql, stmt] : m_cache)
        sqlite3_finalize(stmt);
    if (m_db) {
        // Lets the last connection fold the WAL back into the database file.
        sqlite3_exec(m_db, "PRAGMA optimize", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
}

bool SqliteConnection::open(const std::string& path, std::string& error)
{
    // Without memory statistics SQLite takes no process-wide lock on every allocation; each connection
    // is used by one thread at a time, so none of its own locks are needed either.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
        return true;
    }();
    (void)configured;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        error = m_db ? sqlite3_errmsg(m_db) : "cannot open database";
        return false;
    }
    sqlite3_busy_timeout(m_db, 10000);
    sqlite3_extended_result_codes(m_db, 1);
    // WAL: readers never wait for the writer. NORMAL sync keeps every commit across a crash of the
    // process; only a power cut may lose the last ones.
    // A new file's first openers may meet while one of them switches it to WAL, which SQLite answers
    // busy at once instead of waiting: they wait here as for any other lock.
    bool wal = exec("PRAGMA journal_mode=WAL");
    for (int tries = 0; !wal && (sqlite3_errcode(m_db) & 0xff) == SQLITE_BUSY && tries < 1000; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        wal = exec("PRAGMA journal_mode=WAL");
    }
    const bool ok = wal && exec("PRAGMA synchronous=NORMAL") && exec("PRAGMA foreign_keys=ON") &&
                    exec("PRAGMA temp_store=MEMORY");
    if (!ok)
        error = lastError();
    return ok;
}

Statement SqliteConnection::prepare(std::string_view sql)
{
    if (const auto it = m_cache.find(sql); it != m_cache.end())
        return Statement(it->second);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                           nullptr) != SQLITE_OK) {
        ErrorLog::write(std::string("sqlite: cannot prepare statement: ") + sqlite3_errmsg(m_db));
        return Statement(nullptr);
    }
    m_cache.emplace(std::string(sql), stmt);
    return Statement(stmt);
}

bool SqliteConnection::exec(std::string_view sql)
{
    const std::string text(sql);
    char* message = nullptr;
    if (sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        ErrorLog::write(std::string("sqlite: ") + (message ? message : "error"));
        sqlite3_free(message);
        return false;
    }
    return true;
}

std::string SqliteConnection::lastError() const
{
    return m_db ? sqlite3_errmsg(m_db) : "no database";
}
