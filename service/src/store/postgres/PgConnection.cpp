#include "store/postgres/PgConnection.h"

#include "store/StoreError.h"

#include <poll.h>

PgConnection::~PgConnection()
{
    if (m_conn)
        PQfinish(m_conn);
}

bool PgConnection::open(const std::string& uri, std::string& error)
{
    m_conn = PQconnectdb(uri.c_str());
    if (PQstatus(m_conn) != CONNECTION_OK) {
        error = "cannot connect to the database: " + lastError();
        return false;
    }
    // Quiet about notices (an index that exists already); errors still come back with each result.
    PQsetNoticeProcessor(
        m_conn, [](void*, const char*) {}, nullptr);
    return exec("SET client_encoding = 'UTF8'");
}

bool PgConnection::healthy()
{
    // An idle connection of ours has nothing to read unless the server is ending it (its farewell, then
    // the end of the stream): a look without blocking shows that before a query would fail on it.
    if (PQstatus(m_conn) == CONNECTION_OK) {
        pollfd idle{PQsocket(m_conn), POLLIN, 0};
        if (poll(&idle, 1, 0) == 0)
            return true;
    }
    m_prepared.clear();
    PQreset(m_conn);
    return PQstatus(m_conn) == CONNECTION_OK;
}

const std::string* PgConnection::prepared(std::string_view sql, PgResult& failure)
{
    std::string key(sql);
    auto it = m_prepared.find(key);
    if (it == m_prepared.end()) {
        std::string name = "s" + std::to_string(m_prepared.size() + 1);
        PgResult made(PQprepare(m_conn, name.c_str(), key.c_str(), 0, nullptr));
        if (!made.ok()) {
            failure = made;
            return nullptr;
        }
        it = m_prepared.emplace(std::move(key), std::move(name)).first;
    }
    return &it->second;
}

PgResult PgConnection::query(std::string_view sql, const PgParams& params)
{
    PgResult failure;
    const std::string* name = prepared(sql, failure);
    if (!name)
        return failure;
    return PgResult(PQexecPrepared(m_conn, name->c_str(), params.count(), params.values(), params.lengths(),
                                   params.formats(), 0));
}

PgResult PgConnection::read(std::string_view sql, const PgParams& params)
{
    PgResult result = query(sql, params);
    if (!result.ok())
        throw StoreError("postgresql: " + result.error());
    return result;
}

bool PgConnection::queryMany(std::string_view sql, const std::vector<PgParams>& batch, std::string& error)
{
    PgResult failure;
    const std::string* name = prepared(sql, failure);
    if (!name) {
        error = failure.error();
        return false;
    }
    if (!PQenterPipelineMode(m_conn)) {
        error = lastError();
        return false;
    }
    bool sent = true;
    for (const auto& p : batch)
        if (!PQsendQueryPrepared(m_conn, name->c_str(), p.count(), p.values(), p.lengths(), p.formats(), 0)) {
            sent = false;
            break;
        }
    bool ok = sent && PQpipelineSync(m_conn) == 1;
    if (!ok)
        error = lastError();
    // Every answer up to the sync; after a failure the rest come back aborted.
    while (sent && PQstatus(m_conn) == CONNECTION_OK) {
        PGresult* r = PQgetResult(m_conn);
        if (!r)
            continue; // the end of one statement's answers
        const auto status = PQresultStatus(r);
        if (status == PGRES_FATAL_ERROR && ok) {
            error = PQresultErrorMessage(r);
            ok = false;
        }
        PQclear(r);
        if (status == PGRES_PIPELINE_SYNC)
            break;
    }
    if (PQstatus(m_conn) != CONNECTION_OK) {
        error = lastError();
        return false;
    }
    PQexitPipelineMode(m_conn);
    return ok;
}

bool PgConnection::exec(std::string_view sql)
{
    return PgResult(PQexec(m_conn, std::string(sql).c_str())).ok();
}

std::string PgConnection::lastError() const
{
    return m_conn ? PQerrorMessage(m_conn) : "no connection";
}
