// The service's PostgreSQL connection ends while a request is in the database: the request is answered
// 503, not as an empty success, and the next one finds a working connection again.
#include "support/Eventually.h"
#include "support/TestService.h"

#include <future>
#include <gtest/gtest.h>
#include <libpq-fe.h>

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
    {
        const TableLock lock(service.database(), "company");
        auto reply = std::async(std::launch::async, [&] { return service.get(list); });
        // The request waits in the database for the lock; its connection is ended there.
        const std::string waiting =
            "FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = 'Lock'";
        ASSERT_TRUE(eventually([&] { return service.sqlValue("SELECT COUNT(*) " + waiting) == "1"; }));
        service.sql("SELECT pg_terminate_backend(pid) " + waiting);
        cut = reply.get();
    }
    EXPECT_EQ(cut.status, 503) << cut.body;
    EXPECT_EQ(cut.headers.at("Retry-After"), "1");
    EXPECT_EQ(cut.body.find("kovalith"), std::string::npos);

    const auto again = service.get(list);
    EXPECT_EQ(again.status, 200);
    EXPECT_NE(again.body.find("Pekárna"), std::string::npos) << again.body;
}

} // namespace
