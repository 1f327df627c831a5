#include "store/postgres/PgConnection.h"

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
    if (PQstatus(m_conn) == CONNECTION_OK)
        return true;
    m_prepared.clear();
    PQreset(m_conn);
    return PQstatus(m_conn) == CONNECTION_OK;
}

PgResult PgConnection::query(std::string_view sql, const PgParams& params)
{
    std::string key(sql);
    auto it = m_prepared.find(key);
    if (it == m_prepared.end()) {
        std::string name = "s" + std::to_string(m_prepared.size() + 1);
        PgResult prepared(PQprepare(m_conn, name.c_str(), key.c_str(), 0, nullptr));
        if (!prepared.ok())
            return prepared;
        it = m_prepared.emplace(std::move(key), std::move(name)).first;
    }
    return PgResult(PQexecPrepared(m_conn, it->second.c_str(), params.count(), params.values(),
                                   params.lengths(), params.formats(), 0));
}

bool PgConnection::exec(std::string_view sql)
{
    return PgResult(PQexec(m_conn, std::string(sql).c_str())).ok();
}

std::string PgConnection::lastError() const
{
    return m_conn ? PQerrorMessage(m_conn) : "no connection";
}
