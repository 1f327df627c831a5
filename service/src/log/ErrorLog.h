#pragma once

#include "log/LogFormat.h"

#include <string>
#include <string_view>

// The service's own messages, a line each on the standard error, which `--log-file` turns into a file:
// the time, the level and the text, or one JSON object a line (`--log-format json`).
// A line that repeats (the same failure on every request while a database is down) is written once,
// then counted: one line with the count per 10 s while it lasts.
class ErrorLog {
public:
    enum class Level { Info, Warning, Error };

    static void write(Level level, std::string_view line);
    // An error: what failed.
    static void write(std::string_view line) { write(Level::Error, line); }
    static void info(std::string_view line) { write(Level::Info, line); }
    static void warning(std::string_view line) { write(Level::Warning, line); }
    // Writes the counts whose time has come, also while nothing new is written; called every second.
    static void flush();
    static void setFormat(LogFormat format);

    // Sends the standard error to `path`, appending; false with `error` set when it cannot be opened.
    static bool openFile(const std::string& path, std::string& error);
    // Opens that file again by its name (after logrotate moved it); without a file nothing is done.
    // False with `error` set, and the old file kept, when it cannot be opened.
    static bool reopen(std::string& error);
};
