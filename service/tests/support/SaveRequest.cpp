/*
 * Keeps a request's query as an ordered list of key and value pairs. The constructor fills it with
 * a complete company, set, add and drop change it and return the object so calls can be chained,
 * and target writes it behind a path. Values stay plain until target encodes them, so callers must
 * not encode them first.
 */
#include "support/SaveRequest.h"

#include "http/QueryParser.h"

#include <algorithm>

SaveRequest::SaveRequest(std::int64_t companyId)
    : m_keys{{"itemId", std::to_string(companyId)},
             {"nazev", "Pekárna"},
             {"ulice", "Husova 1"},
             {"mesto", "Kouřim"},
             {"psc", "281 61"},
             {"ico", "12345678"},
             {"telefon", "[!PLUS!]420 777 123 456"},
             {"email", "info@pekarna.cz"},
             {"www", "www.pekarna.cz"},
             {"popis", "Chléb z kvasu."},
             {"nabidka-text", "Koláče"},
             {"gps_lat", "50.0606153"},
             {"gps_lon", "14.4564978"},
             {"facebook", ""},
             {"instagram", ""},
             {"twitter", ""}}
{
}

// Changes the first pair with this key where it stands, so the order is kept; a key not found goes
// to the end.
SaveRequest& SaveRequest::set(const std::string& key, const std::string& value)
{
    const auto it = std::find_if(m_keys.begin(), m_keys.end(), [&](const auto& kv) { return kv.first == key; });
    if (it == m_keys.end())
        m_keys.emplace_back(key, value);
    else
        it->second = value;
    return *this;
}

// Does not look for the key first, so one already there is sent twice.
SaveRequest& SaveRequest::add(const std::string& key, const std::string& value)
{
    m_keys.emplace_back(key, value);
    return *this;
}

// Removes every pair with the key, repeated ones too; an absent key changes nothing.
SaveRequest& SaveRequest::drop(const std::string& key)
{
    std::erase_if(m_keys, [&](const auto& kv) { return kv.first == key; });
    return *this;
}

// The path must have no query of its own: "/a" with x=1 and y=2 gives "/a?x=1&y=2". Keys are
// written unencoded.
std::string SaveRequest::target(const std::string& path) const
{
    std::string out = path;
    char separator = '?';
    for (const auto& [key, value] : m_keys) {
        out += separator;
        out += key + "=" + QueryParser::encode(value);
        separator = '&';
    }
    return out;
}
