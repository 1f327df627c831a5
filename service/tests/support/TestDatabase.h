#pragma once

#include <memory>
#include <string>
#include <vector>

// The database a test service keeps its rows in: a SQLite file in the test's folder, or, when the
// tests run against the private PostgreSQL cluster (VELMORA_TEST_POSTGRES names its folder), a fresh
// database of that cluster made from its template and dropped afterwards.
class TestDatabase {
public:
    // Whether this run of the suite is the PostgreSQL one.
    static bool postgres();

    explicit TestDatabase(const std::string& folder);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // What --db takes.
    const std::string& address() const { return m_address; }
    // Straight SQL beside the service: each row's columns as text.
    std::vector<std::vector<std::string>> sql(const std::string& statement);
    // Holds off every writer of the company table (on SQLite, of the file) from beside the service until
    // the returned handle goes; readers go on.
    std::shared_ptr<void> holdCompanyWrites();
    // Refuses every new connection and ends those open, or lets them in again.
    void setReachable(bool reachable);

private:
    std::string m_address;
    std::string m_name;  // the PostgreSQL database's name
    std::string m_admin; // the cluster's maintenance database
};
