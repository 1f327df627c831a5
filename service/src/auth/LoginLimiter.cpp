#include "auth/LoginLimiter.h"

#include <algorithm>
#include <cctype>

namespace {

std::string folded(const std::string& account)
{
    std::string out = account;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

} // namespace

std::size_t LoginLimiter::count(std::unordered_map<std::string, Failures>& map, const std::string& key,
                                Clock::time_point now)
{
    const auto it = map.find(key);
    if (it == map.end())
        return 0;
    auto& failures = it->second;
    while (!failures.empty() && now - failures.front() >= m_limits.window)
        failures.pop_front();
    return failures.size();
}

bool LoginLimiter::allowed(const std::string& account, const std::string& address, Clock::time_point now)
{
    const std::lock_guard lock(m_mutex);
    return count(m_accounts, folded(account), now) < m_limits.perAccount &&
           count(m_addresses, address, now) < m_limits.perAddress;
}

void LoginLimiter::failed(const std::string& account, const std::string& address, Clock::time_point now)
{
    const std::lock_guard lock(m_mutex);
    prune(now);
    m_accounts[folded(account)].push_back(now);
    m_addresses[address].push_back(now);
}

void LoginLimiter::succeeded(const std::string& account)
{
    const std::lock_guard lock(m_mutex);
    m_accounts.erase(folded(account));
}

void LoginLimiter::prune(Clock::time_point now)
{
    // Forgets keys whose failures have all left the window, so the maps stay small.
    if (now - m_lastPrune < m_limits.window)
        return;
    m_lastPrune = now;
    for (auto* map : {&m_accounts, &m_addresses})
        std::erase_if(*map, [&](auto& entry) {
            return entry.second.empty() || now - entry.second.back() >= m_limits.window;
        });
}
