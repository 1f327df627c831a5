#pragma once

#include "store/sqlite/SqliteConnection.h"

#include <string>
#include <string_view>

// The numbered schema steps. PRAGMA user_version holds the last one applied; each step runs in its own
// transaction, so a database is always at one whole version.
class Migrations {
public:
    static int latest();
    // What step `step` (1 to latest) does, in a few words.
    static std::string_view summary(int step);
    // Applies the missing steps; false with `error` set when one fails (that step is rolled back).
    static bool apply(SqliteConnection& db, std::string& error);
    static int version(SqliteConnection& db);
};
