#pragma once

#include "log/LogFormat.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

// One line per request: time, client, method, redacted target, status, reply size, microseconds and the
// request id; as text, or one JSON object a line. Disabled when opened without a file.
class AccessLog {
public:
    AccessLog() = default;
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    bool open(const std::string& path, LogFormat format = LogFormat::Text);
    // Opens the file again by its name (after logrotate moved it); the old one stays when that fails.
    bool reopen();
    void write(std::string_view peer, std::string_view method, std::string_view target, int status,
               std::size_t bytes, long long micros, std::string_view requestId);

private:
    std::mutex m_mutex;
    std::FILE* m_file = nullptr;
    std::string m_path;
    LogFormat m_format = LogFormat::Text;
};
