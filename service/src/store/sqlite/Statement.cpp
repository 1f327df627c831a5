/*
 * Binds values to a borrowed SQLite statement, steps it and copies its columns out. Errors gather
 * in one flag: `step` sets it, `run` turns it into a result for writes, and `next` turns it into
 * an exception for reads. A null statement is accepted by the binds, which do nothing, and shows
 * up as a failure at the first step, so callers can chain binds and check once at the end.
 */
#include "store/sqlite/Statement.h"

#include "store/StoreError.h"

#include <string>

Statement::~Statement()
{
    // Null after a move: only the last holder resets the statement. Clearing the bindings also
    // frees the copies SQLite made of bound text and blobs.
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

Statement& Statement::bind(int index, std::int64_t value)
{
    if (m_stmt)
        sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

Statement& Statement::bind(int index, double value)
{
    if (m_stmt)
        sqlite3_bind_double(m_stmt, index, value);
    return *this;
}

Statement& Statement::bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may go before the
    // statement runs.
    if (m_stmt)
        sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bind(int index, std::optional<double> value)
{
    return value ? bind(index, *value) : bindNull(index);
}

Statement& Statement::bind(int index, std::optional<std::int64_t> value)
{
    return value ? bind(index, *value) : bindNull(index);
}

Statement& Statement::bindBlob(int index, std::string_view value)
{
    if (m_stmt)
        sqlite3_bind_blob(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindNull(int index)
{
    if (m_stmt)
        sqlite3_bind_null(m_stmt, index);
    return *this;
}

void Statement::reset()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
    m_failed = false;
}

bool Statement::step()
{
    // A failure sticks until `reset`: stepping SQLite again after an error could start the
    // statement over from its first row.
    if (!m_stmt || m_failed) {
        m_failed = true;
        return false;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_failed = true;
    return false;
}

bool Statement::run()
{
    while (step()) {
    }
    return !m_failed;
}

bool Statement::next()
{
    if (step())
        return true;
    if (!m_failed)
        return false;
    if (!m_stmt)
        throw StoreError("sqlite: a statement could not be prepared");
    // The message belongs to the connection, so it is read before another call on it can replace
    // it.
    throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(sqlite3_db_handle(m_stmt)));
}

std::optional<double> Statement::optionalReal(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return real(column);
}

std::string Statement::text(int column) const
{
    return std::string(view(column));
}

std::string_view Statement::view(int column) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!p)
        return {};
    // The length is asked for after the text, since fetching the text may convert the value and
    // change its size.
    return {p, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column))};
}

std::string Statement::blob(int column) const
{
    const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    // SQLite returns null for a blob of no bytes as well as for NULL; both become an empty string.
    if (!p)
        return {};
    return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)));
}
