#pragma once

#include <cstdint>
#include <string>

// A moment to the second in UTC as the logs and the replies name it: "2027-01-04T22:53:54Z" (ISO 8601).
// Made on the stack, so that the access log writes one for every request without allocating.
class UtcStamp {
public:
    explicit UtcStamp(std::int64_t unixSeconds);

    const char* c_str() const { return m_text; }
    std::string str() const { return m_text; }

private:
    char m_text[32];
};
