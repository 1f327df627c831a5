#pragma once

#include "store/postgres/PgConnection.h"

#include <string>

// The schema steps of the PostgreSQL database, numbered like the SQLite ones: a database at version N
// holds what a SQLite file at version N holds.
namespace PgMigrations {
int latest();
// The database's version, 0 when it is empty, -1 when it cannot be read.
int version(PgConnection& db);
// Brings the schema up to date in one transaction per step; several instances may start at once.
bool apply(PgConnection& db, std::string& error);
} // namespace PgMigrations
