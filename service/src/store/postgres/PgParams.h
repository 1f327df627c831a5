/*
 * Collects the parameters of one statement by chained add calls, the first becoming $1. Numbers
 * are converted to text, so the server reads them by the type it expects; only addBytes marks its
 * value as binary. The object owns copies of all values, so the arguments may go away before the
 * query runs.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The values of a statement's $1, $2, … in order: text, or bytes sent as binary. Never part of the SQL.
class PgParams {
public:
    PgParams& add(std::int64_t value) { return text(std::to_string(value)); }
    PgParams& add(int value) { return add(static_cast<std::int64_t>(value)); }
    PgParams& add(std::size_t value) { return add(static_cast<std::int64_t>(value)); }
    // Sent as 1 or 0, the form that the integer flags in the SQL expect.
    PgParams& add(bool value) { return add(std::int64_t{value ? 1 : 0}); }
    PgParams& add(double value);
    PgParams& add(std::string_view value) { return text(std::string(value)); }
    PgParams& add(const std::string& value) { return text(value); }
    // Without this overload a string literal would pick add(bool), a built-in conversion that
    // beats the one to std::string. The pointer must not be null.
    PgParams& add(const char* value) { return text(value); }
    PgParams& add(std::optional<double> value) { return value ? add(*value) : addNull(); }
    PgParams& add(std::optional<std::int64_t> value) { return value ? add(*value) : addNull(); }
    // Text or NULL.
    PgParams& addTextOrNull(const std::string& value, bool given) { return given ? text(value) : addNull(); }
    PgParams& addBytes(std::string_view value);
    PgParams& addNull();

    int count() const { return static_cast<int>(m_values.size()); }
    // The arrays libpq takes, valid until the next add.
    const char* const* values() const;
    const int* lengths() const;
    const int* formats() const { return m_formats.data(); }

private:
    PgParams& text(std::string value);
    PgParams& push(std::optional<std::string> value, int format);

    std::vector<std::optional<std::string>> m_values;
    // Mutable because the const accessors rebuild these arrays on each call.
    mutable std::vector<const char*> m_pointers;
    mutable std::vector<int> m_lengths;
    std::vector<int> m_formats;
};
