/*
 * Runs the service binary through a shell, which joins both outputs into one stream, and collects
 * text and exit code.
 */
#include "support/CommandRun.h"

#include "support/ServiceProcess.h"

namespace {

std::string quoted(const std::string& word)
{
    std::string out = "'";
    // A quote closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (const char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

CommandRun CommandRun::of(const std::vector<std::string>& args)
{
    std::string line = quoted(VELMORA_SERVICE_BINARY);
    for (const auto& a : args)
        line += " " + quoted(a);
    ServiceProcess process;
    if (!process.startProgram({"/bin/sh", "-c", line + " 2>&1"}))
        return {-1, "did not start"};
    CommandRun run;
    run.text = process.firstLine() + "\n" + process.restOfOutput();
    run.code = process.wait();
    return run;
}
