#pragma once

#include "store/sqlite/SqliteConnection.h"

#include <mutex>

// BEGIN IMMEDIATE up front, so two writers queue on the lock instead of failing halfway; rolled back
// unless committed, and the connection's before-commit step runs in it last. The writers of this process
// queue on a mutex first: SQLite's own busy wait sleeps in steps of up to 100 ms, which a queue of writers on
// many threads turns into long waits with the lock free.
class Transaction {
public:
    explicit Transaction(SqliteConnection& db)
        : m_writer(writers())
        , m_db(db)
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
        const bool committed = m_db.beforeCommit() && m_db.exec("COMMIT");
        if (!committed)
            m_db.exec("ROLLBACK");
        m_writer.unlock();
        return committed;
    }

private:
    static std::mutex& writers()
    {
        static std::mutex mutex;
        return mutex;
    }

    std::unique_lock<std::mutex> m_writer;
    SqliteConnection& m_db;
    bool m_open;
};
