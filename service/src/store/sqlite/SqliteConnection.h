#pragma once

#include "store/sqlite/Statement.h"

#include <functional>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_map>

// One SQLite connection in WAL mode with its cache of prepared statements. Used by one thread at a time.
class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    bool open(const std::string& path, std::string& error);
    // Only for statements fixed in our code; values always go through bind().
    Statement prepare(std::string_view sql);
    bool exec(std::string_view sql);
    std::string lastError() const;
    std::int64_t lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }
    int changes() const { return sqlite3_changes(m_db); }
    sqlite3* handle() const { return m_db; }
    // Run by a transaction just before it commits, for what the store derives from the rows written; a
    // false answer rolls the transaction back.
    void setBeforeCommit(std::function<bool(SqliteConnection&)> step) { m_beforeCommit = std::move(step); }
    bool beforeCommit() { return !m_beforeCommit || m_beforeCommit(*this); }

private:
    // Looked up by the text as given, with no copy into a key of its own on every call.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    sqlite3* m_db = nullptr;
    std::function<bool(SqliteConnection&)> m_beforeCommit;
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> m_cache;
};
