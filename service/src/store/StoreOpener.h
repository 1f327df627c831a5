#pragma once

#include "auth/LoginLimiter.h"
#include "store/Store.h"

#include <memory>
#include <string>

struct Settings;

// The store the settings name: a PostgreSQL database for a postgresql:// (or postgres://) address or
// libpq's `keyword=value …` form (several hosts in either), otherwise a SQLite file; opened, its schema
// brought up to date, tuned by the settings.
namespace StoreOpener {
bool isPostgres(const std::string& db);
// The database address to connect to: a PostgreSQL one names the settings' password file, if any, as
// libpq's `passfile`, so the password never stands in the address or a flag.
std::string address(const Settings& settings);
// Whether a PostgreSQL address can be used: it parses and holds no password (that belongs in
// PGPASSWORD or a pgpass file, not in a command line everyone can read).
bool checkAddress(const std::string& uri, std::string& error);
// `connections`: how many the caller's threads may use at once (a PostgreSQL pool is sized by it).
std::unique_ptr<Store> open(const Settings& settings, unsigned connections, std::string& error);
// The login limiter that suits the store: counts in the database when several instances share it.
std::unique_ptr<LoginLimiter> loginLimiter(Store& store, LoginLimiter::Limits limits);
} // namespace StoreOpener
