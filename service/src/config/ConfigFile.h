#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A configuration file of `name = value` lines, each name a setting's flag without its dashes
// (`listen = 127.0.0.1:8080`); `#` starts a comment line, blank lines are skipped, a value may stand
// in double quotes (to keep spaces at its ends). It only reads lines: what a name means is the
// settings' own table, so no setting is declared twice.
class ConfigFile {
public:
    struct Entry {
        int line;
        std::string name;
        std::string value;
    };

    // The file at `path`; nothing, with `error` set, when it cannot be read.
    static std::optional<ConfigFile> read(const std::string& path, std::string& error);
    static ConfigFile parse(std::string_view text, const std::string& path);

    const std::string& path() const { return m_path; }
    const std::vector<Entry>& entries() const { return m_entries; }
    // "PATH:LINE: why" for every line that is no setting at all.
    const std::vector<std::string>& syntaxErrors() const { return m_syntaxErrors; }
    // "PATH:LINE: what" in the form every complaint about an entry takes.
    std::string where(const Entry& entry, const std::string& what) const;

private:
    std::string m_path;
    std::vector<Entry> m_entries;
    std::vector<std::string> m_syntaxErrors;
};
