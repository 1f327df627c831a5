#pragma once

#include <functional>
#include <string>

// Copies a SQLite database, live or not, into an empty PostgreSQL database: every table row for row,
// ids, password hashes and tokens as they are, in one snapshot of the file and one transaction of the
// target, which commits only when each table's count matches.
namespace StoreCopy {
// `say` gets a line per table copied. False with `error` set; the target is then left as it was.
bool run(const std::string& sqliteFile, const std::string& postgresUri,
         const std::function<void(const std::string&)>& say, std::string& error);
} // namespace StoreCopy
