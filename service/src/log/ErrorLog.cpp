#include "log/ErrorLog.h"

#include "files/PrivateFile.h"
#include "log/RepeatFilter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

struct State {
    std::mutex mutex;
    RepeatFilter filter{std::chrono::seconds(10)};
    std::string path;
};

State& state()
{
    static State s;
    return s;
}

void print(const std::vector<std::string>& lines)
{
    for (const auto& line : lines)
        std::fprintf(stderr, "%s\n", line.c_str());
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

void ErrorLog::write(std::string_view line)
{
    State& s = state();
    const std::lock_guard lock(s.mutex);
    // The end of a text from a library's error message is not a line of its own.
    while (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    print(s.filter.add(line, RepeatFilter::Clock::now()));
}

void ErrorLog::flush()
{
    State& s = state();
    const std::lock_guard lock(s.mutex);
    print(s.filter.due(RepeatFilter::Clock::now()));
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
