#pragma once

#include "store/postgres/PgConnection.h"

#include <string>
#include <string_view>

// The schema steps of the PostgreSQL database, numbered like the SQLite ones: a database at version N
// holds what a SQLite file at version N holds.
namespace PgMigrations {
int latest();
// What step `step` (1 to latest) does, in a few words.
std::string_view summary(int step);
// The database's version, 0 when it is empty, -1 when it cannot be read.
int version(PgConnection& db);
// Brings the schema up to date in one transaction per step; several instances may start at once.
bool apply(PgConnection& db, std::string& error);
// Within a transaction that writes many companies: their triggers name none of them, and one word at the
// commit tells every instance to read all positions again.
bool bulkChange(PgConnection& db);
// Moves the table's id sequence past its highest id, so that rows given their ids from outside (an
// import, a copy) never collide with new ones. `table` comes from our code only.
bool followIds(PgConnection& db, const std::string& table);
} // namespace PgMigrations
