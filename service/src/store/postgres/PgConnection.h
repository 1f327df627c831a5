#pragma once

#include "store/postgres/PgParams.h"
#include "store/postgres/PgResult.h"

#include <libpq-fe.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One connection to the database with its prepared statements. Used by one thread at a time (the pool
// lends it out). The address is a libpq connection URI; the password comes from PGPASSWORD or the
// pgpass file, as libpq reads them.
class PgConnection {
public:
    PgConnection() = default;
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    bool open(const std::string& uri, std::string& error);
    // Whether the connection still works; a broken one is opened anew, its statements prepared again.
    bool healthy();

    // Runs a statement fixed in our code, prepared once on this connection; values go in `params`.
    PgResult query(std::string_view sql, const PgParams& params = {});
    // The same for a read: a statement that fails throws StoreError, since an empty answer would pass
    // for a real one.
    PgResult read(std::string_view sql, const PgParams& params = {});
    // Runs the statement once for each set of values in `batch`, sent together without waiting for each
    // answer (libpq's pipeline); false with `error` set at the first that fails.
    bool queryMany(std::string_view sql, const std::vector<PgParams>& batch, std::string& error);
    // Commands without values (BEGIN, COMMIT, schema steps), several at once.
    bool exec(std::string_view sql);
    std::string lastError() const;
    PGconn* handle() const { return m_conn; }

private:
    // The name of the statement prepared for `sql`, prepared now if need be; null with `failure` set.
    const std::string* prepared(std::string_view sql, PgResult& failure);

    PGconn* m_conn = nullptr;
    std::unordered_map<std::string, std::string> m_prepared; // SQL to statement name
};
