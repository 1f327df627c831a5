// The store's connections (one per thread on the one file), analytics events and the company count.
#include "store/sqlite/SqliteStore.h"

#include "files/PrivateFile.h"
#include "log/ErrorLog.h"
#include "store/StoreError.h"
#include "store/StoredWeek.h"
#include "store/sqlite/Migrations.h"
#include "store/sqlite/Transaction.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Opens the database file, gives each thread its own connection and fills the in-memory positions
// and search words. open() sets the path and serial first, since db() depends on both, and applies
// the migrations before it reads any table. Each thread caches plain pointers by store serial,
// while the store owns the connections. Serials are not reused, so a pointer cached for a store
// that is gone cannot match a later one.
std::atomic<std::uint64_t> g_nextSerial{1};

} // namespace

bool SqliteStore::open(const std::string& path, std::string& error)
{
    m_path = path;
    m_serial = g_nextSerial++;
    // A new database is made readable by this user alone (owners' e-mails, password hashes, push
    // tokens); SQLite gives its WAL and shared-memory files the same mode. Only a file this call creates
    // is opened here: closing a descriptor of a file drops every lock the process holds on it.
    if (const int fd = PrivateFile::open(path, O_RDWR | O_EXCL, 0600); fd >= 0)
        ::close(fd);
    SqliteConnection* conn = db();
    if (!conn) {
        error = "cannot open " + path;
        return false;
    }
    if (!Migrations::apply(*conn, error))
        return false;
    // The operator's changes so far are in the positions just read.
    auto seen = conn->prepare("SELECT IFNULL(MAX(id), 0) FROM admin_audit");
    if (!seen.step()) {
        error = "cannot read the audit";
        return false;
    }
    // Taken before the positions are loaded: an audit row written in between lies above this mark
    // and is still followed later, while the opposite order could miss it.
    m_auditSeen = seen.integer(0);
    if (!loadPositions(*conn)) {
        error = "cannot read the company positions";
        return false;
    }
    if (!loadSearchWords(*conn)) {
        error = "cannot read the words of the search index";
        return false;
    }
    return true;
}

bool SqliteStore::loadPositions(SqliteConnection& db)
{
    return m_positions.load([this, &db](const auto& add) {
        // The left join keeps companies without opening hours. Character 31 separates the day,
        // start and end, and character 30 separates the days. A zero coordinate counts as no
        // position.
        auto s = db.prepare(
            "SELECT c.id, c.gps_lat, c.gps_lon, IFNULL(c.category_id, 0), c.prace, h.week FROM company c "
            "LEFT JOIN (SELECT company_id, group_concat(day || char(31) || from_text || char(31) || "
            "until_text, "
            "char(30)) AS week FROM opening_hours GROUP BY company_id) h ON h.company_id = c.id "
            "WHERE c.visible = 1 AND c.gps_lat IS NOT NULL AND c.gps_lon IS NOT NULL "
            "AND c.gps_lat != 0 AND c.gps_lon != 0 ORDER BY c.id");
        while (s.step())
            add({s.integer(0), s.real(1), s.real(2), static_cast<std::int32_t>(s.integer(3)),
                 s.integer(4) != 0, m_positions.weekNumber(OpeningWeek::of(StoredWeek::days(s.view(5))))});
        // step() also ends the loop on an error, so this keeps a partial read from passing as
        // complete.
        return !s.failed();
    });
}

SqliteConnection* SqliteStore::db()
{
    struct Cached {
        std::uint64_t serial;
        SqliteConnection* connection;
    };
    thread_local std::vector<Cached> cache;
    for (const auto& c : cache)
        if (c.serial == m_serial)
            return c.connection;
    auto connection = std::make_unique<SqliteConnection>();
    std::string error;
    // A failure is not cached, so the thread's next call tries again.
    if (!connection->open(m_path, error)) {
        ErrorLog::write("sqlite: " + error);
        return nullptr;
    }
    if (m_mmapBytes)
        connection->exec("PRAGMA mmap_size=" + std::to_string(m_mmapBytes));
    // SQLite takes a negative cache_size as KiB and a positive one as pages: 2048 becomes -2048,
    // or 2 MiB.
    if (m_pageCacheKiB)
        connection->exec("PRAGMA cache_size=-" + std::to_string(m_pageCacheKiB));
    SqliteConnection* raw = connection.get();
    {
        // Threads may make their first call at once, so the shared list needs the lock; the lookup
        // above uses only the thread's own cache.
        const std::lock_guard lock(m_mutex);
        if (m_render)
            renderBeforeCommit(*raw);
        // Moving the owner does not move the connection, so `raw` stays valid.
        m_connections.push_back(std::move(connection));
    }
    cache.push_back({m_serial, raw});
    return raw;
}

SqliteConnection& SqliteStore::connection()
{
    if (auto* d = db())
        return *d;
    throw StoreError("sqlite: cannot open " + m_path);
}

StoreResult SqliteStore::recordEvents(const std::vector<AnalyticsEvent>& events)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    // One transaction for the whole batch: a failed insert returns before the commit.
    Transaction tx(*d);
    if (!tx.active())
        return StoreResult::Failed;
    for (const auto& e : events) {
        auto s = d->prepare(
            "INSERT INTO analytics_event (name, distinct_id, time, properties) VALUES (?1, ?2, ?3, ?4)");
        if (!s.bind(1, e.name).bind(2, e.distinctId).bind(3, e.time).bind(4, e.propertiesJson).run())
            return StoreResult::Failed;
    }
    return tx.commit() ? StoreResult::Ok : StoreResult::Failed;
}

std::int64_t SqliteStore::companyCount()
{
    // COUNT gives a row even for an empty table, and a failing statement throws StoreError instead
    // of counting as 0.
    return readRow("SELECT COUNT(*) FROM company", [](const Statement& s) { return s.integer(0); })
        .value_or(0);
}
