#pragma once

#include "store/sqlite/SqliteConnection.h"

#include <string>

// The numbered schema steps. PRAGMA user_version holds the last one applied; each step runs in its own
// transaction, so a database is always at one whole version.
class Migrations {
public:
    static int latest();
    // Applies the missing steps; false with `error` set when one fails (that step is rolled back).
    static bool apply(SqliteConnection& db, std::string& error);
    static int version(SqliteConnection& db);
};
