#pragma once

#include <cstdint>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The rows of one statement, read as text (the form libpq gives without type knowledge).
class PgResult {
public:
    PgResult() = default;
    explicit PgResult(PGresult* result)
        : m_result(result, &PQclear)
    {
    }

    // The statement ran (with or without rows).
    bool ok() const;
    int rows() const { return m_result ? PQntuples(m_result.get()) : 0; }
    bool empty() const { return rows() == 0; }
    // Rows an INSERT, UPDATE or DELETE touched.
    std::int64_t affected() const;
    std::string error() const;
    // The SQLSTATE code of the failure, empty without one.
    std::string sqlState() const;
    static constexpr std::string_view kUniqueViolation = "23505";
    PGresult* raw() const { return m_result.get(); }

    bool isNull(int row, int column) const { return PQgetisnull(m_result.get(), row, column) != 0; }
    std::int64_t integer(int row, int column) const;
    double real(int row, int column) const;
    std::optional<double> optionalReal(int row, int column) const;
    std::string text(int row, int column) const;
    // The same as libpq holds it: valid while this result lives.
    std::string_view view(int row, int column) const;
    // A bytea column.
    std::string bytes(int row, int column) const;

private:
    std::shared_ptr<PGresult> m_result;
};
