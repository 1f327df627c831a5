#include "support/TestService.h"

#include <gtest/gtest.h>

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
