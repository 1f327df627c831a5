#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// The real velmora-service binary as a child process, for what only a process shows: its start line,
// its signals and a kill -9. Also runs the stand-ins the tests talk to (startProgram).
class ServiceProcess {
public:
    ~ServiceProcess();

    // Runs the binary with `args`; for `serve`, waits for and keeps the first stdout line.
    bool start(const std::vector<std::string>& args);
    // Runs any program (argv[0] a path), waits for and keeps its first stdout line.
    bool startProgram(std::vector<std::string> argv);
    // Runs to the end and gives the exit code; the output is in `output()`.
    int run(const std::vector<std::string>& args);

    const std::string& firstLine() const { return m_firstLine; }
    const std::string& output() const { return m_output; }
    std::uint16_t port() const;
    std::string restOfOutput(); // reads stdout until the process closes it
    void signal(int number);
    pid_t pid() const { return m_pid; }
    int wait(); // exit code, or 128 + signal

private:
    bool spawn(std::vector<std::string> argv, bool readFirstLine);

    pid_t m_pid = -1;
    int m_stdout = -1;
    std::string m_firstLine;
    std::string m_output;
};
