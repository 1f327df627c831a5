/*
 * Reads what a statement left behind: its status, its error and its cells, converted from text. A
 * default-made result counts as failed and has no rows. The cell readers do not check for that, so
 * callers test empty() or stay below rows() first.
 */
#include "store/postgres/PgResult.h"

#include <charconv>
#include <cstdlib>

bool PgResult::ok() const
{
    if (!m_result)
        return false;
    const auto status = PQresultStatus(m_result.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

std::int64_t PgResult::affected() const
{
    // libpq gives an empty string for commands without a row count, which leaves the value at 0.
    const char* n = m_result ? PQcmdTuples(m_result.get()) : "";
    std::int64_t value = 0;
    std::from_chars(n, n + std::char_traits<char>::length(n), value);
    return value;
}

std::string PgResult::error() const
{
    return m_result ? PQresultErrorMessage(m_result.get()) : "no connection to the database";
}

std::string PgResult::sqlState() const
{
    const char* code = m_result ? PQresultErrorField(m_result.get(), PG_DIAG_SQLSTATE) : nullptr;
    return code ? code : "";
}

std::int64_t PgResult::integer(int row, int column) const
{
    const char* v = PQgetvalue(m_result.get(), row, column);
    std::int64_t value = 0;
    // NULL or text that is no number gives 0, so a caller who must tell NULL from 0 asks isNull
    // first.
    std::from_chars(v, v + PQgetlength(m_result.get(), row, column), value);
    return value;
}

double PgResult::real(int row, int column) const
{
    // PostgreSQL writes doubles in their shortest exact form, which strtod reads back exactly.
    return std::strtod(PQgetvalue(m_result.get(), row, column), nullptr);
}

std::optional<double> PgResult::optionalReal(int row, int column) const
{
    if (isNull(row, column))
        return std::nullopt;
    return real(row, column);
}

std::string PgResult::text(int row, int column) const
{
    return std::string(view(row, column));
}

std::string_view PgResult::view(int row, int column) const
{
    return {PQgetvalue(m_result.get(), row, column),
            static_cast<std::size_t>(PQgetlength(m_result.get(), row, column))};
}

std::string PgResult::bytes(int row, int column) const
{
    std::size_t size = 0;
    // Undoes the text form of bytea, in which the two bytes 0x41 0x00 arrive as \x4100. The size
    // is needed because the data may contain zero bytes.
    auto* raw = PQunescapeBytea(
        reinterpret_cast<const unsigned char*>(PQgetvalue(m_result.get(), row, column)), &size);
    if (!raw)
        return {};
    std::string out(reinterpret_cast<const char*>(raw), size);
    // The buffer was allocated by libpq and must be released by it, after the copy is made.
    PQfreemem(raw);
    return out;
}
