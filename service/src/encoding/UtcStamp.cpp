/*
 * Formats Unix seconds as UTC text in the object's own buffer, using the reentrant gmtime_r.
 */
#include "encoding/UtcStamp.h"

#include <ctime>

UtcStamp::UtcStamp(std::int64_t unixSeconds)
{
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    if (std::strftime(m_text, sizeof m_text, "%Y-%m-%dT%H:%M:%SZ", &utc) == 0)
        m_text[0] = '\0';
}
