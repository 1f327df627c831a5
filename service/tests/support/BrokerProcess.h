#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// A private Mosquitto broker on a free loopback port, configured from tools/broker in its own folder:
// no anonymous access, the service's user, and one user per device that reads its own topic only.
// Stopping and starting again keeps the port and the persisted sessions.
class BrokerProcess {
public:
    static constexpr const char* kServiceUser = "velmora-service";

    // The folder must exist and stay for the broker's life.
    explicit BrokerProcess(std::filesystem::path folder);
    ~BrokerProcess();
    BrokerProcess(const BrokerProcess&) = delete;
    BrokerProcess& operator=(const BrokerProcess&) = delete;

    // A device user (named by its push token); takes effect at the next start.
    void addDevice(const std::string& token, const std::string& password);
    // Starts and waits until it accepts connections; false with the broker's log on stderr otherwise.
    bool start();
    void stop();

    std::uint16_t port() const { return m_port; }
    std::string url() const { return "mqtt://127.0.0.1:" + std::to_string(m_port); }
    const std::string& servicePassword() const { return m_servicePassword; }
    // A file holding the service user's password, for the service's password-file setting.
    std::filesystem::path servicePasswordFile() const { return m_folder / "service-password"; }

private:
    std::filesystem::path m_folder;
    std::uint16_t m_port = 0;
    std::string m_servicePassword;
    std::vector<std::pair<std::string, std::string>> m_users;
    pid_t m_pid = -1;
};
