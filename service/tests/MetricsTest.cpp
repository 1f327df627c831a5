// /metrics on its own listener: requests by route and status, and the parts' state at a scrape.
#include "auth/Md5.h"
#include "mail/Outbox.h"
#include "support/Eventually.h"
#include "support/HttpClient.h"
#include "support/TestDatabase.h"
#include "support/TestService.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

void withMetrics(Settings& settings)
{
    settings.metricsHost = "127.0.0.1";
    settings.metricsPort = 0;
}

std::string scrape(TestService& service)
{
    HttpClient client(service.metricsPort());
    const auto reply = client.get("/metrics");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.headers.at("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
    return reply.body;
}

// The value of the sample `series` (name and labels as written), or -1 when there is none.
double value(const std::string& text, const std::string& series)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(series + " "))
            return std::stod(line.substr(series.size() + 1));
    return -1;
}

} // namespace

TEST(Metrics, CountRequestsByTheirRouteAndStatusNeverByTheirTarget)
{
    TestService service(withMetrics);
    struct Case {
        const char* target;
        const char* route;
        const char* secret; // what the target carries that no label may
    };
    const Case cases[] = {
        {"/health?probe=hidden-word", "/health", "hidden-word"},
        {"/json_detail.2.0.1.php?id=1&token=secret-one", "/json_detail.2.0.1.php", "secret-one"},
        {"/PUSH/api/0/device/desktop/secret-two", "/PUSH/api/", "secret-two"},
        {"/nothing/jana@x.cz", "other", "jana@x.cz"},
    };
    std::vector<int> statuses;
    for (const auto& c : cases) {
        statuses.push_back(service.get(c.target).status);
        EXPECT_EQ(service.get(c.target).status, statuses.back()) << c.target;
    }
    const std::string text = scrape(service);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string route = std::string("route=\"") + cases[i].route + "\"";
        EXPECT_EQ(value(text, "velmora_http_requests_total{" + route + ",status=\"" +
                                  std::to_string(statuses[i]) + "\"}"),
                  2)
            << text;
        EXPECT_EQ(value(text, "velmora_http_request_duration_seconds_count{" + route + "}"), 2) << text;
        EXPECT_EQ(value(text, "velmora_http_request_duration_seconds_bucket{" + route + ",le=\"+Inf\"}"), 2);
        EXPECT_EQ(text.find(cases[i].secret), std::string::npos) << cases[i].secret;
    }
    EXPECT_EQ(value(text, "velmora_http_requests_in_flight"), 0);
    // Requests refused before a handler runs count too, those whose headers never parsed included.
    HttpClient raw(service.port());
    EXPECT_EQ(raw.send("GET /health HTTP/1.1\r\nHost: x\r\nContent-Length: 5000000\r\n\r\n").status, 413);
    HttpClient broken(service.port());
    EXPECT_EQ(broken.send("GET /health HTTP/1.1\r\nNo colon here\r\n\r\n").status, 400);
    const std::string after = scrape(service);
    EXPECT_EQ(value(after, "velmora_http_requests_total{route=\"/health\",status=\"413\"}"), 1) << after;
    EXPECT_EQ(value(after, "velmora_http_requests_total{route=\"other\",status=\"400\"}"), 1) << after;
    // The scrapes themselves are not counted: they are no client's requests.
    EXPECT_EQ(text.find("/metrics"), std::string::npos);
}

TEST(Metrics, AreOnlyOnTheirOwnListener)
{
    TestService plain;
    EXPECT_EQ(plain.metricsPort(), 0);
    EXPECT_EQ(plain.get("/metrics").status, 404);
    TestService watched(withMetrics);
    EXPECT_NE(watched.metricsPort(), 0);
    EXPECT_NE(watched.metricsPort(), watched.port());
    EXPECT_EQ(watched.get("/metrics").status, 404);
}

TEST(Metrics, ShowThePartsStateAtAScrape)
{
    TestService service(withMetrics);
    const std::string empty = scrape(service);
    // The request threads open their connections on first use: this one cannot.
    service.setDatabaseReachable(false);
    ASSERT_EQ(service.get("/health").status, 503);
    service.setDatabaseReachable(true);
    ASSERT_EQ(service.get("/health").status, 200);
    EXPECT_EQ(value(empty, "velmora_push_outbox_rows{state=\"pending\"}"), 0) << empty;
    EXPECT_EQ(value(empty, "velmora_mail_outbox_mails"), 0);
    EXPECT_EQ(value(empty, "velmora_login_refusals_total"), 0);
    EXPECT_EQ(value(empty, "velmora_reply_cache_hits_total"), 0);
    EXPECT_EQ(value(empty, "velmora_search_cache_hits_total"), 0);

    // Two Android followers: without FCM their deliveries wait in the outbox.
    const auto owned = service.premiumCompanyWithOwner();
    service.registerAndFollow("android", "fcm-a", owned.id);
    service.registerAndFollow("android", "fcm-b", owned.id);
    service.sendToFollowers(owned, "ahoj");
    // A mail waiting for its relay.
    ASSERT_FALSE(Outbox((service.folder() / "outbox").string()).send("a@x.cz", "b@x.cz", "s", "t").empty());
    // The third asking of one catalogue is answered from the cache.
    const std::string list = "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0"
                             "&showCount=25&square=10";
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(service.get(list).status, 200);
    // A word searched twice: its matches are kept from the first time.
    service.addCompany(TestService::company("Pekárna U Mostu", 50.001, 15.001));
    for (int square : {10, 20})
        ASSERT_EQ(service
                      .get("/search.2.0.5.php?fulltext=pekarna&gps_lat_a=50&gps_lat_b=&gps_lon_a=15"
                           "&gps_lon_b=&square=" +
                           std::to_string(square) + "&prace=false")
                      .status,
                  200);
    // Wrong passwords until the limiter refuses.
    service.addUser("jana@test.cz", "tajne heslo");
    int refused = 0;
    for (int i = 0; i < 12; ++i)
        refused += service
                       .get("/checkUserHash.2.0.1.php?user=jana%40test.cz&pass=" +
                            Md5::hex("hadam" + std::to_string(i)))
                       .status == 429;
    ASSERT_GT(refused, 0);

    std::string text = scrape(service);
    EXPECT_EQ(value(text, "velmora_push_outbox_rows{state=\"pending\"}"), 2) << text;
    EXPECT_EQ(value(text, "velmora_push_outbox_rows{state=\"sent\"}"), 0);
    EXPECT_GE(value(text, "velmora_push_outbox_oldest_pending_seconds"), 0);
    EXPECT_EQ(value(text, "velmora_mail_outbox_mails"), 1);
    EXPECT_GE(value(text, "velmora_mail_outbox_oldest_seconds"), 0);
    EXPECT_EQ(value(text, "velmora_reply_cache_hits_total"), 1);
    EXPECT_GT(value(text, "velmora_reply_cache_bytes"), 0);
    EXPECT_GE(value(text, "velmora_search_cache_hits_total"), 1);
    EXPECT_GT(value(text, "velmora_search_cache_bytes"), 0);
    EXPECT_EQ(value(text, "velmora_login_refusals_total"), refused);
    EXPECT_EQ(value(text, "velmora_store_errors_total"), 1);
    EXPECT_GE(value(text, "velmora_http_connections"), 1) << "the test's own kept-alive connection";
    EXPECT_EQ(value(text, "velmora_http_body_budget_bytes"), 0);
    // No broker configured: no broker gauge, rather than a 0 that would raise an alarm.
    EXPECT_EQ(value(text, "velmora_push_broker_connected"), -1);
    // The pool is PostgreSQL's; at a scrape between requests only the scrape's own lease may be out.
    // So are the reply values kept in memory: a file keeps them in itself. The bakery listed once more,
    // in another square, is read and kept (once the listening connection the unreachable database ended
    // at the start listens again: nothing is kept before).
    int square = 11;
    const auto listedAgain = [&] {
        EXPECT_EQ(service
                      .get("/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0"
                           "&showCount=25&square=" +
                           std::to_string(square++))
                      .status,
                  200);
        text = scrape(service);
        return value(text, "velmora_row_cache_bytes") > 0;
    };
    if (TestDatabase::postgres()) {
        EXPECT_TRUE(eventually(listedAgain)) << text;
        EXPECT_GE(value(text, "velmora_db_pool_connections_max"), 1) << text;
        EXPECT_LE(value(text, "velmora_db_pool_connections_in_use"), 1);
        EXPECT_GE(value(text, "velmora_row_cache_misses_total"), 1);
    } else {
        EXPECT_EQ(text.find("velmora_db_pool"), std::string::npos);
        listedAgain();
        EXPECT_EQ(text.find("velmora_row_cache"), std::string::npos);
    }
}
