/*
 * Decides whether a login may be tried and records how it ended. Callers ask allowed() first and
 * then report through failed() or succeeded(); asking alone adds no attempt to the counts. Three
 * maps hold the state, all under one mutex: times of failure per address, times of success per
 * account, and failures with their lock per account and address. Old times are dropped when an
 * entry is next touched, and prune() clears entries nobody touches any more.
 */
#include "auth/LoginLimiter.h"

#include <algorithm>
#include <cctype>

std::string LoginLimiter::folded(const std::string& account)
{
    std::string out = account;
    // Taken as unsigned char because tolower is undefined for negative values, which bytes outside
    // ASCII can be.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::chrono::seconds LoginLimiter::lockLength(unsigned locks) const
{
    // Each lock of the same pair doubles the last one, up to the longest.
    auto length = m_limits.window;
    // With the default limits the first lock lasts 15 minutes, the second 30, the seventh 16
    // hours; the eighth would reach 32 and is cut to 24. Stopping at the longest lock also keeps
    // the doubling from overflowing.
    for (unsigned i = 0; i < locks && length < m_limits.longestLock; ++i)
        length *= 2;
    return std::min(length, m_limits.longestLock);
}

void LoginLimiter::dropOld(Failures& failures, Clock::time_point now) const
{
    // Times are appended in order, so the oldest is in front and the loop can stop at the first
    // one still inside the window.
    while (!failures.empty() && now - failures.front() >= m_limits.window)
        failures.pop_front();
}

bool LoginLimiter::allowed(const std::string& account, const std::string& address, Clock::time_point now)
{
    const bool ok = judge(account, address, now);
    if (!ok)
        m_refusals.fetch_add(1, std::memory_order_relaxed);
    return ok;
}

bool LoginLimiter::judge(const std::string& account, const std::string& address, Clock::time_point now)
{
    const std::lock_guard lock(m_mutex);
    if (const auto a = m_addresses.find(address); a != m_addresses.end()) {
        dropOld(a->second, now);
        if (a->second.size() >= m_limits.perAddress)
            return false;
    }
    const std::string key = folded(account);
    if (const auto s = m_successes.find(key); s != m_successes.end()) {
        dropOld(s->second, now);
        if (s->second.size() >= m_limits.successesPerAccount)
            return false;
    }
    const auto accountIt = m_pairs.find(key);
    if (accountIt == m_pairs.end())
        return true;
    const auto pair = accountIt->second.find(address);
    // A pair that was never locked has the clock's epoch as lockedUntil and passes.
    return pair == accountIt->second.end() || now >= pair->second.lockedUntil;
}

void LoginLimiter::failed(const std::string& account, const std::string& address, Clock::time_point now)
{
    const std::lock_guard lock(m_mutex);
    // Pruned before any reference into the maps is taken, since pruning may erase the entry it
    // would point to.
    prune(now);
    m_addresses[address].push_back(now);
    Pair& pair = m_pairs[folded(account)][address];
    dropOld(pair.failures, now);
    pair.failures.push_back(now);
    pair.lastFailure = now;
    // With the default of 10, the tenth failure inside the window sets the lock.
    if (pair.failures.size() < m_limits.perPair)
        return;
    pair.lockedUntil = now + lockLength(pair.locks);
    ++pair.locks;
    // The count starts anew after a lock, while locks stays and makes the next one longer.
    pair.failures.clear();
}

void LoginLimiter::succeeded(const std::string& account, const std::string& address, Clock::time_point now)
{
    const std::lock_guard lock(m_mutex);
    prune(now);
    const std::string key = folded(account);
    if (const auto pairs = m_pairs.find(key); pairs != m_pairs.end()) {
        // Erasing the pair also forgets its earlier locks, so a later one starts at the shortest
        // length. The address keeps its failures.
        pairs->second.erase(address);
        if (pairs->second.empty())
            m_pairs.erase(pairs);
    }
    Failures& successes = m_successes[key];
    dropOld(successes, now);
    successes.push_back(now);
}

void LoginLimiter::prune(Clock::time_point now)
{
    // Forgets what can no longer refuse anything, so the maps stay small. A pair is kept for the longest
    // lock after its lock ended, so that its locks keep growing while someone keeps guessing.
    if (now - m_lastPrune < m_limits.window)
        return;
    m_lastPrune = now;
    const auto stale = [&](auto& entry) {
        // The test for empty comes first because back() needs an element.
        return entry.second.empty() || now - entry.second.back() >= m_limits.window;
    };
    std::erase_if(m_addresses, stale);
    std::erase_if(m_successes, stale);
    for (auto& [account, pairs] : m_pairs)
        std::erase_if(pairs, [&](auto& entry) {
            // The later of the two times counts: a pair with failures but no lock yet has only
            // lastFailure to go by.
            return now - std::max(entry.second.lockedUntil, entry.second.lastFailure) >= m_limits.longestLock;
        });
    std::erase_if(m_pairs, [](auto& entry) { return entry.second.empty(); });
}
