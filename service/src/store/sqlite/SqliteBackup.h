#pragma once

#include <functional>
#include <string>

// Backups of a SQLite database file and their restore. A backup is one consistent snapshot of a file
// that may be serving: it is read in one read transaction, which in WAL mode never holds a writer back,
// so it finishes however steadily the service writes (SQLite's backup steps without one start over at
// every commit of another connection).
class SqliteBackup {
public:
    // Pages copied so far and pages in all, after each step.
    using Progress = std::function<void(int done, int total)>;

    // Copies the database at `from` into the new file `to` (written beside it under another name, checked,
    // then renamed into place); false with `error` set, leaving no `to` behind.
    static bool backup(const std::string& from, const std::string& to, const Progress& progress,
                       std::string& error);
    // Writes the backup `from` over (or into a new) database file `to`, after checking that it is whole
    // and of a schema this build knows. No service may have `to` open: one that does is refused.
    // `replace` allows writing over an existing file.
    static bool restore(const std::string& from, const std::string& to, bool replace, std::string& error);
};
