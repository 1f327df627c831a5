#pragma once

#include "store/postgres/PgConnection.h"

#include <string_view>

// BEGIN up front, rolled back unless committed.
class PgTransaction {
public:
    explicit PgTransaction(PgConnection& db)
        : m_db(db)
        , m_open(db.exec("BEGIN"))
    {
    }
    ~PgTransaction()
    {
        if (m_open)
            m_db.exec("ROLLBACK");
    }
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;

    bool active() const { return m_open; }
    bool commit()
    {
        if (!m_open)
            return false;
        m_open = false;
        // A transaction that failed halfway answers COMMIT with ROLLBACK, and no error.
        PgResult done(PQexec(m_db.handle(), "COMMIT"));
        return done.ok() && std::string_view(PQcmdStatus(done.raw())) == "COMMIT";
    }

private:
    PgConnection& m_db;
    bool m_open;
};
