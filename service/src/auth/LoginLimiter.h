#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

// Counts failed logins per account and per client address in a sliding window; past the limit the
// next attempts are refused without checking the password, until old failures leave the window.
// Per instance: several instances each keep their own counts.
class LoginLimiter {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        std::size_t perAccount = 10;
        std::size_t perAddress = 50;
        std::chrono::seconds window{15 * 60};
    };

    explicit LoginLimiter(Limits limits)
        : m_limits(limits)
    {
    }

    bool allowed(const std::string& account, const std::string& address,
                 Clock::time_point now = Clock::now());
    void failed(const std::string& account, const std::string& address, Clock::time_point now = Clock::now());
    void succeeded(const std::string& account);

private:
    using Failures = std::deque<Clock::time_point>;
    std::size_t count(std::unordered_map<std::string, Failures>& map, const std::string& key,
                      Clock::time_point now);
    void prune(Clock::time_point now);

    Limits m_limits;
    std::mutex m_mutex;
    std::unordered_map<std::string, Failures> m_accounts;
    std::unordered_map<std::string, Failures> m_addresses;
    Clock::time_point m_lastPrune{};
};
