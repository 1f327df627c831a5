/*
 * Decides from the form of the database setting whether it means PostgreSQL or a SQLite file, then
 * opens and tunes the matching store. A PostgreSQL address is first checked for a password, then
 * extended with the password file, and only then used to connect. The login limiter is chosen
 * later from the type of the opened store, not from the settings again.
 */
#include "store/StoreOpener.h"

#include "config/Settings.h"
#include "store/postgres/PgLoginLimiter.h"
#include "store/postgres/PgStore.h"
#include "store/sqlite/SqliteStore.h"

#include <cctype>
#include <libpq-fe.h>

namespace {

// A password in the address would stand in the process list and the shell history: libpq takes it
// from PGPASSWORD or the pgpass file instead.
bool hasPassword(const std::string& uri, std::string& error)
{
    error.clear();
    char* parseError = nullptr;
    PQconninfoOption* options = PQconninfoParse(uri.c_str(), &parseError);
    // An address that does not parse counts as unusable too, hence true; `error` tells the two
    // cases apart. libpq allocates the message, so it is freed with PQfreemem once copied.
    if (!options) {
        error = std::string("the database address is not valid: ") + (parseError ? parseError : "");
        PQfreemem(parseError);
        return true;
    }
    bool found = false;
    // The list ends at an entry without a keyword. Parsing fills in only what the text itself
    // gives, so a password in PGPASSWORD is not found here, and an empty one in the address does
    // not count.
    for (auto* o = options; o->keyword; ++o)
        if (std::string_view(o->keyword) == "password" && o->val && *o->val)
            found = true;
    PQconninfoFree(options);
    if (found)
        error = "the database address holds a password; give it in PGPASSWORD or a pgpass file instead";
    return found;
}

} // namespace

bool StoreOpener::checkAddress(const std::string& uri, std::string& error)
{
    return !hasPassword(uri, error);
}

namespace {

bool isUri(const std::string& db)
{
    return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

// libpq's other form, `host=a,b port=5432,5432 dbname=velmora target_session_attrs=read-write`: it
// starts with one of libpq's keywords and `=`, which no file name of ours does. A bad word further on
// is then libpq's to name, instead of the whole text becoming a file's name.
bool isKeywordForm(const std::string& db)
{
    // For "host = a" start is 0, end 4 and equals 5. A name such as "velmora.db" stops at the dot,
    // where no `=` follows, and one of letters alone has no end; both stay file names.
    const auto start = db.find_first_not_of(' ');
    const auto end = db.find_first_not_of("abcdefghijklmnopqrstuvwxyz_", start);
    if (start == std::string::npos || end == std::string::npos || end == start)
        return false;
    const auto equals = db.find_first_not_of(' ', end);
    if (equals == std::string::npos || db[equals] != '=')
        return false;
    const std::string keyword = db.substr(start, end - start);
    // The keywords come from the linked libpq itself, so no list is kept here. "data=1.db" has the
    // right shape, but data is not among them, so it is a file.
    PQconninfoOption* defaults = PQconndefaults();
    bool known = false;
    for (auto* o = defaults; o && o->keyword; ++o)
        known = known || keyword == o->keyword;
    PQconninfoFree(defaults);
    return known;
}

} // namespace

bool StoreOpener::isPostgres(const std::string& db)
{
    return isUri(db) || isKeywordForm(db);
}

// Returns the setting unchanged for a SQLite file or when no password file is set; otherwise adds
// `passfile` in the syntax of the address form in use.
std::string StoreOpener::address(const Settings& settings)
{
    if (!isPostgres(settings.db) || settings.dbPassfile.empty())
        return settings.db;
    // The value stands in single quotes, so a quote or backslash in the path needs a backslash
    // before it: /run/it's becomes passfile='/run/it\'s'.
    if (!isUri(settings.db)) {
        std::string words = settings.db + " passfile='";
        for (const char c : settings.dbPassfile) {
            if (c == '\\' || c == '\'')
                words += '\\';
            words += c;
        }
        return words + "'";
    }
    std::string uri = settings.db + (settings.db.find('?') == std::string::npos ? "?" : "&") + "passfile=";
    constexpr char kHex[] = "0123456789ABCDEF";
    // Anything outside this set is percent-encoded: a space, 0x20, gives the digits 2 and 0, so
    // %20. The char must be unsigned, or bytes above 127 would break isalnum and the index into
    // kHex.
    for (const unsigned char c : settings.dbPassfile)
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~')
            uri += static_cast<char>(c);
        else
            uri += {'%', kHex[c >> 4], kHex[c & 15]};
    return uri;
}

std::unique_ptr<Store> StoreOpener::open(const Settings& settings, unsigned connections, std::string& error)
{
    // Checked first, since an empty text is no PostgreSQL address and would otherwise go on to the
    // file branch.
    if (settings.db.empty()) {
        error = "no database given (--db FILE or --db postgresql://…)";
        return nullptr;
    }
    // Days become seconds, widened to 64 bits before the product is made: 30 days are 2592000.
    const Store::TokenLimits limits{std::int64_t(settings.tokenIdleDays) * 86400,
                                    std::int64_t(settings.tokenLifetimeDays) * 86400};
    if (isPostgres(settings.db)) {
        if (!checkAddress(settings.db, error))
            return nullptr;
        auto store = std::make_unique<PgStore>();
        // A setting of 0 leaves the pool size to the caller's number.
        const unsigned size = settings.dbConnections ? settings.dbConnections : connections;
        if (!store->open(address(settings), size, error))
            return nullptr;
        store->setSearchCacheLimit(std::size_t(settings.searchCacheMiB) * 1024 * 1024);
        store->setRowCacheLimit(std::size_t(settings.rowCacheMiB) * 1024 * 1024);
        store->setTokenLimits(limits);
        return store;
    }
    auto store = std::make_unique<SqliteStore>();
    // The setting is a total that the connections share: 64 MiB over 8 of them is 8192 KiB each.
    // Zero connections count as one, which avoids a division by zero.
    store->setPageCacheKiB(std::size_t{settings.pageCacheMiB} * 1024 / (connections ? connections : 1));
    store->setMemoryMapBytes(std::uint64_t{settings.mmapMiB} << 20);
    if (!store->open(settings.db, error))
        return nullptr;
    store->setSearchCacheLimit(std::size_t(settings.searchCacheMiB) * 1024 * 1024);
    store->setTokenLimits(limits);
    return store;
}

std::unique_ptr<LoginLimiter> StoreOpener::loginLimiter(Store& store, LoginLimiter::Limits limits)
{
    if (auto* shared = dynamic_cast<PgStore*>(&store))
        return std::make_unique<PgLoginLimiter>(shared->pool(), limits);
    return std::make_unique<LoginLimiter>(limits);
}
