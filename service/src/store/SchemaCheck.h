#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The schema version of a database, read without changing anything (no file is created, no table
// made, no step taken): what `serve --no-migrate` and `migrate --dry-run` judge by.
class SchemaCheck {
public:
    bool exists = false; // a SQLite file that is not there yet is created by the first migrate
    int version = 0;
    int latest = 0;
    bool postgres = false;

    // The database that `db` names (a SQLite file or a postgresql:// address); nothing with `error`
    // set when it cannot be read.
    static std::optional<SchemaCheck> read(const std::string& db, std::string& error);

    bool current() const { return exists && version == latest; }
    bool newer() const { return version > latest; }
    // The steps a migration would take, as "N: what it does".
    std::vector<std::string> pendingSteps() const;
};
