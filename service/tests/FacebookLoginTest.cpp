#include "support/GraphStandIn.h"
#include "support/TestService.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace json = boost::json;

namespace {

class FacebookLogin : public testing::Test {
protected:
    json::value loginWith(const std::string& token)
    {
        return service.getJson("/checkUserFacebook.2.0.0.php?access_token=" + token);
    }

    GraphStandIn graph;
    TestService service{[this](Settings& s) {
        s.graphHost = graph.host();
        s.facebookAppId = GraphStandIn::APP_ID;
        s.facebookAppSecret = GraphStandIn::APP_SECRET;
    }};
};

TEST_F(FacebookLogin, AFirstLoginMakesTheOwnerAndLaterLoginsFindThem)
{
    const auto first = loginWith(graph.tokenFor(GraphStandIn::APP_ID));
    ASSERT_EQ(first.at("success"), true) << first;
    const auto& user = first.at("user").as_object();
    std::vector<std::string> keys;
    for (const auto& kv : user)
        keys.emplace_back(kv.key());
    // Comparing vectors also fixes the order of the keys, not just their presence.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "jmeno", "prijmeni", "email", "token", "ids"}));
    EXPECT_EQ(user.at("jmeno"), "Petr");
    EXPECT_EQ(user.at("prijmeni"), "Facebookový");
    EXPECT_EQ(user.at("email"), GraphStandIn::USER_EMAIL);
    const auto stored = service.store().userByFacebookId(GraphStandIn::USER_ID);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->id, user.at("id").as_int64());
    // Such an owner has no password to log in with.
    EXPECT_TRUE(stored->passwordHash.empty());

    const auto again = loginWith(graph.tokenFor(GraphStandIn::APP_ID));
    EXPECT_EQ(again.at("user").at("id"), user.at("id"));
    // Both logins find the same id, but each one hands out a token of its own.
    EXPECT_NE(again.at("user").at("token"), user.at("token"));
}

TEST_F(FacebookLogin, AnOwnerWithTheSameEmailIsLinkedWithTheirCompanies)
{
    // Stored in mixed case while the password login below writes the address in lower case, so
    // finding the owner must not depend on case.
    const auto ownerId = service.addUser("Petr.Facebook@Velmora.test", "heslo");
    Company mine = TestService::company("Petrova dílna", 50, 15);
    mine.ownerId = ownerId;
    const auto companyId = service.addCompany(mine);

    const auto reply = loginWith(graph.tokenFor(GraphStandIn::APP_ID));
    ASSERT_EQ(reply.at("success"), true) << reply;
    EXPECT_EQ(reply.at("user").at("id").as_int64(), ownerId);
    EXPECT_EQ(reply.at("user").at("ids"), json::array{companyId});
    EXPECT_EQ(service.store().user(ownerId)->facebookId, GraphStandIn::USER_ID);
    // The password login still works beside it.
    service.login("petr.facebook%40velmora.test", "heslo");
}

TEST_F(FacebookLogin, TokensTheGraphHostDoesNotConfirmForUsAreRefused)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"made up", "EAAnotatoken"},
        {"empty", ""},
        {"another application's", graph.tokenFor(GraphStandIn::OTHER_APP_ID)},
    };
    for (const auto& [what, token] : cases) {
        // An empty token here would turn the third case into a repeat of the second, which would
        // pass without testing another application's token.
        ASSERT_FALSE(what == "another application's" && token.empty());
        EXPECT_EQ(loginWith(token), (json::object{{"success", false}})) << what;
    }
    EXPECT_FALSE(service.store().userByFacebookId(GraphStandIn::USER_ID));
}

TEST(FacebookLoginWithoutGraph, AnUnreachableGraphHostRefusesTheLogin)
{
    TestService service([](Settings& s) {
        s.graphHost = "127.0.0.1:9"; // discard port: nothing answers
        s.facebookAppSecret = GraphStandIn::APP_SECRET;
    });
    EXPECT_EQ(service.getJson("/checkUserFacebook.2.0.0.php?access_token=EAAsomething"),
              (json::object{{"success", false}}));
}

} // namespace
