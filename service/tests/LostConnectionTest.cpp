// The service's PostgreSQL connections end: a request in the database is answered 503, not as an empty
// success, and the next one finds a working connection again; the connection that listens for other
// writers' changes catches up on those it could not hear.
#include "support/Eventually.h"
#include "support/TestService.h"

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

    // Made before the lock, so that a failed check lets the request go before it waits for it.
    std::future<HttpClient::Response> reply;
    {
        const TableLock lock(service.database(), "company");
        reply = std::async(std::launch::async, [&] { return service.get(list); });
        // The request waits in the database for the lock; its connection is ended there. The listener
        // may be waiting too, still reading the positions the import asked it to read again.
        const std::string waiting = "FROM pg_stat_activity WHERE datname = current_database() AND "
                                    "wait_event_type = 'Lock' AND application_name <> 'velmora listener'";
        ASSERT_TRUE(eventually([&] { return service.sqlValue("SELECT COUNT(*) " + waiting) == "1"; }));
        service.sql("SELECT pg_terminate_backend(pid) " + waiting);
        ASSERT_EQ(reply.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    }
    const auto cut = reply.get();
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

// Ends the service's listening connection and keeps it from coming back (the database refuses new
// connections) until `letBack()`; its own connections to the database stay open meanwhile.
class ListenerCut {
public:
    explicit ListenerCut(TestService& service)
        : m_own(connect(service.database()))
        , m_admin(connect(service.database().substr(0, service.database().rfind('/') + 1) + "postgres"))
        , m_database(run(m_own.get(), "SELECT current_database()"))
    {
    }
    ~ListenerCut() { letBack(); }
    ListenerCut(const ListenerCut&) = delete;
    ListenerCut& operator=(const ListenerCut&) = delete;
    // The listener ended: no notification reaches it.
    void cut()
    {
        run(m_admin.get(), "ALTER DATABASE " + m_database + " ALLOW_CONNECTIONS false");
        ASSERT_EQ(listeners(), "1");
        run(m_own.get(), "SELECT pg_terminate_backend(pid, 5000) " + kListener);
        ASSERT_EQ(listeners(), "0");
    }
    void letBack() { run(m_admin.get(), "ALTER DATABASE " + m_database + " ALLOW_CONNECTIONS true"); }
    std::string listeners() { return run(m_own.get(), "SELECT COUNT(*) " + kListener); }
    // A statement beside the service, on the test's own connection.
    std::string sql(const std::string& statement) { return run(m_own.get(), statement); }

private:
    using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
    static Connection connect(const std::string& address)
    {
        Connection conn(PQconnectdb(address.c_str()), &PQfinish);
        EXPECT_EQ(PQstatus(conn.get()), CONNECTION_OK) << PQerrorMessage(conn.get());
        return conn;
    }
    inline static const std::string kListener =
        "FROM pg_stat_activity WHERE datname = current_database() AND application_name = 'velmora listener'";

    Connection m_own;
    Connection m_admin;
    std::string m_database;
};

TEST(LostConnection, AChangeMadeWhileNothingListenedIsListedOnceTheListenerIsBack)
{
    TestService service;
    auto hidden = TestService::company("Pekárna Na Návsi", 50.001, 15.001);
    hidden.visible = false;
    const auto id = service.addCompany(hidden);
    const std::string list = "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&"
                             "showCount=25&square=10";
    ASSERT_EQ(service.get(list).body.find("Na Návsi"), std::string::npos);

    // The listener ended and kept from coming back until the change is made: no notification reaches it.
    ListenerCut listener(service);
    listener.cut();
    listener.sql("UPDATE company SET visible = 1 WHERE id = " + std::to_string(id));
    listener.letBack();

    EXPECT_TRUE(eventually([&] { return service.get(list).body.find("Na Návsi") != std::string::npos; }))
        << service.get(list).body;
    ASSERT_TRUE(eventually([&] { return listener.listeners() == "1"; }));
}

TEST(LostConnection, TheKeptReplyValuesGoWithTheListenerAndComeBackAfterIt)
{
    TestService service;
    const auto kept = [&] { return service.store().rowCacheStats().value_or(CacheStats{}); };
    auto bakery = TestService::company("Pekárna Na Návsi", 50.001, 15.001);
    bakery.telefon = "111 111 111";
    const auto id = service.addCompany(bakery);
    // Each list of another square, so that no reply is answered from the reply cache.
    int square = 10;
    const auto list = [&] {
        return service
            .get("/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=25&"
                 "square=" +
                 std::to_string(square++))
            .body;
    };
    ASSERT_NE(list().find("111 111 111"), std::string::npos);
    // The database's word of the company just added may still be on its way, and drops the kept row
    // when it comes: the row is kept again by the lists after it.
    ASSERT_TRUE(eventually([&] {
        list();
        return kept().bytes > 0;
    })) << "the listed row's values are kept";

    ListenerCut listener(service);
    listener.cut();
    EXPECT_TRUE(eventually([&] { return kept().bytes == 0; })) << "emptied with the listener";
    // A change nobody hears: the row is read from the database while nothing is kept.
    listener.sql("UPDATE company SET telefon = '222 222 222' WHERE id = " + std::to_string(id));
    for (int i = 0; i < 3; ++i) {
        const auto reply = list();
        EXPECT_NE(reply.find("222 222 222"), std::string::npos) << reply;
        EXPECT_EQ(reply.find("111 111 111"), std::string::npos) << reply;
    }
    EXPECT_EQ(kept().bytes, 0u) << "nothing kept while no change can be heard";

    listener.letBack();
    ASSERT_TRUE(eventually([&] { return listener.listeners() == "1"; }));
    ASSERT_TRUE(eventually([&] {
        list();
        return kept().bytes > 0;
    })) << "kept again once a new connection listens";
    EXPECT_NE(list().find("222 222 222"), std::string::npos);
}

} // namespace
