/*
 * Runs each owner request with each kind of token and checks that the owner's current login alone
 * lets it through. The fixture creates two owners with a company each, tokenFor() produces the
 * token, and the endpoint's send function makes the request. A snapshot of the database text taken
 * before and after shows whether anything was written. The right token must change the snapshot,
 * which proves that the refused requests would have had an effect.
 */
#include "api/MySqlTime.h"
#include "encoding/Base64.h"
#include "http/QueryParser.h"
#include "support/SaveRequest.h"
#include "support/TestJpeg.h"
#include "support/TestService.h"

#include <boost/json.hpp>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Every owner request refuses whatever token is not its owner's login, and then writes nothing.
enum class Token { Missing, None, Malformed, AnotherOwners, LoggedOut, Right };

// `&token=…`, or nothing when the request carries no token key at all.
std::string tokenKey(const std::optional<std::string>& token)
{
    // No value leaves the key out, while an empty string still sends "&token="; the Missing and
    // None cases differ in just this.
    return token ? "&token=" + *token : "";
}

SaveRequest withToken(SaveRequest request, const std::optional<std::string>& token)
{
    return token ? request.add("token", *token) : request;
}

// One request under test. Its send function ignores the ids it doesn't need, and with the right
// token it has to change something that written() reads, or the Right case fails.
struct Endpoint {
    const char* name;
    // The request for company `company` of user `user` with the token text `token` (none: no key).
    std::function<HttpClient::Response(TestService&, std::int64_t company, std::int64_t user,
                                       const std::optional<std::string>& token)>
        send;
};

const Endpoint kEndpoints[] = {
    {"Save",
     [](TestService& s, std::int64_t company, std::int64_t, const std::optional<std::string>& token) {
         return s.get(
             withToken(SaveRequest(company).set("nazev", "Ukradená"), token).target("/mobileEdit2.0.4.php"));
     }},
    {"SaveWithPicture",
     [](TestService& s, std::int64_t company, std::int64_t, const std::optional<std::string>& token) {
         const auto target =
             withToken(SaveRequest(company).add("first", "1"), token).target("/mobileEdit2.0.4.php");
         // Base64 may contain "+", which a form body would turn into a space, so the text is
         // percent-encoded as well.
         return s.http().post(target, "img=" + QueryParser::encode(Base64::encode(TestJpeg::make(64, 64))));
     }},
    {"NewCompany",
     [](TestService& s, std::int64_t, std::int64_t user, const std::optional<std::string>& token) {
         // There is no company to check yet, so the request names the owner by user id; with the
         // other owner's token, that id and the login disagree.
         return s.get("/mobileUpload2.0.2.php?nazev=Nov%C3%A1&ico=1&popis=&prace=0&userId=" +
                      std::to_string(user) + tokenKey(token));
     }},
    {"Premium",
     [](TestService& s, std::int64_t, std::int64_t, const std::optional<std::string>& token) {
         // The company is named by its ico alone, which has to match the one given to the owner's
         // company in SetUp.
         return s.get("/requestActivatePremium.php?ico=12345678" + tokenKey(token));
     }},
    {"MessageToFollowers",
     [](TestService& s, std::int64_t company, std::int64_t, const std::optional<std::string>& token) {
         return s.get("/sendNotification.php?zaznam_id=" + std::to_string(company) + "&message=Ahoj" +
                      tokenKey(token));
     }},
};

class OwnerRequests : public testing::TestWithParam<std::tuple<Endpoint, Token>> {
protected:
    void SetUp() override
    {
        owner = service.addUser("owner@test.cz", "heslo-owner");
        other = service.addUser("other@test.cz", "heslo-other");
        Company c = TestService::company("Pekárna", 50, 15);
        c.ownerId = owner;
        c.ico = "12345678";
        // One day ahead of the current time, so the premium period is still running whenever the
        // test runs.
        c.premiumEndDate = MySqlTime::format(std::time(nullptr) + 86400);
        company = service.addCompany(c);
        // The second user owns a company too, so the AnotherOwners token belongs to a real owner,
        // just not of the company asked about.
        Company theirs = TestService::company("Cizí", 50, 15);
        theirs.ownerId = other;
        theirs.ico = "87654321";
        service.addCompany(theirs);
        // Gives the company a follower, so that a message to followers has a device to go to.
        service.get("/saveFavorites.php?zaznam[]=" + std::to_string(company) + "&token=device-1&os=Android");
    }

    std::optional<std::string> tokenFor(Token kind)
    {
        switch (kind) {
        case Token::Missing:
            return std::nullopt;
        case Token::None:
            return "";
        case Token::Malformed:
            return "%3Cnot%20a%20token%3E";
        case Token::AnotherOwners:
            return service.login("other%40test.cz", "heslo-other");
        case Token::LoggedOut: {
            const std::string token = service.login("owner%40test.cz", "heslo-owner");
            // The token is first issued by a real login and then its row is deleted, so it is well
            // formed and was once valid. Deleting before the login would leave it working.
            service.sql("DELETE FROM login_token");
            return token;
        }
        case Token::Right:
            return service.login("owner%40test.cz", "heslo-owner");
        }
        // Each enumerator returns above; this line is reached just for a value outside the enum.
        return "";
    }

    std::string written()
    {
        // Joins the companies' fields and the row counts of four tables into one string, so a
        // single comparison covers them all. IFNULL is needed because joining NULL gives NULL, and
        // group_concat would then skip that company. A request that writes elsewhere needs its
        // table or column added here.
        return service.sqlValue(
            "SELECT (SELECT group_concat(id || nazev || url_img || IFNULL(premium_end, '') || "
            "free_days_used, ';') "
            "FROM company) || '|' || (SELECT COUNT(*) FROM news) || '|' || (SELECT COUNT(*) FROM "
            "push_outbox) || '|' || "
            "(SELECT COUNT(*) FROM premium_request) || '|' || (SELECT COUNT(*) FROM picture)");
    }

    TestService service;
    std::int64_t owner = 0, other = 0, company = 0;
};

TEST_P(OwnerRequests, OnlyTheOwnersLoginIsObeyed)
{
    const auto& [endpoint, kind] = GetParam();
    // The token comes before the snapshot, so what logging in or out does to the database isn't
    // counted as the request's work.
    const auto token = tokenFor(kind);
    const std::string before = written();
    const auto reply = endpoint.send(service, company, owner, token);
    if (kind == Token::Right) {
        EXPECT_EQ(reply.status, 200) << reply.body;
        EXPECT_NE(written(), before);
        return;
    }
    EXPECT_EQ(reply.status, 403) << reply.body;
    boost::system::error_code ec;
    // With an error code, a body that isn't JSON fails the assertion below and prints itself
    // instead of throwing.
    const auto error = boost::json::parse(reply.body, ec);
    ASSERT_FALSE(ec) << reply.body;
    EXPECT_EQ(error.at("success"), false);
    // What the app tells the owner by.
    EXPECT_EQ(error.at("reason"), "not_owner");
    EXPECT_EQ(written(), before);
}

std::string caseName(const testing::TestParamInfo<std::tuple<Endpoint, Token>>& info)
{
    // Indexed by the number of the Token value, so the order must follow the enum: LoggedOut is 4
    // and gives names such as "Premium_LoggedOutToken".
    static const char* kNames[] = {"NoTokenKey",         "NoToken",        "MalformedToken",
                                   "AnotherOwnersToken", "LoggedOutToken", "RightToken"};
    return std::string(std::get<0>(info.param).name) + "_" +
           kNames[static_cast<int>(std::get<1>(info.param))];
}

// Five endpoints times six tokens make 30 tests. A new Token value has to be added here as well as
// in tokenFor() and kNames; a new endpoint needs just its entry in kEndpoints.
INSTANTIATE_TEST_SUITE_P(Tokens, OwnerRequests,
                         testing::Combine(testing::ValuesIn(kEndpoints),
                                          testing::Values(Token::Missing, Token::None, Token::Malformed,
                                                          Token::AnotherOwners, Token::LoggedOut,
                                                          Token::Right)),
                         caseName);

} // namespace
