#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

// Counts failed logins per account-and-address pair and per client address in a sliding window. A pair
// past its limit is locked for the window, and each further lock of the same pair lasts twice as long,
// so guessing stays slow while the owner, from any other address, still gets in. An address past its
// limit is refused for every account until its old failures leave the window. Successful logins of one
// account are limited too: only whoever has the password can spend them, and a loop of them would
// otherwise take the password hashing of everyone.
// This class keeps the counts in the instance's memory; several instances on one database share theirs
// through it instead (PgLoginLimiter).
class LoginLimiter {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        std::size_t perPair = 10;
        std::size_t perAddress = 50;
        std::chrono::seconds window{15 * 60};
        std::chrono::seconds longestLock{24 * 60 * 60};
        std::size_t successesPerAccount = 30; // in the window, from any address
    };

    explicit LoginLimiter(Limits limits)
        : m_limits(limits)
    {
    }
    virtual ~LoginLimiter() = default;

    // `now` counts in this instance only; a shared limiter goes by the wall clock. A refusal is counted.
    bool allowed(const std::string& account, const std::string& address,
                 Clock::time_point now = Clock::now());
    // Logins refused since the start, for the metrics.
    std::uint64_t refusals() const { return m_refusals.load(std::memory_order_relaxed); }
    virtual void failed(const std::string& account, const std::string& address,
                        Clock::time_point now = Clock::now());
    // Forgets the failures and lock of this pair only (a guesser elsewhere stays locked) and counts the
    // account's success.
    virtual void succeeded(const std::string& account, const std::string& address,
                           Clock::time_point now = Clock::now());

protected:
    virtual bool judge(const std::string& account, const std::string& address, Clock::time_point now);
    // Accounts count without case.
    static std::string folded(const std::string& account);
    // How long the lock after `locks` earlier ones lasts.
    std::chrono::seconds lockLength(unsigned locks) const;

    Limits m_limits;

private:
    std::atomic<std::uint64_t> m_refusals{0};
    using Failures = std::deque<Clock::time_point>;
    struct Pair {
        Failures failures;
        Clock::time_point lockedUntil{};
        Clock::time_point lastFailure{};
        unsigned locks = 0;
    };
    void dropOld(Failures& failures, Clock::time_point now) const;
    void prune(Clock::time_point now);

    std::mutex m_mutex;
    // Account (folded) to address to its pair.
    std::unordered_map<std::string, std::unordered_map<std::string, Pair>> m_pairs;
    std::unordered_map<std::string, Failures> m_addresses;
    std::unordered_map<std::string, Failures> m_successes; // by folded account
    Clock::time_point m_lastPrune{};
};
