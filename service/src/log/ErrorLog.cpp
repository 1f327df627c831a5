#include "log/ErrorLog.h"

#include "files/PrivateFile.h"
#include "log/RepeatFilter.h"

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

struct State {
    std::mutex mutex;
    RepeatFilter filter{std::chrono::seconds(10)};
    std::string path;
    LogFormat format = LogFormat::Text;
};

constexpr std::string_view kLevels[] = {"info", "warning", "error"};

State& state()
{
    static State s;
    return s;
}

std::string now()
{
    const auto time = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[40];
    const std::size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(stamp + n, sizeof stamp - n, ".%03dZ", int(millis));
    return stamp;
}

// The filter counts lines with their level in front, so that a count says the level of its line; its
// line for the lines past those it counts has none, and is a warning.
void print(const std::vector<std::string>& lines, LogFormat format)
{
    for (const auto& line : lines) {
        std::string_view level = "warning", text = line;
        for (const auto name : kLevels)
            if (text.starts_with(name) && text.size() > name.size() && text[name.size()] == ' ') {
                level = name;
                text.remove_prefix(name.size() + 1);
                break;
            }
        if (format == LogFormat::Json) {
            const std::string object = boost::json::serialize(
                boost::json::value{{"time", now()}, {"level", level}, {"message", text}});
            std::fprintf(stderr, "%s\n", object.c_str());
        } else {
            std::fprintf(stderr, "%s %.*s %.*s\n", now().c_str(), int(level.size()), level.data(),
                         int(text.size()), text.data());
        }
    }
}

// Puts the file at `path` in place of descriptor 2; every thread's next line goes there.
bool redirect(const std::string& path, std::string& error)
{
    // Readable by the log readers' group, as the access log is, never by every local user.
    const int file = PrivateFile::open(path, O_WRONLY | O_APPEND, 0640);
    if (file < 0) {
        error = "cannot write the log file " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fflush(stderr);
    const bool moved = ::dup2(file, STDERR_FILENO) >= 0;
    if (!moved)
        error = "cannot write the log file " + path + ": " + std::strerror(errno);
    ::close(file);
    return moved;
}

} // namespace

void ErrorLog::write(Level level, std::string_view line)
{
    // The end of a text from a library's error message is not a line of its own.
    while (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    std::string entry(kLevels[static_cast<int>(level)]);
    entry += ' ';
    entry += line;
    State& s = state();
    const std::lock_guard lock(s.mutex);
    print(s.filter.add(entry, RepeatFilter::Clock::now()), s.format);
}

void ErrorLog::flush()
{
    State& s = state();
    const std::lock_guard lock(s.mutex);
    print(s.filter.due(RepeatFilter::Clock::now()), s.format);
}

void ErrorLog::setFormat(LogFormat format)
{
    State& s = state();
    const std::lock_guard lock(s.mutex);
    s.format = format;
}

bool ErrorLog::openFile(const std::string& path, std::string& error)
{
    State& s = state();
    const std::lock_guard lock(s.mutex);
    if (!redirect(path, error))
        return false;
    s.path = path;
    return true;
}

bool ErrorLog::reopen(std::string& error)
{
    State& s = state();
    const std::lock_guard lock(s.mutex);
    return s.path.empty() || redirect(s.path, error);
}
