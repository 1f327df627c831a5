/*
 * Turns configuration text into numbered name and value entries, and gathers a message for each
 * malformed line instead of stopping at the first. read() loads the whole file and hands it to
 * parse(), which knows nothing of which names exist.
 */
#include "config/ConfigFile.h"

#include <fstream>
#include <sstream>

namespace {

std::string_view trimmed(std::string_view text)
{
    // The carriage return counts as blank, so files with CRLF line ends read the same.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool validName(std::string_view name)
{
    if (name.empty() || name.front() < 'a' || name.front() > 'z')
        return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    return true;
}

} // namespace

std::optional<ConfigFile> ConfigFile::read(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the configuration file " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot read the configuration file " + path;
        return std::nullopt;
    }
    return parse(text.str(), path);
}

ConfigFile ConfigFile::parse(std::string_view text, const std::string& path)
{
    ConfigFile file;
    file.m_path = path;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // The last line may lack a newline. Without this case npos + 1 would wrap to 0 and the
        // loop would start over on the same text.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        // The first equals sign splits the line, so `db = host=a dbname=b` gives the value `host=a
        // dbname=b`.
        const std::size_t eq = line.find('=');
        const std::string_view name = trimmed(line.substr(0, eq));
        if (eq == std::string_view::npos || !validName(name)) {
            file.m_syntaxErrors.push_back(path + ":" + std::to_string(number) +
                                          ": not a setting; lines read NAME = VALUE");
            continue;
        }
        std::string_view value = trimmed(line.substr(eq + 1));
        // The size test keeps a lone quote from counting as both ends. Quotes inside the value
        // stay as they are.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        file.m_entries.push_back({number, std::string(name), std::string(value)});
    }
    return file;
}

std::string ConfigFile::where(const Entry& entry, const std::string& what) const
{
    return m_path + ":" + std::to_string(entry.line) + ": " + what;
}
