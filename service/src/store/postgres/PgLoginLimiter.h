#pragma once

#include "auth/LoginLimiter.h"
#include "store/postgres/PgPool.h"

#include <atomic>

// The login limiter's counts and locks in the database, so that every instance refuses alike: the same
// rules as the in-memory limiter, on the wall clock. When the database cannot be reached a login is
// refused, never let through uncounted.
class PgLoginLimiter : public LoginLimiter {
public:
    PgLoginLimiter(PgPool& pool, Limits limits)
        : LoginLimiter(limits)
        , m_pool(pool)
    {
    }

    void failed(const std::string& account, const std::string& address, Clock::time_point) override;
    void succeeded(const std::string& account, const std::string& address, Clock::time_point) override;

protected:
    bool judge(const std::string& account, const std::string& address, Clock::time_point) override;

private:
    static std::int64_t nowMs();
    void prune(PgConnection& db, std::int64_t now);

    PgPool& m_pool;
    std::atomic<std::int64_t> m_lastPrune{0};
};
