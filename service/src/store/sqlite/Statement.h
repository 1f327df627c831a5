#pragma once

#include <cstdint>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>

// A prepared statement borrowed from the connection's cache: bound, stepped, and reset when it goes out
// of scope so the next user finds it clean.
class Statement {
public:
    // Bytes bound as a blob (token hashes, pictures), not as text.
    struct Blob {
        std::string_view bytes;
    };

    explicit Statement(sqlite3_stmt* stmt)
        : m_stmt(stmt)
    {
    }
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept
        : m_stmt(other.m_stmt)
    {
        other.m_stmt = nullptr;
    }

    bool valid() const { return m_stmt != nullptr; }

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view value);
    Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, std::optional<double> value);
    Statement& bind(int index, std::optional<std::int64_t> value);
    Statement& bindBlob(int index, std::string_view value);
    Statement& bind(int index, Blob value) { return bindBlob(index, value.bytes); }
    Statement& bindNull(int index);

    // Back to the start, the bindings kept, to run the statement again.
    void reset();
    // True while there is a row; false at the end or on an error (see `failed`).
    bool step();
    // Runs to the end; true when it finished without an error.
    bool run();
    // For reads: true while there is a row, false at the end; a failure throws StoreError, since an
    // empty answer would pass for a real one.
    bool next();
    bool failed() const { return m_failed; }

    std::int64_t integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    double real(int column) const { return sqlite3_column_double(m_stmt, column); }
    bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL: what the value is.
    int type(int column) const { return sqlite3_column_type(m_stmt, column); }
    int columns() const { return sqlite3_column_count(m_stmt); }
    std::optional<double> optionalReal(int column) const;
    std::string text(int column) const;
    // The column's text as SQLite holds it: valid until the statement steps or resets.
    std::string_view view(int column) const;
    std::string blob(int column) const;

private:
    sqlite3_stmt* m_stmt;
    bool m_failed = false;
};
