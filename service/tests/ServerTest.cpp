#include "auth/Md5.h"
#include "support/Eventually.h"
#include "support/RawConnection.h"
#include "support/TestDatabase.h"
#include "support/TestService.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

TEST(Server, KeepsTheConnectionAliveAcrossRequests)
{
    TestService service;
    const auto first = service.get("/health");
    const auto second = service.get("/json_detail.2.0.1.php?id=1");
    EXPECT_TRUE(first.keepAlive);
    EXPECT_EQ(second.status, 200);
    EXPECT_EQ(second.headers.at("Content-Type"), "application/json; charset=utf-8");
}

TEST(Server, UnknownPathsAndMethodsAreRefusedPlainly)
{
    TestService service;
    EXPECT_EQ(service.get("/nic.php").status, 404);
    EXPECT_EQ(service.http().send("DELETE /health HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n").status,
              405);
}

TEST(Server, MalformedRequestsGet400)
{
    TestService service;
    EXPECT_EQ(service.http().send("GET /health HTTP/1.1\r\nHost: x\r\nContent-Length: abc\r\n\r\n").status,
              400);
    HttpClient other(service.port());
    const std::string huge = "GET /health?" + std::string(20000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n";
    EXPECT_EQ(other.send(huge).status, 400);
    // The service is still there.
    HttpClient third(service.port());
    EXPECT_EQ(third.get("/health").body, "ok");
}

namespace {

std::string headers(const std::string& method, const std::string& target, std::size_t length)
{
    return method + " " + target +
           " HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\n" +
           "Content-Length: " + std::to_string(length) + "\r\n\r\n";
}

struct BodyCase {
    const char* method;
    const char* target;
    std::size_t length;
    int status;
};

class BodyLimit : public testing::TestWithParam<BodyCase> {};

// Only the requests that carry a body read one, each up to its own limit; any other body is refused
// from its headers, before a byte of it arrives.
TEST_P(BodyLimit, IsJudgedFromTheHeaders)
{
    TestService service;
    const auto& c = GetParam();
    RawConnection connection(service.port());
    connection.send(headers(c.method, c.target, c.length));
    const std::string reply = connection.readToEnd();
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 " + std::to_string(c.status))) << c.target << "\n" << reply;
}

INSTANTIATE_TEST_SUITE_P(Server, BodyLimit,
                         testing::Values(BodyCase{"GET", "/health", 100 * 1000, 413},
                                         BodyCase{"POST", "/health", 1, 413},
                                         BodyCase{"POST", "/json.2.0.5.php?x=1", 5000000, 413},
                                         BodyCase{"POST", "/track", 64 * 1024 + 1, 413},
                                         BodyCase{"POST", "/resetPass.php", 4 * 1024 + 1, 413},
                                         BodyCase{"POST", "/nic.php", 10, 413}));

TEST(Server, AChunkedBodyWhereNoneIsTakenIsRefusedFromTheHeaders)
{
    TestService service;
    RawConnection connection(service.port());
    connection.send(
        "POST /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n\r\n");
    const std::string reply = connection.readToEnd();
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 413")) << reply;
}

TEST(Server, ABodyWithinItsRouteLimitIsRead)
{
    TestService service;
    // A whole reset form just under 4 KiB reaches its handler (a bad address: 400 from the page).
    const std::string form = "email=" + std::string(4000, 'a');
    HttpClient::Response reply = service.http().post("/resetPass.php", form);
    EXPECT_EQ(reply.status, 400);
    EXPECT_NE(reply.body.find("name=\"email\""), std::string::npos);
}

TEST(Server, BodiesInFlightShareOneBudgetByTheBytesThatCame)
{
    TestService service([](Settings& s) { s.bodyBudgetMiB = 1; });
    // Bodies that are only announced hold nothing: a real batch still gets through beside them.
    std::vector<std::unique_ptr<RawConnection>> announced;
    for (int i = 0; i < 40; ++i) {
        announced.push_back(std::make_unique<RawConnection>(service.port()));
        announced.back()->send(headers("POST", "/track", 64 * 1024));
    }
    HttpClient client(service.port());
    EXPECT_EQ(client.post("/track", "data=%5B%5D").status, 200);

    // Analytics batches of 64 KiB that have all but come hold their bytes until the MiB is taken; then
    // the next one is asked to come back.
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 16; ++i) {
        held.push_back(std::make_unique<RawConnection>(service.port()));
        held.back()->send(headers("POST", "/track", 64 * 1024) + "data=" + std::string(64 * 1024 - 6, 'x'));
    }
    std::string refused;
    for (int attempt = 0; attempt < 50 && refused.empty(); ++attempt) {
        RawConnection next(service.port());
        next.send(headers("POST", "/track", 64 * 1024));
        if (next.answeredWithin(200))
            refused = next.readToEnd();
    }
    EXPECT_TRUE(refused.starts_with("HTTP/1.1 503")) << refused;
    EXPECT_NE(refused.find("Retry-After: 1"), std::string::npos) << refused;
    // One body sent in full gives its share back.
    held.front()->send("x");
    EXPECT_TRUE(held.front()->readToEnd().starts_with("HTTP/1.1 400"));
    held.erase(held.begin());
    std::string accepted;
    for (int attempt = 0; attempt < 50 && !accepted.starts_with("HTTP/1.1 200"); ++attempt) {
        HttpClient again(service.port());
        const auto reply = again.post("/track", "data=%5B%5D");
        accepted = "HTTP/1.1 " + std::to_string(reply.status);
        if (reply.status != 200)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(accepted, "HTTP/1.1 200");
}

TEST(Server, ABodySlowerThanTheLeastRateIsCut)
{
    TestService service([](Settings& s) {
        s.bodyGrace = std::chrono::seconds(1);
        s.minBodyRate = 1024;
    });
    RawConnection trickle(service.port());
    trickle.send(headers("POST", "/track", 64 * 1024) + "data=");
    // 80 bytes a second; the whole body would take over 13 minutes.
    int sent = 0;
    while (sent < 400 && !trickle.answeredWithin(100)) {
        trickle.send(std::string(8, 'x'));
        ++sent;
    }
    EXPECT_LT(sent, 400);
    EXPECT_EQ(trickle.readToEnd(), "");
    // The operator sees it in the access log, written once the connection is gone.
    EXPECT_TRUE(eventually([&] {
        std::ifstream log(service.folder() / "access.log");
        const std::string lines((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        return lines.find(" POST /track 408 0 ") != std::string::npos;
    }));
}

TEST(Server, ABodyAboveTheLeastRateIsReadPastItsGrace)
{
    TestService service([](Settings& s) {
        s.bodyGrace = std::chrono::seconds(1);
        s.minBodyRate = 8 * 1024;
    });
    RawConnection steady(service.port());
    // 20 KiB a second for 3 s: well past the grace, never below the rate.
    const std::string body = "data=" + std::string(60 * 1024 - 5, 'x');
    steady.send(headers("POST", "/track", body.size()));
    for (std::size_t at = 0; at < body.size(); at += 1024) {
        steady.send(body.substr(at, 1024));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The batch is no JSON: its handler's answer shows it was read whole.
    EXPECT_TRUE(steady.readToEnd().starts_with("HTTP/1.1 400"));
}

struct PictureSender {
    const char* name;
    const char* target; // OWNER and OTHER stand for the owners' login tokens
    int status;         // from the headers; 0: the body is read
};

class PictureBody : public testing::TestWithParam<PictureSender> {};

// A picture save's body is read only for the company's owner: anyone else is refused from the headers,
// so large bodies without a login hold nothing.
TEST_P(PictureBody, IsReadOnlyForTheCompanysOwner)
{
    TestService service;
    Company c = TestService::company("Pekárna", 50, 15);
    c.ownerId = service.addUser("owner@test.cz", "heslo-owner");
    service.addCompany(c);
    service.addUser("other@test.cz", "heslo-other");
    std::string target = GetParam().target;
    for (const auto& [mark, email, password] : {std::tuple{"OWNER", "owner%40test.cz", "heslo-owner"},
                                                std::tuple{"OTHER", "other%40test.cz", "heslo-other"}})
        if (const auto at = target.find(mark); at != std::string::npos)
            target.replace(at, std::string_view(mark).size(), service.login(email, password));

    RawConnection connection(service.port());
    if (GetParam().status) {
        connection.send(headers("POST", target, 5 * 1000 * 1000));
        EXPECT_TRUE(connection.readToEnd().starts_with("HTTP/1.1 " + std::to_string(GetParam().status)));
        return;
    }
    connection.send(headers("POST", target, 5));
    EXPECT_FALSE(connection.answeredWithin(300));
    connection.send("nic=1");
    // Read, and handed to the save, which names the first key the target lacks.
    const std::string reply = connection.readToEnd();
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 400")) << reply;
    EXPECT_NE(reply.find("missing parameter: nazev"), std::string::npos) << reply;
}

INSTANTIATE_TEST_SUITE_P(
    Server, PictureBody,
    testing::Values(PictureSender{"owner", "/mobileEdit2.0.4.php?itemId=1&token=OWNER", 0},
                    PictureSender{"anotherOwner", "/mobileEdit2.0.7.php?itemId=1&token=OTHER", 403},
                    PictureSender{"unknownToken", "/mobileEdit2.0.5.php?itemId=1&token=nope", 403},
                    PictureSender{"noToken", "/mobileEdit2.0.4.php?itemId=1", 403},
                    PictureSender{"unknownCompany", "/mobileEdit2.0.4.php?itemId=99&token=OWNER", 404},
                    PictureSender{"malformedTarget", "/mobileEdit2.0.4.php?itemId=1&token=%zz", 400}),
    [](const testing::TestParamInfo<PictureSender>& info) { return std::string(info.param.name); });

TEST(Server, OneAddressHoldsOnlyItsShareOfConnections)
{
    TestService service([](Settings& s) {
        s.connectionsPerAddress = 3;
        s.metricsHost = "127.0.0.1";
    });
    // The connections the service counts, from its own listener, which this address's share does not bind.
    HttpClient metrics(service.metricsPort());
    const auto counted = [&](int open) {
        const std::string sample = "\nvelmora_http_connections " + std::to_string(open) + "\n";
        return ("\n" + metrics.get("/metrics").body).find(sample) != std::string::npos;
    };
    // Each of the three is answered once on its kept connection, so the service has counted it: the
    // threads accept in parallel, and a later connection could otherwise be counted before one of these.
    std::vector<std::unique_ptr<HttpClient>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<HttpClient>(service.port()));
        ASSERT_TRUE(held.back()->get("/health").keepAlive);
    }
    std::string refused = "HTTP";
    for (int attempt = 0; attempt < 50 && !refused.empty(); ++attempt) {
        RawConnection extra(service.port());
        extra.send("GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        refused = extra.readToEnd();
    }
    EXPECT_EQ(refused, "");
    held.pop_back();
    // The server learns of the closed connection on its own thread, late on a busy machine: a new one is
    // asked for once it has, and is then answered at the first try.
    ASSERT_TRUE(eventually([&] { return counted(2); })) << "the closed connection is still counted";
    RawConnection again(service.port());
    again.send("GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const std::string answered = again.readToEnd();
    EXPECT_TRUE(answered.starts_with("HTTP/1.1 200")) << answered;
}

TEST(Server, AnUnreachableStoreAnswers503NeverAnEmptySuccess)
{
    TestService service;
    service.addCompany(TestService::company("Pekárna", 50.001, 15.001));
    // The worker threads open their connections on first use (or anew when theirs broke); now they cannot.
    service.setDatabaseReachable(false);
    const auto health = service.get("/health");
    EXPECT_EQ(health.status, 503);
    EXPECT_EQ(health.headers.at("Retry-After"), "1");
    const auto list =
        service.get("/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0"
                    "&showCount=25&square=10");
    EXPECT_EQ(list.status, 503) << list.body;
    EXPECT_EQ(list.body.find("kovalith"), std::string::npos);
    // Back as soon as the store is.
    service.setDatabaseReachable(true);
    EXPECT_EQ(service.get("/health").body, "ok");
}

// A statement that fails while the request runs (here its table is gone under the service, as a broken
// file or a dropped connection would leave it) is answered like a store out of reach: 503, nothing of
// the reply, no answer that passes for "nothing there"; and the same requests work once the table is back.
struct FailingRead {
    const char* name;
    const char* table;
    const char* target;      // PASS stands for the password's digest
    const char* answer;      // what the reply holds when the table is there
    const char* sqliteTable; // the table read on SQLite, when it is another one
};

class Failing : public testing::TestWithParam<FailingRead> {};

TEST_P(Failing, StatementAnswers503AndTheNextRequestWorks)
{
    const FailingRead& read = GetParam();
    TestService service;
    service.addCompany(TestService::company("Pekárna", 50.001, 15.001));
    service.addUser("owner@test.cz", "heslo");
    const std::string table = read.sqliteTable && !TestDatabase::postgres() ? read.sqliteTable : read.table;
    std::string target = read.target;
    if (const auto at = target.find("PASS"); at != std::string::npos)
        target.replace(at, 4, Md5::hex("heslo"));
    ASSERT_EQ(service.get("/health").status, 200);

    service.sql("ALTER TABLE " + table + " RENAME TO away");
    const auto failed = service.get(target);
    EXPECT_EQ(failed.status, 503) << failed.body;
    EXPECT_EQ(failed.headers.at("Retry-After"), "1");
    EXPECT_EQ(failed.body.find("kovalith"), std::string::npos);
    EXPECT_EQ(failed.body.find(read.answer), std::string::npos);

    service.sql("ALTER TABLE away RENAME TO " + table);
    const auto again = service.get(target);
    EXPECT_EQ(again.status, 200) << again.body;
    EXPECT_NE(again.body.find(read.answer), std::string::npos) << again.body;
}

INSTANTIATE_TEST_SUITE_P(
    Server, Failing,
    testing::Values(
        FailingRead{"list", "company",
                    "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=25"
                    "&square=10",
                    "Pek", "company_place"},
        FailingRead{"search", "company",
                    "/search.2.0.5.php?fulltext=pek&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square="
                    "10&prace=false",
                    "Pek", "company_place"},
        FailingRead{"detail", "company", "/json_detail.2.0.1.php?id=1", "Pek", nullptr},
        FailingRead{"login", "\"user\"", "/checkUserHash.2.0.1.php?user=owner%40test.cz&pass=PASS", "token",
                    nullptr}),
    [](const testing::TestParamInfo<FailingRead>& info) { return std::string(info.param.name); });

} // namespace
