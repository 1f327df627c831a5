/*
 * Collects header fields as views and turns them into the bytes of a reply's head. The order is
 * start(), then the setters, then finish(); keepAlive() depends on the version start() stored.
 * Only finish() copies the viewed text, into m_text, and it then drops the views.
 */
#include "http/ResponseHead.h"

// Before Beast's status header, which writes names to streams without including them.
#include <boost/beast/http/status.hpp>
#include <charconv>
#include <ostream>

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, so the result does not depend on the locale.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

void ResponseHead::start(unsigned version, int status)
{
    m_version = version;
    m_status = status;
    m_fields.clear();
}

void ResponseHead::set(std::string_view name, std::string_view value)
{
    std::erase_if(m_fields, [name](const auto& field) { return sameName(field.first, name); });
    m_fields.emplace_back(name, value);
}

void ResponseHead::contentLength(std::size_t bytes)
{
    // The digits live in a member because the field is only a view of them until finish(); 24
    // bytes hold the 20 digits of the largest 64-bit size.
    const auto end = std::to_chars(m_length, m_length + sizeof m_length, bytes).ptr;
    set("Content-Length", std::string_view(m_length, static_cast<std::size_t>(end - m_length)));
}

void ResponseHead::keepAlive(bool keep)
{
    if (m_version >= 11 && !keep)
        set("Connection", "close");
    else if (m_version < 11 && keep)
        set("Connection", "keep-alive");
}

void ResponseHead::finish()
{
    m_text.clear();
    m_text += "HTTP/";
    // Version 11 gives 11 / 10 = 1 and 11 % 10 = 1, hence `HTTP/1.1`.
    m_text += char('0' + m_version / 10);
    m_text += '.';
    m_text += char('0' + m_version % 10);
    m_text += ' ';
    char status[12];
    m_text.append(status, std::to_chars(status, status + sizeof status, m_status).ptr);
    m_text += ' ';
    m_text += boost::beast::http::obsolete_reason(static_cast<boost::beast::http::status>(m_status));
    m_text += "\r\n";
    for (const auto& [name, value] : m_fields) {
        m_text += name;
        m_text += ": ";
        m_text += value;
        m_text += "\r\n";
    }
    m_text += "\r\n";
    m_fields.clear();
}
