/*
 * Starts a child program with its stdout on a pipe and follows it by process id until it is
 * reaped. Both ways to start go through spawn, which can block until the first line has come;
 * after that the caller reads the rest, sends signals or waits. A positive m_pid means a child
 * still to be reaped, and wait sets it back to -1.
 */
#include "support/ServiceProcess.h"

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// SIGKILL cannot be caught, so the wait after it ends and leaves no zombie behind.
ServiceProcess::~ServiceProcess()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        wait();
    }
    if (m_stdout >= 0)
        ::close(m_stdout);
}

bool ServiceProcess::start(const std::vector<std::string>& args)
{
    std::vector<std::string> all = {VELMORA_SERVICE_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    return spawn(std::move(all), !args.empty() && args[0] == "serve");
}

bool ServiceProcess::startProgram(std::vector<std::string> argv)
{
    return spawn(std::move(argv), true);
}

bool ServiceProcess::spawn(std::vector<std::string> all, bool readFirstLine)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // These pointers lead into the strings of `all`, which must stay unchanged until posix_spawn
    // returns.
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    // The parent closes its own write end next; while that stayed open, reading the pipe would
    // never reach an end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    m_stdout = pipeFds[0];
    if (rc != 0) {
        m_pid = -1;
        return false;
    }
    if (!readFirstLine)
        return true;
    // Reads one byte at a time so that nothing after the newline is taken from restOfOutput. An
    // empty line, or an end before any text, counts as a failed start.
    char c;
    while (::read(m_stdout, &c, 1) == 1 && c != '\n')
        m_firstLine += c;
    return !m_firstLine.empty();
}

int ServiceProcess::run(const std::vector<std::string>& args)
{
    if (!start(args))
        return -1;
    // The pipe is emptied before the wait: a child blocked on a full pipe would never exit.
    m_output = restOfOutput();
    return wait();
}

// Takes the number after the last colon, so a line ending in ":8080" gives 8080; without a colon
// it is 0.
std::uint16_t ServiceProcess::port() const
{
    const std::size_t colon = m_firstLine.rfind(':');
    return colon == std::string::npos
               ? 0
               : static_cast<std::uint16_t>(std::atoi(m_firstLine.c_str() + colon + 1));
}

std::string ServiceProcess::restOfOutput()
{
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(m_stdout, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    return out;
}

void ServiceProcess::signal(int number)
{
    if (m_pid > 0)
        ::kill(m_pid, number);
}

// Reaps the child once; a further call gives -1. A child ended by SIGKILL (9) gives 128 + 9 = 137.
int ServiceProcess::wait()
{
    if (m_pid <= 0)
        return -1;
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}
