/*
 * Runs a Mosquitto broker as a child process. The constructor picks the port, makes the service's
 * password and writes the configuration; start() writes and hashes the password file from the
 * users gathered so far, spawns the broker and polls its port; stop() ends the child and collects
 * it. A positive m_pid means there is a child to stop.
 */
#include "support/BrokerProcess.h"

#include "support/FreePort.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <netinet/in.h>
#include <pwd.h>
#include <random>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// A completed connect is the sign of readiness. Nothing is sent, so it shows an open port, not
// that a login works.
bool accepts(std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// Four numbers in hex without padding, so the length varies. Hex digits cannot clash with the ':'
// and the line ends of the password file.
std::string randomPassword()
{
    std::random_device device;
    std::ostringstream out;
    for (int i = 0; i < 4; ++i)
        out << std::hex << device();
    return out.str();
}

pid_t spawn(const std::vector<std::string>& args)
{
    // The argument list needs mutable pointers, so they point into a copy that lives until the
    // call is over; a null pointer must end the list.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void replaceAll(std::string& text, const std::string& key, const std::string& value)
{
    // The search goes on behind the inserted value, so a value containing the key is not replaced
    // again without end.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

} // namespace

BrokerProcess::BrokerProcess(std::filesystem::path folder)
    : m_folder(std::move(folder))
    , m_port(freeLoopbackPort())
    , m_servicePassword(randomPassword())
{
    m_users.emplace_back(kServiceUser, m_servicePassword);
    std::ofstream(servicePasswordFile()) << m_servicePassword << "\n";
    const passwd* me = ::getpwuid(::geteuid());
    std::string config = readAll(VELMORA_BROKER_CONFIG_DIR "/mosquitto.conf.in");
    replaceAll(config, "@PORT@", std::to_string(m_port));
    replaceAll(config, "@FOLDER@", m_folder.string());
    replaceAll(config, "@ACL@", VELMORA_BROKER_CONFIG_DIR "/acl");
    replaceAll(config, "@RUN_AS@", me ? me->pw_name : "root");
    std::ofstream(m_folder / "mosquitto.conf") << config;
}

BrokerProcess::~BrokerProcess()
{
    stop();
}

void BrokerProcess::addDevice(const std::string& token, const std::string& password)
{
    m_users.emplace_back(token, password);
}

bool BrokerProcess::start()
{
    // Written in the clear and hashed in place, so no password is ever on a command line.
    const auto passwords = m_folder / "passwd";
    {
        // The block closes the stream, so the whole file is on disk before the hasher reads it.
        // Each start rewrites it from m_users.
        std::ofstream out(passwords);
        for (const auto& [user, password] : m_users)
            out << user << ":" << password << "\n";
    }
    int status = 0;
    const pid_t hasher = spawn({"mosquitto_passwd", "-U", passwords.string()});
    // The broker must not start before the hasher has finished, or it could read passwords still
    // in the clear.
    if (hasher < 0 || ::waitpid(hasher, &status, 0) != hasher || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    m_pid = spawn({"mosquitto", "-c", (m_folder / "mosquitto.conf").string()});
    if (m_pid < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (accepts(m_port))
            return true;
        // A broker that has already exited is collected here; clearing m_pid keeps stop() from
        // signalling a pid that is no longer ours.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::cerr << "the broker did not start:\n" << readAll(m_folder / "broker.log");
    stop();
    return false;
}

void BrokerProcess::stop()
{
    // Also guards kill(), which takes 0 and -1 as whole groups of processes.
    if (m_pid <= 0)
        return;
    // SIGTERM: the broker saves its sessions before it exits.
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}
