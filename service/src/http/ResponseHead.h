#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The status line and header fields of a reply, written into one buffer that the connection keeps from
// reply to reply, so that a reply goes out as this buffer and its body in one send, with no allocation
// once the buffer has grown. A field set again replaces the one before it (names compared without
// case) and goes last, as it would in a field list.
class ResponseHead {
public:
    // A new head; `version` as HTTP writes it without the dot (11, 10).
    void start(unsigned version, int status);
    // `name` and `value` are read at finish(): they must live until then.
    void set(std::string_view name, std::string_view value);
    void contentLength(std::size_t bytes);
    // "Connection" as the version needs it: "close" when the connection ends after this reply on
    // HTTP/1.1, "keep-alive" when it stays on HTTP/1.0.
    void keepAlive(bool keep);
    // Writes the head's bytes, ending in the blank line.
    void finish();
    // What finish() wrote, until the next finish().
    const std::string& text() const { return m_text; }

private:
    std::vector<std::pair<std::string_view, std::string_view>> m_fields;
    std::string m_text;
    unsigned m_version = 11;
    int m_status = 200;
    char m_length[24] = {};
};
