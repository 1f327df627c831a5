// The store's connections, the listener for other instances' changes, analytics events and the company count.
#include "store/postgres/PgStore.h"

#include "log/ErrorLog.h"
#include "store/StoreError.h"
#include "store/postgres/PgMigrations.h"
#include "store/postgres/PgTransaction.h"

#include <charconv>
#include <string_view>
#include <sys/select.h>

namespace {

// Named, so that an operator tells the listening connection from the pool's.
constexpr std::string_view kListen =
    "SET application_name = 'velmora listener'; LISTEN velmora_catalogue; LISTEN velmora_rows; "
    "LISTEN velmora_push";
constexpr std::string_view kPushChannel = "velmora_push";
constexpr std::string_view kRowsChannel = "velmora_rows";

} // namespace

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
    if (!listener->open(uri, error) || !listener->exec(kListen)) {
        error = "cannot listen for catalogue changes: " + listener->lastError();
        return false;
    }
    try {
        loadPositions(*db);
        loadSearchWords(*db);
    } catch (const StoreError& e) {
        error = std::string("cannot read the company positions: ") + e.what();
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

std::optional<Store::PoolUse> PgStore::poolUse()
{
    return PoolUse{m_pool.inUse(), m_pool.size()};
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

namespace {

// What the notifications heard at once ask for: the companies they name read again, or all of them.
struct Changes {
    bool any = false;
    bool all = false;
    std::vector<std::int64_t> ids;

    void add(std::string_view payload)
    {
        any = true;
        if (payload == "*")
            all = true;
        for (std::size_t at = 0; !all && at < payload.size();) {
            std::int64_t id = 0;
            const auto [end, failed] =
                std::from_chars(payload.data() + at, payload.data() + payload.size(), id);
            if (failed != std::errc{}) {
                all = true; // not ours to read: safest to read everything
                break;
            }
            ids.push_back(id);
            at = static_cast<std::size_t>(end - payload.data()) + 1;
        }
    }
};

} // namespace

// A connection of its own that waits for the database's word that the catalogue changed, and reads the
// positions it names on the same connection. While it is down nothing is heard, so each new one reads
// all positions again once it listens; a read that fails ends the connection for the same start.
void PgStore::listen(std::stop_token stop, std::unique_ptr<PgConnection> connection)
{
    const auto pause = [&stop] {
        for (int i = 0; i < 10 && !stop.stop_requested(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    };
    while (!stop.stop_requested()) {
        if (!connection) {
            connection = std::make_unique<PgConnection>();
            std::string error;
            try {
                if (!connection->open(m_uri, error) || !connection->exec(kListen))
                    throw StoreError("postgresql: cannot listen for catalogue changes");
                loadPositions(*connection);
                loadSearchWords(*connection);
            } catch (const StoreError&) {
                connection.reset();
                pause();
                continue;
            }
            // Every change from here on is heard: rows may be kept again.
            m_rows.enable();
            ++m_generation;
            // What was queued while nobody listened is looked for now.
            pushQueued();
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
            Changes changes;
            Changes rows;
            bool queued = false;
            while (PGnotify* note = PQnotifies(db.handle())) {
                if (note->relname == kPushChannel)
                    queued = true;
                else if (note->relname == kRowsChannel)
                    rows.add(note->extra);
                else
                    changes.add(note->extra);
                PQfreemem(note);
            }
            if (queued)
                pushQueued();
            // The kept values go first, before any reply of the new generation can be built from them.
            if (rows.all || changes.all)
                m_rows.clear();
            else if (!rows.ids.empty())
                m_rows.invalidate(rows.ids);
            if (!changes.any)
                continue;
            try {
                if (changes.all) {
                    loadPositions(db);
                    loadSearchWords(db);
                } else if (!changes.ids.empty()) {
                    refreshPositions(db, changes.ids);
                    refreshSearchWords(db, changes.ids);
                }
            } catch (const StoreError& e) {
                ErrorLog::write(e.what());
                break;
            }
            // Only now: a reply cached under the new generation is built from the new positions.
            ++m_generation;
        }
        // Changes are not heard until a new connection listens: nothing kept may be served meanwhile.
        m_rows.disable();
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
