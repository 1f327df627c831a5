/*
 * Registers users through /mobileRegister.php over HTTP and checks each outcome in up to three
 * places: the code in the reply, the mails in the outbox folder and the user in the store. Each
 * test gets its own TestService from the Registration fixture, so users and mails don't carry
 * over. The two parameterised classes build on that fixture, one for addresses that are refused,
 * one for company numbers.
 */
#include "auth/Md5.h"
#include "support/MailFolder.h"
#include "support/TestService.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace json = boost::json;

namespace {

std::string registerTarget(const std::string& email, const std::string& ico = "")
{
    return "/mobileRegister.php?ico=" + ico + "&name=Petra&surname=Nov%C3%A1&email=" + email;
}

// A body without the key comes back marked and whole, so it equals no expected code and the
// failure message shows what arrived.
std::string responseOf(const HttpClient::Response& reply)
{
    const std::string key = "registration_response=";
    return reply.body.starts_with(key) ? reply.body.substr(key.size()) : "(no key) " + reply.body;
}

class Registration : public testing::Test {
protected:
    std::filesystem::path outbox() const { return service.folder() / "outbox"; }
    TestService service;
};

TEST_F(Registration, CreatesTheOwnerAndMailsAPasswordThatLogsIn)
{
    const auto reply = service.get(registerTarget("petra%40test.cz"));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(responseOf(reply), "registered_mail_sent_item_assigned");

    const auto mails = MailFolder::messages(outbox());
    ASSERT_EQ(mails.size(), 1u);
    // The line break straight after the address proves that no second recipient follows it.
    EXPECT_NE(mails[0].find("To: petra@test.cz\r\n"), std::string::npos);
    const std::string password = MailFolder::passwordIn(mails[0]);
    EXPECT_GE(password.size(), 12u);
    EXPECT_EQ(password.find_first_of("0O1lI \t"), std::string::npos) << password;

    const auto user = service.store().userByEmail("petra@test.cz");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->jmeno, "Petra");
    EXPECT_EQ(user->prijmeni, "Nová");
    // Login takes the MD5 hex of the password, so the mailed text must be exactly what the account
    // was created with.
    const auto login = service.getJson("/checkUserHash.2.0.1.php?user=petra%40test.cz&pass=" + Md5::hex(password));
    EXPECT_EQ(login.at("success"), true);
    EXPECT_EQ(login.at("user").at("id").as_int64(), user->id);
}

TEST_F(Registration, TwoRegistrationsGetDifferentPasswords)
{
    service.get(registerTarget("a%40test.cz"));
    service.get(registerTarget("b%40test.cz"));
    const auto mails = MailFolder::messages(outbox());
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_NE(MailFolder::passwordIn(mails[0]), MailFolder::passwordIn(mails[1]));
}

struct Refusal {
    const char* name;
    std::string email;
    const char* expected;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside Registration's.
class RegistrationRefusal : public Registration, public testing::WithParamInterface<Refusal> {};

TEST_P(RegistrationRefusal, CreatesNothingAndMailsNothing)
{
    service.addUser("jana@test.cz", "tajne heslo");
    const auto reply = service.get(registerTarget(GetParam().email));
    // A refusal is still status 200; the code in the body tells it from a success.
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(responseOf(reply), GetParam().expected);
    EXPECT_TRUE(MailFolder::messages(outbox()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistrationRefusal,
    testing::Values(Refusal{"KnownEmail", "jana%40test.cz", "user_exists"},
                    Refusal{"KnownEmailOtherCase", "Jana%40TEST.cz", "user_exists"},
                    Refusal{"NoAt", "jana.test.cz", "invalid_email"},
                    Refusal{"Empty", "", "invalid_email"},
                    Refusal{"NoDomainDot", "jana%40test", "invalid_email"},
                    Refusal{"HeaderBreak", "x%40test.cz%0D%0ABcc%3A%20y%40test.cz", "invalid_email"},
                    Refusal{"SecondRecipient", "x%40test.cz%2Cy%40test.cz", "invalid_email"}),
    [](const auto& info) { return std::string(info.param.name); });

struct IcoCase {
    const char* name;
    std::string ico;
    std::int64_t companyOwner; // -1: no company with the number; 0: one without an owner
    const char* expected;
};

class RegistrationWithIco : public Registration, public testing::WithParamInterface<IcoCase> {};

TEST_P(RegistrationWithIco, ReportsACompanyNumberServedByAnotherUser)
{
    const IcoCase& c = GetParam();
    if (c.companyOwner >= 0) {
        Company company = TestService::company("Pekárna", 50, 15);
        company.ico = "12345678";
        // companyOwner only says whether there is an owner; the id itself comes from addUser.
        company.ownerId = c.companyOwner ? service.addUser("jana@test.cz", "x") : 0;
        service.addCompany(company);
    }
    EXPECT_EQ(responseOf(service.get(registerTarget("petra%40test.cz", c.ico))), c.expected);
    const auto user = service.store().userByEmail("petra@test.cz");
    ASSERT_TRUE(user);
    // Nobody gets a company by typing its public number.
    EXPECT_TRUE(service.store().companyIdsOfOwner(user->id).empty());
    EXPECT_EQ(MailFolder::messages(service.folder() / "outbox").size(), 1u);
}

// In the Empty case company 12345678 exists and has an owner, so the reply shows that a blank
// number matches no company.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistrationWithIco,
    testing::Values(IcoCase{"Empty", "", 1, "registered_mail_sent_item_assigned"},
                    IcoCase{"Unknown", "87654321", -1, "registered_mail_sent_item_assigned"},
                    IcoCase{"CompanyWithoutOwner", "12345678", 0, "registered_mail_sent_item_assigned"},
                    IcoCase{"CompanyOfAnotherUser", "12345678", 1, "registered_mail_sent_item_not_assigned"}),
    [](const auto& info) { return std::string(info.param.name); });

// One registration and nine repeats make ten answered requests; the eleventh is cut off, and only
// the first has sent a mail.
TEST_F(Registration, RepeatedAttemptsForOneAddressAreRateLimited)
{
    EXPECT_EQ(responseOf(service.get(registerTarget("petra%40test.cz"))), "registered_mail_sent_item_assigned");
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(responseOf(service.get(registerTarget("petra%40test.cz"))), "user_exists");
    EXPECT_EQ(responseOf(service.get(registerTarget("petra%40test.cz"))), "too_many_attempts");
    EXPECT_EQ(MailFolder::messages(outbox()).size(), 1u);
}

} // namespace
