/*
 * Turns values into the strings and parallel arrays that libpq takes. The add methods end in push,
 * which keeps value and format at the same index; the arrays of pointers and lengths are built on
 * request.
 */
#include "store/postgres/PgParams.h"

#include <charconv>

PgParams& PgParams::add(double value)
{
    // The shortest form that reads back as the same double.
    char buffer[32];
    // to_chars writes no closing zero, so the string is cut at the returned end.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return text(std::string(buffer, end));
}

PgParams& PgParams::text(std::string value)
{
    return push(std::move(value), 0);
}

PgParams& PgParams::addBytes(std::string_view value)
{
    return push(std::string(value), 1);
}

PgParams& PgParams::addNull()
{
    return push(std::nullopt, 0);
}

PgParams& PgParams::push(std::optional<std::string> value, int format)
{
    m_values.push_back(std::move(value));
    m_formats.push_back(format);
    return *this;
}

// Taken when asked: the strings move while the vector grows.
const char* const* PgParams::values() const
{
    // A null pointer is SQL NULL, while an empty string stays an empty text.
    m_pointers.clear();
    for (const auto& v : m_values)
        m_pointers.push_back(v ? v->c_str() : nullptr);
    return m_pointers.data();
}

const int* PgParams::lengths() const
{
    m_lengths.clear();
    for (const auto& v : m_values)
        m_lengths.push_back(v ? static_cast<int>(v->size()) : 0);
    return m_lengths.data();
}
