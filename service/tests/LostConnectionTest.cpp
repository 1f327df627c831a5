// The service's PostgreSQL connections end: a request in the database is answered 503, not as an empty
// success, and the next one finds a working connection again; the connection that listens for other
// writers' changes catches up on those it could not hear.
#include "support/Eventually.h"
#include "support/TestService.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>

namespace {

// A connection of the test's own that holds a lock on a table until it ends.
class TableLock {
public:
    TableLock(const std::string& address, const std::string& table)
        : m_conn(PQconnectdb(address.c_str()))
    {
        EXPECT_EQ(PQstatus(m_conn), CONNECTION_OK) << PQerrorMessage(m_conn);
        PQclear(PQexec(m_conn, "BEGIN"));
        PGresult* locked = PQexec(m_conn, ("LOCK TABLE " + table + " IN ACCESS EXCLUSIVE MODE").c_str());
        EXPECT_EQ(PQresultStatus(locked), PGRES_COMMAND_OK) << PQresultErrorMessage(locked);
        PQclear(locked);
    }
    ~TableLock() { PQfinish(m_conn); }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

private:
    PGconn* m_conn;
};

TEST(LostConnection, MidRequestIsAnswered503AndThePoolConnectsAgain)
{
    TestService service;
    service.addCompany(TestService::company("Pekárna", 50.001, 15.001));
    const std::string list = "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&"
                             "showCount=25&square=10";
    ASSERT_EQ(service.get("/health").status, 200);

    HttpClient::Response cut;
    // Made before the lock, so that it ends after it: when a check below fails, the lock goes first and the
    // request, no longer held, lets the future's end return instead of waiting for it forever.
    std::future<HttpClient::Response> reply;
    {
        const TableLock lock(service.database(), "company");
        reply = std::async(std::launch::async, [&] { return service.get(list); });
        // The request waits in the database for the lock; its connection is ended there.
        const std::string waiting =
            "FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = 'Lock'";
        ASSERT_TRUE(eventually([&] { return service.sqlValue("SELECT COUNT(*) " + waiting) == "1"; }))
            << "the request did not wait for the lock";
        service.sql("SELECT pg_terminate_backend(pid) " + waiting);
        // A request that waits for the lock again, on a new connection, would be answered only after it.
        ASSERT_EQ(reply.wait_for(std::chrono::seconds(60)), std::future_status::ready)
            << "no answer while the lock is held";
        cut = reply.get();
    }
    EXPECT_EQ(cut.status, 503) << cut.body;
    EXPECT_EQ(cut.headers.at("Retry-After"), "1");
    EXPECT_EQ(cut.body.find("kovalith"), std::string::npos);

    const auto again = service.get(list);
    EXPECT_EQ(again.status, 200);
    EXPECT_NE(again.body.find("Pekárna"), std::string::npos) << again.body;
}

// Straight SQL on a connection of the test's own, which stays open while the database refuses new ones.
std::string run(PGconn* conn, const std::string& sql)
{
    PGresult* r = PQexec(conn, sql.c_str());
    EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
        << sql << ": " << PQresultErrorMessage(r);
    std::string value = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return value;
}

TEST(LostConnection, AChangeMadeWhileNothingListenedIsListedOnceTheListenerIsBack)
{
    TestService service;
    auto hidden = TestService::company("Pekárna Na Návsi", 50.001, 15.001);
    hidden.visible = false;
    const auto id = service.addCompany(hidden);
    const std::string list = "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&"
                             "showCount=25&square=10";
    ASSERT_EQ(service.get(list).body.find("Na Návsi"), std::string::npos);

    using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
    const auto connect = [](const std::string& address) {
        Connection conn(PQconnectdb(address.c_str()), &PQfinish);
        EXPECT_EQ(PQstatus(conn.get()), CONNECTION_OK) << PQerrorMessage(conn.get());
        return conn;
    };
    const Connection own = connect(service.database());
    const std::string database = run(own.get(), "SELECT current_database()");
    const std::string& address = service.database();
    const Connection admin = connect(address.substr(0, address.rfind('/') + 1) + "postgres");
    // The listener ended and kept from coming back until the change is made: no notification reaches it.
    run(admin.get(), "ALTER DATABASE " + database + " ALLOW_CONNECTIONS false");
    const std::string listener =
        "FROM pg_stat_activity WHERE datname = current_database() AND application_name = 'velmora listener'";
    ASSERT_EQ(run(own.get(), "SELECT COUNT(*) " + listener), "1");
    run(own.get(), "SELECT pg_terminate_backend(pid, 5000) " + listener);
    ASSERT_EQ(run(own.get(), "SELECT COUNT(*) " + listener), "0");
    run(own.get(), "UPDATE company SET visible = 1 WHERE id = " + std::to_string(id));
    run(admin.get(), "ALTER DATABASE " + database + " ALLOW_CONNECTIONS true");

    EXPECT_TRUE(eventually([&] { return service.get(list).body.find("Na Návsi") != std::string::npos; }))
        << service.get(list).body;
    ASSERT_TRUE(eventually([&] { return run(own.get(), "SELECT COUNT(*) " + listener) == "1"; }));
}

} // namespace
