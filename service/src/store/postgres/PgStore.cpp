// The store's connections, the listener for other instances' changes, analytics events and the company count.
#include "store/postgres/PgStore.h"

#include "store/StoreError.h"
#include "store/postgres/PgMigrations.h"
#include "store/postgres/PgTransaction.h"

#include <cstdio>
#include <sys/select.h>

PgStore::~PgStore()
{
    m_listener = {};
}

bool PgStore::open(const std::string& uri, std::size_t connections, std::string& error)
{
    m_uri = uri;
    m_pool.configure(uri, connections);
    auto db = m_pool.acquire();
    if (!db) {
        error = "cannot connect to the database " + uri;
        return false;
    }
    if (!PgMigrations::apply(*db, error))
        return false;
    // Listening before the first answer, so that no change after it goes unheard.
    auto listener = std::make_unique<PgConnection>();
    if (!listener->open(uri, error) || !listener->exec("LISTEN velmora_catalogue")) {
        error = "cannot listen for catalogue changes: " + listener->lastError();
        return false;
    }
    m_listener = std::jthread([this, first = std::move(listener)](std::stop_token stop) mutable {
        listen(stop, std::move(first));
    });
    return true;
}

// Asked before every request: a working connection, without a round trip. One the server ends while
// the request runs fails its statement, which answers 503 as well; the pool opens it anew.
bool PgStore::reachable()
{
    return static_cast<bool>(m_pool.acquire());
}

PgPool::Lease PgStore::connection()
{
    auto db = m_pool.acquire();
    if (!db)
        throw StoreError("postgresql: cannot connect to the database");
    return db;
}

PgResult PgStore::read(std::string_view sql, const PgParams& params)
{
    return connection()->read(sql, params);
}

// A connection of its own that waits for the database's word that the catalogue changed. While it is
// down nothing is heard, so every reconnection counts as a change.
void PgStore::listen(std::stop_token stop, std::unique_ptr<PgConnection> connection)
{
    while (!stop.stop_requested()) {
        if (!connection) {
            connection = std::make_unique<PgConnection>();
            std::string error;
            if (!connection->open(m_uri, error) || !connection->exec("LISTEN velmora_catalogue")) {
                connection.reset();
                for (int i = 0; i < 10 && !stop.stop_requested(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                continue;
            }
            ++m_generation;
        }
        PgConnection& db = *connection;
        while (!stop.stop_requested() && PQstatus(db.handle()) == CONNECTION_OK) {
            const int socket = PQsocket(db.handle());
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(socket, &readable);
            timeval wait{0, 100 * 1000}; // how soon a stop is seen
            if (select(socket + 1, &readable, nullptr, nullptr, &wait) < 0)
                break;
            if (!PQconsumeInput(db.handle()))
                break;
            bool changed = false;
            while (PGnotify* note = PQnotifies(db.handle())) {
                changed = true;
                PQfreemem(note);
            }
            if (changed)
                ++m_generation;
        }
        connection.reset();
    }
}

StoreResult PgStore::recordEvents(const std::vector<AnalyticsEvent>& events)
{
    auto db = m_pool.acquire();
    if (!db)
        return StoreResult::Failed;
    PgTransaction tx(*db);
    if (!tx.active())
        return StoreResult::Failed;
    for (const auto& e : events) {
        const auto r = db->query(
            "INSERT INTO analytics_event (name, distinct_id, time, properties) VALUES ($1, $2, $3, $4)",
            PgParams().add(e.name).add(e.distinctId).add(e.time).add(e.propertiesJson));
        if (!r.ok())
            return StoreResult::Failed;
    }
    return tx.commit() ? StoreResult::Ok : StoreResult::Failed;
}

std::int64_t PgStore::companyCount()
{
    return read("SELECT COUNT(*) FROM company").integer(0, 0);
}
