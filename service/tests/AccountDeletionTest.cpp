/*
 * Deletes accounts through the service's HTTP endpoint and through the admin command, and checks
 * what is left in the database. The fixture builds two users, two companies, two ratings, a device
 * and a login token. The parameterized test runs one request for each way of confirming and
 * compares the compact string from state() before and after: a refusal must leave it as it was, a
 * success must give the expected one. The two tests at the end reuse the fixture for bad requests
 * and for the command line.
 */
#include "auth/Md5.h"
#include "auth/Tokens.h"
#include "http/QueryParser.h"
#include "support/CommandRun.h"
#include "support/GraphStandIn.h"
#include "support/TestService.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace json = boost::json;

namespace {

// How the owner confirms: their password (right or wrong), a fresh Facebook login of their own or of
// somebody else, or a store that cannot be reached.
enum class Confirm { RightPassword, WrongPassword, OwnFacebook, ForeignFacebook, StoreDown };

// The test reads `reason` by the status: with 200 it must equal the reply's `companies`, otherwise
// the reply's `reason`. An empty string skips the check of the body, as in the 503 row.
struct Outcome {
    const char* name;
    Confirm confirm;
    const char* companies; // the owner's choice
    int status;
    const char* reason; // the refusal's, or the reply's `companies`
};

class AccountDeletion : public testing::TestWithParam<Outcome> {
protected:
    void SetUp() override
    {
        owner = service.addUser("owner@test.cz", "heslo-owner");
        rater = service.addUser("rater@test.cz", "heslo-rater");
        Company c = TestService::company("Pekárna", 50, 15);
        // Only this company has an owner; the second stays without one, so a deletion must leave
        // it in place whichever choice is made.
        c.ownerId = owner;
        company = service.addCompany(c);
        other = service.addCompany(TestService::company("Řeznictví", 50.001, 15));
        // The two ratings differ so the mean shows whose are counted: 1 and 5 together give 3.0,
        // the rater's 5 alone gives 5.0.
        ASSERT_TRUE(service.store().rate(owner, other, 1));
        ASSERT_TRUE(service.store().rate(rater, other, 5));
        // Through the store, so that no request has opened the service's connections yet (a SQLite file
        // out of reach is one that no new connection can open).
        ASSERT_EQ(service.store().registerDevice("dev-owner", "android", owner), StoreResult::Ok);
        // The store gets only the stored form; the plain token is kept here because requests have
        // to send that one.
        ownerToken = Tokens::newToken();
        ASSERT_EQ(service.store().addLoginToken(owner, Tokens::storedForm(ownerToken)), StoreResult::Ok);
    }

    // `confirmation` is a whole name=value pair, so a caller can send a password, a Facebook token
    // or something else. Nothing is encoded here: the email and the token must come ready for a
    // URL.
    HttpClient::Response remove(const std::string& confirmation, const std::string& companies,
                                const std::string& loginToken, const std::string& email = "owner%40test.cz")
    {
        return service.get("/deleteAccount.php?user=" + email + "&" + confirmation +
                           "&companies=" + companies + "&token=" + loginToken);
    }
    // Users, login tokens, each company as id:owner:mean, the device's user, ratings.
    std::string state()
    {
        std::string companies;
        // Ordered by id so that equal states give equal strings. A missing owner becomes "-", and
        // the mean is cut to three characters, 5.000000 to "5.0", which suits means below 10. If
        // the second company has id 2, the state after a full deletion reads "1|0|2:-:5.0|-|1".
        for (const auto& row :
             service.sql("SELECT id, COALESCE(owner_id, 0), rating FROM company ORDER BY id"))
            companies += (companies.empty() ? "" : ",") + row[0] + ":" + (row[1] == "0" ? "-" : row[1]) +
                         ":" + std::to_string(std::stod(row[2])).substr(0, 3);
        const std::string device = service.sqlValue("SELECT COALESCE(user_id, 0) FROM device");
        return service.sqlValue("SELECT COUNT(*) FROM \"user\"") + "|" +
               service.sqlValue("SELECT COUNT(*) FROM login_token") + "|" + companies + "|" +
               (device == "0" ? "-" : device) + "|" + service.sqlValue("SELECT COUNT(*) FROM rating");
    }

    GraphStandIn graph;
    TestService service{[this](Settings& s) {
        s.graphHost = graph.host();
        s.facebookAppId = GraphStandIn::APP_ID;
        s.facebookAppSecret = GraphStandIn::APP_SECRET;
    }};
    std::int64_t owner = 0, rater = 0, company = 0, other = 0;
    std::string ownerToken;
};

// The defaults are the owner's right password and own login; each case changes only what it is
// about, so the answer can be put down to that one change.
TEST_P(AccountDeletion, RemovesTheConfirmedAccountOrChangesNothing)
{
    const Outcome& o = GetParam();
    std::string confirmation = "pass=" + Md5::hex("heslo-owner");
    std::string loginToken = ownerToken;
    std::string email = "owner%40test.cz";
    if (o.confirm == Confirm::WrongPassword)
        confirmation = "pass=" + Md5::hex("heslo-jine");
    if (o.confirm == Confirm::OwnFacebook || o.confirm == Confirm::ForeignFacebook) {
        // The Facebook user logs in (made an owner without a password), then confirms with a new login.
        const auto login = service.getJson("/checkUserFacebook.2.0.0.php?access_token=" +
                                           QueryParser::encode(graph.tokenFor(GraphStandIn::APP_ID)));
        // From here the account to delete is the Facebook user's, not the one SetUp made. Its
        // login token is valid in both Facebook cases, so the 403 for the foreign one must come
        // from the confirmation.
        loginToken = std::string(login.at("user").at("token").as_string());
        email = QueryParser::encode(GraphStandIn::USER_EMAIL);
        const std::string fresh =
            o.confirm == Confirm::OwnFacebook ? graph.tokenFor(GraphStandIn::APP_ID) : "forged";
        confirmation = "access_token=" + QueryParser::encode(fresh);
    }
    // Taken after the Facebook login, which adds a user and a login token of its own; taken
    // earlier, it would differ from the state after a refusal.
    const std::string before = state();
    if (o.confirm == Confirm::StoreDown)
        service.setDatabaseReachable(false);
    const auto reply = remove(confirmation, o.companies, loginToken, email);
    // Put back before state() reads the database again.
    if (o.confirm == Confirm::StoreDown)
        service.setDatabaseReachable(true);
    EXPECT_EQ(reply.status, o.status) << reply.body;
    if (o.status != 200) {
        if (*o.reason)
            EXPECT_EQ(json::parse(reply.body).at("reason"), o.reason) << reply.body;
        EXPECT_EQ(state(), before);
        return;
    }
    EXPECT_EQ(json::parse(reply.body).at("companies"), o.reason);
    if (o.confirm == Confirm::OwnFacebook) {
        EXPECT_FALSE(service.store().userByFacebookId(GraphStandIn::USER_ID));
        // Four characters cover the two counts: the owner and the rater are left, with the one
        // token from SetUp.
        EXPECT_EQ(state().substr(0, 4), "2|1|"); // the owner's own token stays theirs
        return;
    }
    // The rater's rating alone is left, and the mean is theirs; the device stays, without its owner.
    const std::string companies = std::string(o.companies) == "delete" ? std::to_string(other) + ":-:5.0"
                                                                       : std::to_string(company) + ":-:0.0," +
                                                                             std::to_string(other) + ":-:5.0";
    EXPECT_EQ(state(), "1|0|" + companies + "|-|1");
    // The old login token no longer opens anything: a deleted company is not found, while one
    // handed on still exists and refuses the sender.
    EXPECT_EQ(service
                  .get("/sendNotification.php?zaznam_id=" + std::to_string(company) +
                       "&message=x&token=" + ownerToken)
                  .status,
              std::string(o.companies) == "delete" ? 404 : 403);
    const auto audit = service.sql("SELECT operator, action, target, detail FROM admin_audit ORDER BY id");
    // The company's row is written before the account's. The size is asserted first because the
    // lines below index both rows.
    ASSERT_EQ(audit.size(), 2u);
    EXPECT_EQ(audit[0][1], std::string(o.companies) == "delete" ? "delete-company" : "release-company");
    EXPECT_EQ(audit[0][2], "company " + std::to_string(company));
    EXPECT_EQ(audit[1][0], "account owner");
    EXPECT_EQ(audit[1][1], "delete-account");
    EXPECT_EQ(audit[1][2], "user " + std::to_string(owner));
}

// The last argument makes each row's name part of the test's name, so names must be unique and
// hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, AccountDeletion,
    testing::Values(
        Outcome{"RightPasswordDeletesTheCompanies", Confirm::RightPassword, "delete", 200, "deleted"},
        Outcome{"RightPasswordHandsTheCompaniesOn", Confirm::RightPassword, "operator", 200, "operator"},
        Outcome{"WrongPassword", Confirm::WrongPassword, "delete", 403, "wrong_password"},
        Outcome{"FacebookUser", Confirm::OwnFacebook, "delete", 200, "deleted"},
        Outcome{"SomebodyElsesFacebookLogin", Confirm::ForeignFacebook, "delete", 403,
                "wrong_facebook_login"},
        Outcome{"StoreDown", Confirm::StoreDown, "delete", 503, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Lets plain TEST_F tests use the same SetUp. They have no parameter, so GetParam() must not be
// called in them.
class AccountDeletionRefusal : public AccountDeletion {};

TEST_F(AccountDeletionRefusal, NeedsTheAccountsOwnLoginAndAKnownUser)
{
    const std::string pass = "pass=" + Md5::hex("heslo-owner");
    // Taken before the rater logs in, so the token count goes from 1 to 2 by the end while
    // everything after the first four characters must stay the same.
    const std::string before = state();
    const auto raterToken = service.login("rater%40test.cz", "heslo-rater");
    EXPECT_EQ(remove(pass, "delete", "").status, 403);
    EXPECT_EQ(remove(pass, "delete", std::string(64, 'a')).status, 403);
    EXPECT_EQ(remove(pass, "delete", raterToken).status, 403); // somebody else's login
    const auto unknown = remove(pass, "delete", ownerToken, "nobody%40test.cz");
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(json::parse(unknown.body).at("reason"), "unknown_user");
    // The endpoint accepts "delete" and "operator" in this place; another word is a bad request
    // even with the right password and login.
    EXPECT_EQ(remove(pass, "everything", ownerToken).status, 400);
    EXPECT_EQ(
        service.get("/deleteAccount.php?user=owner%40test.cz&companies=delete&token=" + ownerToken).status,
        400); // neither confirmation
    // The rater's login is the one more.
    EXPECT_EQ(state(), "2|2|" + before.substr(4));
}

TEST_F(AccountDeletionRefusal, TheOperatorDeletesAnAccountFromTheCommandLine)
{
    // The operator needs neither the owner's password nor their login, only the user's id and what
    // becomes of the companies.
    const auto run = CommandRun::of({"admin", "--db", service.database(), "--operator", "ops", "delete-user",
                                     std::to_string(owner), "--companies", "operator"});
    ASSERT_EQ(run.code, 0) << run.text;
    EXPECT_FALSE(service.store().user(owner));
    EXPECT_EQ(
        service.sqlValue("SELECT COALESCE(owner_id, 0) FROM company WHERE id = " + std::to_string(company)),
        "0");
    // Only the newest row is read, so rows written earlier in the same deletion do not matter.
    EXPECT_EQ(service.sqlValue("SELECT operator || '|' || action FROM admin_audit ORDER BY id DESC LIMIT 1"),
              "ops|delete-user");
    // The user is gone by now, so the same deletion again ends with code 1.
    EXPECT_EQ(CommandRun::of({"admin", "--db", service.database(), "delete-user", std::to_string(owner),
                              "--companies", "operator"})
                  .code,
              1);
}

} // namespace
