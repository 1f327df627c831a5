#pragma once

#include <string>
#include <string_view>

// The service's own messages, a line each on the standard error, which `--log-file` turns into a file.
// A line that repeats (the same failure on every request while a database is down) is written once,
// then counted: one line with the count per 10 s while it lasts.
class ErrorLog {
public:
    static void write(std::string_view line);
    // Writes the counts whose time has come, also while nothing new is written; called every second.
    static void flush();

    // Sends the standard error to `path`, appending; false with `error` set when it cannot be opened.
    static bool openFile(const std::string& path, std::string& error);
    // Opens that file again by its name (after logrotate moved it); without a file nothing is done.
    // False with `error` set, and the old file kept, when it cannot be opened.
    static bool reopen(std::string& error);
};
