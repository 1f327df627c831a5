#pragma once

#include "host/ServiceHost.h"
#include "support/HttpClient.h"
#include "support/TestDatabase.h"

#include <boost/json/value.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A service on a free loopback port with a fresh database in its own folder, and helpers to fill it.
class TestService {
public:
    // `adjust` changes the settings before the service opens (an SMTP server, a Graph host).
    explicit TestService(const std::function<void(Settings&)>& adjust = {});
    // A second instance on the database of `first` (with PostgreSQL, which several instances share).
    explicit TestService(TestService& first, const std::function<void(Settings&)>& adjust = {});
    ~TestService();

    std::uint16_t port() const { return m_host->port(); }
    std::uint16_t metricsPort() const { return m_host->metricsPort(); }
    Store& store() { return m_host->store(); }
    const std::filesystem::path& folder() const { return m_folder; }
    HttpClient& http() { return *m_client; }
    // What --db takes for this service's database (a file, or a PostgreSQL address).
    const std::string& database() const { return m_database->address(); }
    // Cuts the service off its database, or lets it back.
    void setDatabaseReachable(bool reachable) { m_database->setReachable(reachable); }
    std::shared_ptr<void> holdCompanyWrites() { return m_database->holdCompanyWrites(); }
    // The texts of the mails in the outbox.
    std::vector<std::string> mails() const;

    HttpClient::Response get(const std::string& target) { return m_client->get(target); }
    boost::json::value getJson(const std::string& target, int expectedStatus = 200);

    // Adds a company (numbered from 1 unless it has an id; the id is returned) and an owner with a known
    // password digest.
    std::int64_t addCompany(Company company);
    std::int64_t addUser(const std::string& email, const std::string& password);
    // Logs in over HTTP and gives the login token.
    std::string login(const std::string& email, const std::string& password);

    static Company company(const std::string& name, double lat, double lon);

    // A premium company and its owner's login token: what a message to followers needs.
    struct OwnedCompany {
        std::int64_t id = 0;
        std::string loginToken;
    };
    OwnedCompany premiumCompanyWithOwner();
    // A device registered for push on `platform` (android, ios, desktop) that follows `companyId`.
    void registerAndFollow(const std::string& platform, const std::string& device, std::int64_t companyId);
    // The owner's message to the company's followers, which must be accepted.
    void sendToFollowers(const OwnedCompany& company, const std::string& message);
    // The outbox row of the device as "state|attempts|last error".
    std::string outboxRow(const std::string& device);

    // Straight SQL on the service's database, beside the service: what the tests look at (or undo)
    // below the store's interface. Each row's columns as text.
    std::vector<std::vector<std::string>> sql(const std::string& statement);
    std::string sqlValue(const std::string& statement);

private:
    std::filesystem::path m_folder;
    std::shared_ptr<TestDatabase> m_database;

    void start(const std::function<void(Settings&)>& adjust);
    std::unique_ptr<ServiceHost> m_host;
    std::unique_ptr<HttpClient> m_client;
    std::int64_t m_nextCompanyId = 1;
};
