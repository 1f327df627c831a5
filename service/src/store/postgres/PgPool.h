#pragma once

#include "store/postgres/PgConnection.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The connections of one instance, at most `size`, opened when first needed and lent to one caller at a
// time. A caller waits for a free one rather than opening more than the database was sized for.
class PgPool {
public:
    class Lease {
    public:
        Lease() = default;
        Lease(PgPool* pool, std::unique_ptr<PgConnection> connection)
            : m_pool(pool)
            , m_connection(std::move(connection))
        {
        }
        ~Lease();
        Lease(Lease&&) noexcept = default;
        Lease& operator=(Lease&&) noexcept = delete;
        Lease(const Lease&) = delete;

        explicit operator bool() const { return m_connection != nullptr; }
        PgConnection* operator->() const { return m_connection.get(); }
        PgConnection& operator*() const { return *m_connection; }

    private:
        PgPool* m_pool = nullptr;
        std::unique_ptr<PgConnection> m_connection;
    };

    void configure(std::string uri, std::size_t size);
    // A working connection, or an empty lease when the database cannot be reached.
    Lease acquire();
    // Connections lent out now (being opened included), and the most there may be.
    std::size_t inUse();
    std::size_t size() const { return m_size; }

private:
    void giveBack(std::unique_ptr<PgConnection> connection);

    std::string m_uri;
    std::size_t m_size = 1;
    std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<std::unique_ptr<PgConnection>> m_idle;
    std::size_t m_open = 0;
};
