#pragma once

#include "store/sqlite/SqliteConnection.h"

// BEGIN IMMEDIATE up front, so two writers queue on the lock instead of failing halfway; rolled back
// unless committed.
class Transaction {
public:
    explicit Transaction(SqliteConnection& db)
        : m_db(db)
        , m_open(db.exec("BEGIN IMMEDIATE"))
    {
    }
    ~Transaction()
    {
        if (m_open)
            m_db.exec("ROLLBACK");
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool active() const { return m_open; }
    bool commit()
    {
        if (!m_open)
            return false;
        m_open = false;
        if (m_db.exec("COMMIT"))
            return true;
        m_db.exec("ROLLBACK");
        return false;
    }

private:
    SqliteConnection& m_db;
    bool m_open;
};
