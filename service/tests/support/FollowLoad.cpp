/*
 * Sends follows from a thread of its own and shares its progress through atomics. Each expected
 * answer raises m_acknowledged; the first other one sets m_failed and ends the thread.
 */
#include "support/FollowLoad.h"

#include "support/HttpClient.h"

FollowLoad::FollowLoad(std::uint16_t port, std::string devicePrefix, long bound)
    : m_bound(bound)
{
    m_writer = std::thread([this, port, prefix = std::move(devicePrefix)] {
        HttpClient http(port);
        for (long i = 0; i < m_bound && !m_stop; ++i) {
            // Company ids run from 1 to 400 and start over at i = 400, while the device token is
            // new each time.
            const auto r = http.get("/saveFavorites.php?zaznam[]=" + std::to_string(1 + i % 400) +
                                    "&token=" + prefix + std::to_string(i) + "&os=Android");
            if (r.status != 200 || r.body != "{\"success\":true}") {
                m_failed = true;
                return;
            }
            ++m_acknowledged;
        }
    });
}

FollowLoad::~FollowLoad()
{
    stop();
}

void FollowLoad::waitFor(long count) const
{
    while (m_acknowledged < count && !m_failed && m_acknowledged < m_bound)
        std::this_thread::yield();
}

void FollowLoad::stop()
{
    m_stop = true;
    if (m_writer.joinable())
        m_writer.join();
}
