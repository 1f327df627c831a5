#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

// A steady load of acknowledged writes against a running service: a new device follows a company with
// each request, one after another on one connection, until stopped or `bound` requests have gone (so that
// a test waiting for something that cannot finish under the load still ends once the load does).
class FollowLoad {
public:
    FollowLoad(std::uint16_t port, std::string devicePrefix, long bound);
    ~FollowLoad();
    FollowLoad(const FollowLoad&) = delete;
    FollowLoad& operator=(const FollowLoad&) = delete;

    // Returns once `count` follows are acknowledged, or the load failed.
    void waitFor(long count) const;
    long acknowledged() const { return m_acknowledged; }
    // Whether a request got another answer than the follow's success.
    bool failed() const { return m_failed; }
    // Still writing: neither failed nor at its bound.
    bool running() const { return !m_failed && m_acknowledged < m_bound; }
    void stop();

private:
    const long m_bound;
    std::atomic<long> m_acknowledged{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_failed{false};
    std::thread m_writer;
};
