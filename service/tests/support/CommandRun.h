#pragma once

#include <string>
#include <vector>

// One command of the service binary run to its end: its exit code and what it printed on both outputs,
// in the order printed (its refusals go to the standard error).
struct CommandRun {
    int code = -1;
    std::string text;

    static CommandRun of(const std::vector<std::string>& args);
};
