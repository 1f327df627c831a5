/*
 * Runs the login, password change, password reset and logging of a whole service over HTTP, then
 * looks at what its store, mails and access log hold. The fixture gives each test its own service
 * with one user who owns one company. A test logs in for a token and mostly judges it by asking
 * OwnerCheck whether it still opens that company. Where age matters, the test rewrites the token
 * rows' times in the database, so nothing waits for real time to pass.
 */
#include "auth/LoginLimiter.h"
#include "auth/Md5.h"
#include "auth/OwnerCheck.h"
#include "auth/Tokens.h"
#include "support/TestService.h"

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace json = boost::json;

namespace {

class Session : public testing::Test {
protected:
    void SetUp() override
    {
        userId = service.addUser("jana@test.cz", "tajne heslo");
        Company mine = TestService::company("Moje firma", 50, 15);
        mine.ownerId = userId;
        companyId = service.addCompany(mine);
    }

    // The password travels as its MD5 hex digest. The e-mail goes into the query as given, so
    // callers write @ as %40.
    std::string loginTarget(const std::string& email, const std::string& password)
    {
        return "/checkUserHash.2.0.1.php?user=" + email + "&pass=" + Md5::hex(password);
    }

    TestService service;
    std::int64_t userId = 0;
    std::int64_t companyId = 0;
};

TEST_F(Session, LoginGivesTheUserWithAFreshTokenAndOwnCompanies)
{
    const auto reply = service.getJson(loginTarget("jana%40test.cz", "tajne heslo"));
    EXPECT_EQ(reply.at("success"), true);
    const auto& user = reply.at("user").as_object();
    std::vector<std::string> keys;
    for (const auto& kv : user)
        keys.emplace_back(kv.key());
    // The vector keeps the order of the reply, so this fixes the order of the keys as well as
    // their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "jmeno", "prijmeni", "email", "token", "ids"}));
    EXPECT_EQ(user.at("id").as_int64(), userId);
    EXPECT_EQ(user.at("prijmeni"), "Nováková");
    EXPECT_EQ(user.at("ids"), json::array{companyId});
    const std::string token(user.at("token").as_string());
    EXPECT_EQ(token.size(), 64u);
    // The store knows the token only by its hash.
    EXPECT_EQ(service.store().userByLoginToken(Tokens::storedForm(token)), userId);
    // The token as the client holds it finds nobody; a lookup must go through Tokens::storedForm
    // first.
    EXPECT_FALSE(service.store().userByLoginToken(token));
    // The letter case of the e-mail makes no difference to the login, and a second login gets a
    // token of its own.
    const auto again = service.getJson(loginTarget("JANA%40test.cz", "tajne heslo"));
    EXPECT_NE(again.at("user").at("token"), user.at("token"));
}

TEST_F(Session, WrongPasswordsAndUnknownUsersAreRefusedAlike)
{
    // A wrong password, an unknown e-mail and the plain password sent in place of its digest. All
    // three get the same body, so the reply doesn't tell whether the account exists.
    for (const auto& target :
         {loginTarget("jana%40test.cz", "spatne"), loginTarget("nikdo%40test.cz", "tajne heslo"),
          std::string("/checkUserHash.2.0.1.php?user=jana%40test.cz&pass=tajne%20heslo")}) {
        const auto reply = service.getJson(target);
        EXPECT_EQ(reply, (json::object{{"success", false}})) << target;
    }
}

TEST_F(Session, StoresNeitherPasswordNorDigest)
{
    const auto user = service.store().user(userId);
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->passwordHash.starts_with("$argon2id$")) << user->passwordHash;
    // The digest is what clients send to log in, so finding it in the stored value would be as bad
    // as finding the password.
    EXPECT_EQ(user->passwordHash.find(Md5::hex("tajne heslo")), std::string::npos);
}

TEST_F(Session, RepeatedFailuresLockTheAccountForAWhile)
{
    // Ten wrong guesses, hadam0 to hadam9, use up the account's failures. After them even the
    // right password gets 429, with a body that still parses as a refused login.
    for (int i = 0; i < 10; ++i)
        service.getJson(loginTarget("jana%40test.cz", "hadam" + std::to_string(i)));
    const auto locked = service.get(loginTarget("jana%40test.cz", "tajne heslo"));
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(json::parse(locked.body).at("success"), false);
}

// One password change: what is sent, the number expected after "changed=", and the password that
// must log in afterwards.
struct ChangeCase {
    const char* oldPassword;
    const char* newDigest; // empty: the digest of "nove heslo"
    const char* changed;
    const char* loginWith;
};

class ChangePassword : public Session, public testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangePassword, AnswersChangedZeroOneOrTwo)
{
    const auto& c = GetParam();
    const std::string digest = *c.newDigest ? c.newDigest : Md5::hex("nove heslo");
    const auto reply = service.get("/changePass.php?user=jana%40test.cz&oldpass=" + Md5::hex(c.oldPassword) +
                                   "&newpass=" + digest);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, std::string("changed=") + c.changed);
    // The number alone doesn't prove what was stored. After 1 the new password must work; after 0
    // (wrong old password) or 2 (new value is no digest) the old one must still do.
    EXPECT_EQ(service.getJson(loginTarget("jana%40test.cz", c.loginWith)).at("success"), true);
}

INSTANTIATE_TEST_SUITE_P(Session, ChangePassword,
                         testing::Values(ChangeCase{"tajne heslo", "", "1", "nove heslo"},
                                         ChangeCase{"spatne", "", "0", "tajne heslo"},
                                         ChangeCase{"tajne heslo", "not-a-digest", "2", "tajne heslo"}));

TEST_F(Session, AccessLogRedactsSecrets)
{
    const std::string token = service.login("jana%40test.cz", "tajne heslo");
    // The old password is wrong here, so the change is refused, yet its line must hide both
    // digests too.
    service.get("/changePass.php?user=jana%40test.cz&oldpass=" + Md5::hex("x") + "&newpass=" + Md5::hex("y"));
    // Here the token is part of the path, with no question mark before it, so hiding query values
    // alone would leave it in the log.
    service.get("/api/set/opening-hours/token=" + token + "&zaznam=1");
    std::ifstream in(service.folder() / "access.log");
    std::stringstream log;
    log << in.rdbuf();
    const std::string text = log.str();
    EXPECT_NE(text.find("/checkUserHash.2.0.1.php?user=***&pass=***"), std::string::npos) << text;
    // The e-mail address is personal data: no line holds it.
    EXPECT_EQ(text.find("jana"), std::string::npos) << text;
    EXPECT_EQ(text.find(Md5::hex("tajne heslo")), std::string::npos);
    EXPECT_EQ(text.find(Md5::hex("y")), std::string::npos);
    EXPECT_EQ(text.find(token), std::string::npos);
}

TEST_F(Session, AccessLogRedactsPercentEncodedKeysInBothForms)
{
    const std::string token = service.login("jana%40test.cz", "tajne heslo");
    const std::string digest = Md5::hex("tajne heslo");
    // %70 is p, so the key reads pass once decoded; in the next request %75 is u, which makes
    // userToken. Comparing the raw key with a list of names would miss both.
    service.get("/checkUserHash.2.0.1.php?user=jana%40test.cz&%70ass=" + digest);
    service.get("/hodnoceni.php?id_uzivatele=1&token=vlm&%75serToken=" + token + "&id=1&hodnoceni=5");
    // The token stands in the path while a real query follows, so both parts of the target have to
    // be searched.
    service.get("/api/set/opening-hours/token=" + token + "&zaznam=1?x=1");
    std::ifstream in(service.folder() / "access.log");
    std::stringstream log;
    log << in.rdbuf();
    const std::string text = log.str();
    EXPECT_EQ(text.find(digest), std::string::npos) << text;
    EXPECT_EQ(text.find(token), std::string::npos) << text;
    // The key is logged as it was sent, still encoded; only its value is replaced.
    EXPECT_NE(text.find("&%70ass=***"), std::string::npos) << text;
}

// Ages in days of a login token: since it was issued and since it was last used.
struct TokenAgeCase {
    int issued;
    int used;
    bool live;
};

class TokenAge : public Session, public testing::WithParamInterface<TokenAgeCase> {};

TEST_P(TokenAge, EndsWhenIdleOrOld)
{
    const std::string token = service.login("jana%40test.cz", "tajne heslo");
    // The update has no WHERE: the single login above is the only row. Days become seconds, so 31
    // days is 31 * 86400 = 2678400 seconds back.
    service.sql("UPDATE login_token SET created_at = unixepoch() - " +
                std::to_string(GetParam().issued * 86400) + ", last_used_at = unixepoch() - " +
                std::to_string(GetParam().used * 86400));
    // Both limits count on their own. A token issued 100 days ago and used 29 days ago lives,
    // while one used just now but issued 181 days ago is over.
    EXPECT_EQ(OwnerCheck::check(service.store(), token, companyId) == StoreResult::Ok, GetParam().live);
}

// The defaults: 30 days unused, 180 days in all.
INSTANTIATE_TEST_SUITE_P(Session, TokenAge,
                         testing::Values(TokenAgeCase{0, 0, true}, TokenAgeCase{100, 29, true},
                                         TokenAgeCase{31, 31, false}, TokenAgeCase{181, 0, false}));

TEST_F(Session, APasswordChangeOrResetEndsEveryLogin)
{
    const std::string first = service.login("jana%40test.cz", "tajne heslo");
    // Two logins are open at once, to show that the change ends both and not just the latest.
    const std::string second = service.login("jana%40test.cz", "tajne heslo");
    EXPECT_EQ(service
                  .get("/changePass.php?user=jana%40test.cz&oldpass=" + Md5::hex("tajne heslo") +
                       "&newpass=" + Md5::hex("nove heslo"))
                  .body,
              "changed=1");
    for (const auto& token : {first, second})
        EXPECT_EQ(OwnerCheck::check(service.store(), token, companyId), StoreResult::Denied);
    const std::string fresh = service.login("jana%40test.cz", "nove heslo");
    EXPECT_EQ(OwnerCheck::check(service.store(), fresh, companyId), StoreResult::Ok);

    // A completed reset ends it too.
    service.http().post("/resetPass.php", "email=jana%40test.cz");
    const auto mails = service.mails();
    ASSERT_EQ(mails.size(), 1u);
    const std::string& mail = mails.front();
    const std::size_t at = mail.find("?t=");
    ASSERT_NE(at, std::string::npos) << mail;
    // The code is the 64 characters after "?t=", which is itself 3 long.
    const std::string code = mail.substr(at + 3, 64);
    EXPECT_EQ(
        service.http().post("/resetPass.php", "t=" + code + "&password=dalsi12&password2=dalsi12").status,
        200);
    // This token was issued after the password change and worked a moment ago, so only the reset
    // can have ended it.
    EXPECT_EQ(OwnerCheck::check(service.store(), fresh, companyId), StoreResult::Denied);
}

TEST_F(Session, AUserKeepsTheNewestLoginsOnly)
{
    std::vector<std::string> tokens;
    // Two logins more than a user may keep, so the two surplus ones must go.
    for (int i = 0; i < Store::kLoginTokensPerUser + 2; ++i)
        tokens.push_back(service.login("jana%40test.cz", "tajne heslo"));
    // The surplus rows are deleted from the table, not just refused when they are used.
    EXPECT_EQ(service.sqlValue("SELECT COUNT(*) FROM login_token"),
              std::to_string(Store::kLoginTokensPerUser));
    // Issued within a second or two of each other: at least the last one lives, and only ten do.
    int live = 0;
    for (const auto& token : tokens)
        live += OwnerCheck::check(service.store(), token, companyId) == StoreResult::Ok;
    EXPECT_EQ(live, Store::kLoginTokensPerUser);
    EXPECT_EQ(OwnerCheck::check(service.store(), tokens.back(), companyId), StoreResult::Ok);
}

TEST_F(Session, TheOldestLoginsAreTheOnesRevoked)
{
    const std::string oldest = service.login("jana%40test.cz", "tajne heslo");
    // Puts the first login an hour back. Times are whole seconds, so logins made in quick
    // succession could otherwise tie and leave open which is the oldest.
    service.sql("UPDATE login_token SET created_at = created_at - 3600");
    // With the first login this fills the allowance exactly, so nothing is revoked yet; the next
    // login pushes the oldest one out.
    for (int i = 0; i < Store::kLoginTokensPerUser - 1; ++i)
        service.login("jana%40test.cz", "tajne heslo");
    EXPECT_EQ(OwnerCheck::check(service.store(), oldest, companyId), StoreResult::Ok);
    service.login("jana%40test.cz", "tajne heslo");
    EXPECT_EQ(OwnerCheck::check(service.store(), oldest, companyId), StoreResult::Denied);
}

TEST_F(Session, SuccessfulLoginsOfOneAccountAreLimitedToo)
{
    const std::string target = loginTarget("jana%40test.cz", "tajne heslo");
    // Takes the limit from the default Limits, so the test follows a change of that default. The
    // login after the last allowed one is refused although its password is right.
    for (std::size_t i = 0; i < LoginLimiter::Limits{}.successesPerAccount; ++i)
        ASSERT_EQ(service.getJson(target).at("success"), true) << i;
    const auto refused = service.get(target);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(json::parse(refused.body).at("success"), false);
    // Another account is not held up.
    service.addUser("petr@test.cz", "jine heslo");
    EXPECT_EQ(service.getJson(loginTarget("petr%40test.cz", "jine heslo")).at("success"), true);
}

TEST_F(Session, RegistrationsDoNotCountAsFailedLoginsOfTheAddress)
{
    // As many registrations from this address as the limit for one address, each with a different
    // e-mail. If they counted as failures, the login below would be refused.
    for (std::size_t i = 0; i < LoginLimiter::Limits{}.perAddress; ++i)
        service.get("/mobileRegister.php?ico=&name=A&surname=B&email=novy" + std::to_string(i) +
                    "%40test.cz");
    EXPECT_EQ(service.getJson(loginTarget("jana%40test.cz", "tajne heslo")).at("success"), true);
}

TEST(SessionFromAddresses, GuessingFromOneAddressDoesNotLockTheOwnerOutElsewhere)
{
    // Every request here comes from the same machine. Trusting X-Forwarded-For lets the test play
    // two clients, each with an address of its own.
    TestService service([](Settings& s) { s.trustForwardedFor = true; });
    service.addUser("jana@test.cz", "tajne heslo");
    const auto loginFrom = [&](const std::string& address, const std::string& password) {
        return service.http().send(
            "GET /checkUserHash.2.0.1.php?user=jana%40test.cz&pass=" + Md5::hex(password) +
            " HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: " + address + "\r\n\r\n");
    };
    // A failed login is still answered 200, with the refusal in its body; 429 comes only once the
    // limit is reached.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(loginFrom("203.0.113.5", "hadam" + std::to_string(i)).status, 200);
    EXPECT_EQ(loginFrom("203.0.113.5", "tajne heslo").status, 429);
    // The same account and password from the second address get in while the first one is locked.
    const auto owner = loginFrom("198.51.100.7", "tajne heslo");
    EXPECT_EQ(owner.status, 200);
    EXPECT_EQ(json::parse(owner.body).at("success"), true);
    // The owner's login lifts no lock but its own address's.
    EXPECT_EQ(loginFrom("203.0.113.5", "tajne heslo").status, 429);
}

} // namespace
