/*
 * Sends an owner's messages through a running test service and checks the reply, what the follower
 * devices then find unread, and the rows left in the database. The fixture sets up one owner and
 * two premium companies, the first followed by two devices and the second by a third, so a message
 * that goes astray shows up. The owner's id has to exist before the companies that carry it, and
 * the login's token goes into each send. Refusals are proved by comparing the row counts of three
 * tables before and after.
 */
#include "api/MySqlTime.h"
#include "encoding/UtcStamp.h"
#include "http/QueryParser.h"
#include "support/TestService.h"

#include <boost/json.hpp>
#include <ctime>
#include <gtest/gtest.h>

namespace json = boost::json;

namespace {

class FollowerMessage : public testing::Test {
protected:
    void SetUp() override
    {
        owner = service.addUser("owner@test.cz", "heslo-owner");
        // The premium ends a day ahead (86400 seconds), so it cannot run out while a test is
        // running.
        company = addCompany("Pekárna", std::time(nullptr) + 86400);
        token = service.login("owner%40test.cz", "heslo-owner");
        follow("device-a", "Android", company);
        follow("device-b", "iOS", company);
        // Follows another company of the same owner: belonging to that owner must not be enough to
        // receive a message.
        follow("device-c", "Android", addCompany("Jiná", std::time(nullptr) + 86400));
    }

    std::int64_t addCompany(const std::string& name, std::int64_t premiumEnd)
    {
        Company c = TestService::company(name, 50, 15);
        c.ownerId = owner;
        // An end of 0 stands for a company that never had premium: the date stays empty instead of
        // being formatted as the start of the Unix epoch.
        c.premiumEndDate = premiumEnd ? MySqlTime::format(premiumEnd) : "";
        return service.addCompany(c);
    }

    void follow(const std::string& device, const std::string& os, std::int64_t id)
    {
        // A failed ASSERT leaves only this helper, so SetUp goes on with its next line; googletest
        // then skips the test body because the setup failed.
        ASSERT_EQ(
            service
                .get("/saveFavorites.php?zaznam[]=" + std::to_string(id) + "&token=" + device + "&os=" + os)
                .status,
            200);
    }

    HttpClient::Response send(const std::string& message, std::int64_t id = 0)
    {
        // An id of 0 means the fixture's own company. The message has to be encoded, as a raw & or
        // # would cut the parameter short and a + could be read as a space.
        return service.get("/sendNotification.php?zaznam_id=" + std::to_string(id ? id : company) +
                           "&message=" + QueryParser::encode(message) + "&token=" + token);
    }

    std::vector<std::string> unread(const std::string& device)
    {
        // Keeps the reply's order and any repeats, so comparing with a one-element vector also
        // proves that the message came once.
        std::vector<std::string> out;
        const auto reply = service.getJson("/push_unread.php?device=" + device);
        for (const auto& n : reply.at("id_notifikace").as_array())
            out.emplace_back(n.at("message").as_string());
        return out;
    }

    std::string written()
    {
        // Joins three row counts into one string, "0|0|0" when the tables are empty. Comparing two
        // such strings shows added or removed rows, but not a row changed in place.
        return service.sqlValue(
            "SELECT (SELECT COUNT(*) FROM news) || '|' || (SELECT COUNT(*) FROM device_news) || "
            "'|' || (SELECT COUNT(*) FROM push_outbox)");
    }

    TestService service;
    std::int64_t owner = 0, company = 0;
    std::string token;
};

TEST_F(FollowerMessage, BecomesNewsUnreadOnEveryFollowerDeviceAndOneQueuedDeliveryEach)
{
    // Accents, quotes, &, + and # each have a special meaning in, or need care from, the URL, the
    // JSON or the text encoding, so a missing or doubled escape changes the text.
    const std::string text = "Čerstvé koláče & \"buchty\" + káva #dnes";
    const auto reply = send(text);
    ASSERT_EQ(reply.status, 200) << reply.body;
    const auto sent = json::parse(reply.body);
    EXPECT_EQ(sent.at("devices"), 2);

    const auto news = service.getJson("/api/get/record-all-notifications/" + std::to_string(company));
    ASSERT_EQ(news.at("data").as_array().size(), 1u);
    EXPECT_EQ(news.at("data").as_array()[0].at("message").as_string(), text);
    EXPECT_EQ(unread("device-a"), std::vector<std::string>{text});
    EXPECT_EQ(unread("device-b"), std::vector<std::string>{text});
    EXPECT_TRUE(unread("device-c").empty());

    // Sorted by token, so that the rows can be checked by their index below.
    const auto rows =
        service.sql("SELECT d.token, o.payload, o.state, o.attempts, o.news_id FROM push_outbox o "
                    "JOIN device d ON d.id = o.device_id ORDER BY d.token");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "device-a");
    EXPECT_EQ(rows[1][0], "device-b");
    for (const auto& row : rows) {
        // Read as the app's notification handler reads it: "alert" and a quoted "id".
        EXPECT_EQ(json::parse(row[1]), (json::object{{"alert", text}, {"id", std::to_string(company)}}));
        EXPECT_EQ(row[2], "pending");
        EXPECT_EQ(row[3], "0");
        EXPECT_EQ(row[4], std::to_string(sent.at("id").as_int64()));
    }
}

TEST_F(FollowerMessage, RefusalsWriteNothing)
{
    const auto expired = addCompany("Bez premium", std::time(nullptr) - 60);
    const auto never = addCompany("Nikdy premium", 0);
    std::string czech;
    // Each ž takes two bytes in UTF-8, so this makes 1001 characters in 2002 bytes. The substr(2)
    // further down therefore drops exactly one character and leaves the 1000 that must be
    // accepted: the limit counts characters, not bytes.
    for (int i = 0; i < 1001; ++i)
        czech += "ž";
    struct Case {
        const char* name;
        std::string message;
        std::int64_t id;
        int status;
        const char* reason; // the app tells the owner why by it
    } cases[] = {
        {"empty", "", company, 400, nullptr},
        {"1001 characters", czech, company, 400, nullptr},
        {"premium ran out", "Ahoj", expired, 403, "premium_inactive"},
        {"never premium", "Ahoj", never, 403, "premium_inactive"},
        {"no such company", "Ahoj", 999, 404, nullptr},
    };
    // Taken after the extra companies are added, so that only the refused sends lie between the
    // two counts.
    const std::string before = written();
    for (const auto& c : cases) {
        const auto reply = send(c.message, c.id);
        EXPECT_EQ(reply.status, c.status) << c.name;
        const auto body = json::parse(reply.body).as_object();
        EXPECT_EQ(body.at("success"), false) << c.name;
        if (c.reason)
            EXPECT_EQ(body.at("reason"), c.reason) << c.name;
        else
            EXPECT_FALSE(body.contains("reason")) << c.name;
    }
    EXPECT_EQ(written(), before);
    // A thousand characters fit, and so does a text of spaces only.
    EXPECT_EQ(send(czech.substr(2)).status, 200);
    EXPECT_EQ(send("   ").status, 200);
}

TEST_F(FollowerMessage, TenMessagesADayPerCompany)
{
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(send("Zpráva " + std::to_string(i)).status, 200) << i;
    const std::string before = written();
    // The first of the ten is a day old at the time the refusal names.
    const std::int64_t first = std::stoll(service.sqlValue("SELECT MIN(created_at) FROM news"));
    // The service answers at some moment between these two clock readings, so the wait it gives
    // can only be checked against both ends.
    const std::int64_t sentFrom = std::time(nullptr);
    const auto refused = send("Jedenáctá");
    const std::int64_t sentUntil = std::time(nullptr);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(written(), before);
    const auto body = json::parse(refused.body).as_object();
    EXPECT_EQ(body.at("reason"), "daily_limit");
    EXPECT_EQ(body.at("retryAt").as_string(), UtcStamp(first + 86400).str());
    // Retry-After counts the seconds from when the service answered to the same moment.
    ASSERT_TRUE(refused.headers.count("Retry-After"));
    const std::int64_t wait = std::stoll(refused.headers.at("Retry-After"));
    // With first = 1000 the limit lifts at 87400. An answer given at 1005 says 86395; with
    // readings of 1005 and 1006 the sums are 87400 and 87401, on either side of the limit or equal
    // to it.
    EXPECT_GE(sentUntil + wait, first + 86400);
    EXPECT_LE(sentFrom + wait, first + 86400);
    // Messages older than a day no longer count.
    service.sql("UPDATE news SET created_at = created_at - 86401 WHERE id IN (SELECT id FROM news LIMIT 1)");
    // One of the ten messages was aged past a day, so nine still count and there is room for one
    // more.
    EXPECT_EQ(send("Zase můžu").status, 200);
}

} // namespace
