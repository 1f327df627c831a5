/*
 * Appends one line per request to a log file, as JSON or plain text, and can swap the file while
 * requests are being logged. Opening stores the path and format and then takes the same steps as
 * reopening. Writers and the swap share one mutex around the file handle; path and format are read
 * without it, so opening must come before the first write.
 */
#include "http/AccessLog.h"

#include "encoding/UtcStamp.h"
#include "files/PrivateFile.h"
#include "http/LogRedactor.h"

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

AccessLog::~AccessLog()
{
    if (m_file)
        std::fclose(m_file);
}

bool AccessLog::open(const std::string& path, LogFormat format)
{
    m_path = path;
    m_format = format;
    return reopen();
}

bool AccessLog::reopen()
{
    if (m_path.empty())
        return true;
    // Readable by the log readers' group, never by every local user.
    const int fd = PrivateFile::open(m_path, O_WRONLY | O_APPEND, 0640);
    std::FILE* file = fd >= 0 ? fdopen(fd, "a") : nullptr;
    if (!file) {
        // A failed fdopen has not taken over the descriptor, which would leak without this close.
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // Set before the first output, as setvbuf requires: a line goes out at its newline instead of
    // waiting for 64 KiB to fill.
    std::setvbuf(file, nullptr, _IOLBF, 1 << 16);
    // The new file is already open here, so a failure above leaves the old one in use. Closing
    // under the lock waits for a writer in the middle of a line.
    const std::lock_guard lock(m_mutex);
    if (m_file)
        std::fclose(m_file);
    m_file = file;
    return true;
}

void AccessLog::write(std::string_view peer, std::string_view method, std::string_view target, int status,
                      std::size_t bytes, long long micros, std::string_view requestId)
{
    if (m_path.empty())
        return;
    // Both formats log the redacted target, and the work is done before the lock is taken.
    const std::string safe = LogRedactor::redact(target);
    const UtcStamp stamp(std::time(nullptr));
    if (m_format == LogFormat::Json) {
        // The library escapes what a client sent (a method or an id is never trusted text).
        const std::string line = boost::json::serialize(boost::json::value{{"time", stamp.c_str()},
                                                                           {"level", "info"},
                                                                           {"event", "request"},
                                                                           {"peer", peer},
                                                                           {"method", method},
                                                                           {"target", safe},
                                                                           {"status", status},
                                                                           {"bytes", bytes},
                                                                           {"micros", micros},
                                                                           {"request_id", requestId}});
        const std::lock_guard lock(m_mutex);
        if (m_file)
            std::fprintf(m_file, "%s\n", line.c_str());
        return;
    }
    const std::lock_guard lock(m_mutex);
    // A string_view need not end in a null byte, so the lengths go along as precisions.
    if (m_file)
        std::fprintf(m_file, "%s %.*s %.*s %s %d %zu %lld %.*s\n", stamp.c_str(), int(peer.size()), peer.data(),
                     int(method.size()), method.data(), safe.c_str(), status, bytes, micros,
                     int(requestId.size()), requestId.data());
}
