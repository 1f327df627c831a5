/*
 * Lends database connections to callers, opening them on demand up to a set size. A lease hands
 * its connection back when destroyed, which wakes one waiting caller. configure must run before
 * the first acquire, since it writes the settings without the lock.
 */
#include "store/postgres/PgPool.h"

#include "log/ErrorLog.h"

PgPool::Lease::~Lease()
{
    // A moved-from lease holds no connection, so one connection is not given back twice.
    if (m_pool && m_connection)
        m_pool->giveBack(std::move(m_connection));
}

void PgPool::configure(std::string uri, std::size_t size)
{
    m_uri = std::move(uri);
    // With a size of 0, acquire would wait forever.
    m_size = size ? size : 1;
}

PgPool::Lease PgPool::acquire()
{
    std::unique_lock lock(m_mutex);
    m_returned.wait(lock, [this] { return !m_idle.empty() || m_open < m_size; });
    if (!m_idle.empty()) {
        auto connection = std::move(m_idle.back());
        m_idle.pop_back();
        lock.unlock();
        if (!connection->healthy()) {
            // Gone for good this time: its place is free for a new try.
            lock.lock();
            --m_open;
            m_returned.notify_one();
            return {};
        }
        return {this, std::move(connection)};
    }
    // Counted before the lock is dropped, so that callers opening at the same time cannot pass
    // m_size.
    ++m_open;
    lock.unlock();
    auto connection = std::make_unique<PgConnection>();
    std::string error;
    if (!connection->open(m_uri, error)) {
        ErrorLog::write("postgresql: " + error);
        lock.lock();
        --m_open;
        m_returned.notify_one();
        return {};
    }
    return {this, std::move(connection)};
}

void PgPool::giveBack(std::unique_ptr<PgConnection> connection)
{
    // A connection left inside a transaction (a caller that failed halfway) is rolled back first.
    if (PQtransactionStatus(connection->handle()) != PQTRANS_IDLE)
        connection->exec("ROLLBACK");
    {
        const std::lock_guard lock(m_mutex);
        m_idle.push_back(std::move(connection));
    }
    m_returned.notify_one();
}

std::size_t PgPool::inUse()
{
    const std::lock_guard lock(m_mutex);
    // m_open counts idle connections too: 5 open with 3 idle gives 2.
    return m_open - m_idle.size();
}
