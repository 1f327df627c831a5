/*
 * Gives a test a database of its own: a SQLite file in its folder or, when VELMORA_TEST_POSTGRES
 * names a cluster's folder, a PostgreSQL database cloned from a template. An empty m_name marks
 * SQLite, and the methods branch on it. Statements run on a connection opened for that one call;
 * creating, dropping and closing off a PostgreSQL database go through m_admin, since that cannot
 * be done from a connection to the database itself.
 */
#include "support/TestDatabase.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

namespace {

// Empty means SQLite. A folder without a readable port throws, so a run meant for PostgreSQL does
// not quietly use SQLite instead.
std::string clusterAddress()
{
    const char* folder = std::getenv("VELMORA_TEST_POSTGRES");
    if (!folder || !*folder)
        return {};
    std::ifstream in(std::filesystem::path(folder) / "port");
    std::string port;
    if (!(in >> port))
        throw std::runtime_error(std::string("no PostgreSQL test cluster in ") + folder);
    return "postgresql://postgres@127.0.0.1:" + port + "/";
}

// Values come back as text, with NULL as an empty string. A failed statement is noted as a test
// failure and gives no rows.
std::vector<std::vector<std::string>> pgSql(const std::string& address, const std::string& statement)
{
    std::vector<std::vector<std::string>> rows;
    PGconn* conn = PQconnectdb(address.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        ADD_FAILURE() << "cannot connect to " << address << ": " << PQerrorMessage(conn);
        // A failed connect still returns an object that has to be freed.
        PQfinish(conn);
        return rows;
    }
    // Drops notices, such as the one for DROP DATABASE IF EXISTS when there is nothing to drop.
    PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr);
    PGresult* r = PQexec(conn, statement.c_str());
    const auto status = PQresultStatus(r);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        ADD_FAILURE() << statement << ": " << PQresultErrorMessage(r);
    for (int i = 0; i < PQntuples(r); ++i) {
        std::vector<std::string> row;
        for (int j = 0; j < PQnfields(r); ++j)
            row.emplace_back(PQgetvalue(r, i, j));
        rows.push_back(std::move(row));
    }
    PQclear(r);
    PQfinish(conn);
    return rows;
}

std::vector<std::vector<std::string>> sqliteSql(const std::string& path, const std::string& statement)
{
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open the test database";
        sqlite3_close(db);
        return rows;
    }
    // Waits up to 5 seconds for a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, statement.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << statement << ": " << sqlite3_errmsg(db);
    } else {
        int rc = 0;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // SQLite gives a null pointer for NULL, from which no string may be built.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                row.emplace_back(text ? text : "");
            }
            rows.push_back(std::move(row));
        }
        // The loop also ends on an error; only SQLITE_DONE means that all rows were read.
        if (rc != SQLITE_DONE)
            ADD_FAILURE() << statement << ": " << sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

} // namespace

bool TestDatabase::postgres()
{
    const char* folder = std::getenv("VELMORA_TEST_POSTGRES");
    return folder && *folder;
}

TestDatabase::TestDatabase(const std::string& folder)
{
    const std::string cluster = clusterAddress();
    if (cluster.empty()) {
        m_address = (std::filesystem::path(folder) / "service.sqlite").string();
        return;
    }
    static std::atomic<int> counter{0};
    // The pid separates test processes and the counter the databases within one: process 4711
    // makes test_4711_0, then test_4711_1.
    m_name = "test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    m_admin = cluster + "postgres";
    m_address = cluster + m_name;
    // Clears a leftover of an earlier process with the same pid. DROP and CREATE go in separate
    // calls because neither may run inside a transaction, which several statements in one call
    // would form.
    pgSql(m_admin, "DROP DATABASE IF EXISTS " + m_name);
    pgSql(m_admin, "CREATE DATABASE " + m_name + " TEMPLATE velmora_template");
}

TestDatabase::~TestDatabase()
{
    // FORCE ends connections that are still open, which would otherwise make the drop fail.
    if (!m_name.empty())
        pgSql(m_admin, "DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)");
}

std::vector<std::vector<std::string>> TestDatabase::sql(const std::string& statement)
{
    return m_name.empty() ? sqliteSql(m_address, statement) : pgSql(m_address, statement);
}

// The hold lasts as long as the returned pointer: its deleter rolls back and closes the
// connection.
std::shared_ptr<void> TestDatabase::holdCompanyWrites()
{
    if (m_name.empty()) {
        sqlite3* db = nullptr;
        sqlite3_open(m_address.c_str(), &db);
        // IMMEDIATE takes the write lock now, not at the first write. SQLite has one for the whole
        // file, so writers of other tables wait too.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot hold the writers: " << sqlite3_errmsg(db);
        return std::shared_ptr<void>(db, [](void* held) {
            auto* db = static_cast<sqlite3*>(held);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
    }
    PGconn* conn = PQconnectdb(m_address.c_str());
    // This mode blocks writes to the table but still lets plain SELECTs read it.
    PGresult* r = PQexec(conn, "BEGIN; LOCK TABLE company IN EXCLUSIVE MODE");
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        ADD_FAILURE() << "cannot hold the writers: " << PQerrorMessage(conn);
    PQclear(r);
    return std::shared_ptr<void>(conn, [](void* held) {
        auto* conn = static_cast<PGconn*>(held);
        PQclear(PQexec(conn, "ROLLBACK"));
        PQfinish(conn);
    });
}

void TestDatabase::setReachable(bool reachable)
{
    if (m_name.empty()) {
        // A folder where the file was: no connection opens on it.
        const std::filesystem::path file(m_address), away(m_address + ".away");
        if (reachable) {
            // The folder must go first, as a file cannot be renamed onto a folder.
            std::filesystem::remove(file);
            std::filesystem::rename(away, file);
        } else {
            std::filesystem::rename(file, away);
            std::filesystem::create_directory(file);
        }
        return;
    }
    // New connections are refused before the open ones are ended; in the other order a client
    // could reconnect in between.
    pgSql(m_admin, "ALTER DATABASE " + m_name + " ALLOW_CONNECTIONS " + (reachable ? "true" : "false"));
    if (!reachable)
        pgSql(m_admin,
              "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + m_name + "'");
}
