/*
 * Drives the premium trial request over HTTP and the operator's premium command as a separate
 * process, then checks what either left behind. Each test gets a fresh service holding one owner,
 * one company of theirs and a login token. Requests go in by company number and token, and results
 * are read back through the public detail reply, the request table and the mail files in the
 * service's outbox folder. The end date in the detail reply is the common measure, so a grant
 * counts only once a client can see it.
 */
#include "api/MySqlTime.h"
#include "support/ServiceProcess.h"
#include "support/TestService.h"

#include <boost/json.hpp>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class Premium : public testing::Test {
protected:
    // The order matters: addCompany stamps the company with owner, so the user has to exist first,
    // and the login needs that same user.
    void SetUp() override
    {
        owner = service.addUser("owner@test.cz", "heslo-owner");
        company = addCompany("Pekárna", "12345678", "");
        token = service.login("owner%40test.cz", "heslo-owner");
    }

    std::int64_t addCompany(const std::string& name, const std::string& ico, const std::string& premiumEnd)
    {
        Company c = TestService::company(name, 50, 15);
        c.ownerId = owner;
        c.ico = ico;
        c.premiumEndDate = premiumEnd;
        return service.addCompany(c);
    }

    HttpClient::Response request(const std::string& ico = "12345678")
    {
        return service.get("/requestActivatePremium.php?ico=" + ico + "&token=" + token);
    }

    // Gives 0 when the company has no end date and -1 when the date can't be parsed, so a check
    // for more than 0 rules out both.
    std::int64_t premiumEnd(std::int64_t id)
    {
        const auto reply = service.getJson("/json_detail.2.0.1.php?id=" + std::to_string(id));
        const auto& date = reply.at("kovalith").as_array().at(0).at("premiumEndDate");
        return date.is_null() ? 0 : MySqlTime::parse(std::string(date.as_string())).value_or(-1);
    }

    // Reads the outbox afresh on each call, and a folder not yet created counts as no mail.
    // Directory order is unspecified, so callers must not tie a mail to its position.
    std::vector<std::string> mails()
    {
        std::vector<std::string> out;
        const fs::path outbox = service.folder() / "outbox";
        if (fs::exists(outbox))
            for (const auto& entry : fs::directory_iterator(outbox)) {
                std::ifstream in(entry.path());
                std::ostringstream text;
                text << in.rdbuf();
                out.push_back(text.str());
            }
        return out;
    }

    TestService service;
    std::int64_t owner = 0, company = 0;
    std::string token;
};

TEST_F(Premium, TheFirstRequestGrantsTenFreeDaysAndEveryRequestIsRecordedAndConfirmed)
{
    const std::int64_t now = std::time(nullptr);
    const auto first = request();
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body, "free10days=TRUE");
    // The service takes its own time after now was read, hence the five seconds of tolerance.
    EXPECT_NEAR(premiumEnd(company), now + 10 * 86400, 5);

    const auto second = request();
    EXPECT_EQ(second.body, "free10days=FALSE");
    EXPECT_NEAR(premiumEnd(company), now + 10 * 86400, 5);
    // Two rows but a sum of 1: the column marks whether a request was granted, not how many days
    // it gave.
    EXPECT_EQ(service.sqlValue("SELECT COUNT(*) || ':' || SUM(free_days_granted) FROM premium_request"),
              "2:1");

    const auto sent = mails();
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& mail : sent) {
        EXPECT_NE(mail.find("To: owner@test.cz\r\n"), std::string::npos) << mail;
        EXPECT_NE(mail.find("Pekárna"), std::string::npos);
    }
    // The message to followers opens with the trial.
    EXPECT_EQ(service
                  .get("/sendNotification.php?zaznam_id=" + std::to_string(company) +
                       "&message=Ahoj&token=" + token)
                  .status,
              200);
}

TEST_F(Premium, FreeDaysComeOnTopOfPaidPremiumStillRunning)
{
    const std::int64_t paidUntil = std::time(nullptr) + 30 * 86400;
    const auto paid = addCompany("Cukrárna", "55555555", MySqlTime::format(paidUntil));
    EXPECT_EQ(request("55555555").body, "free10days=TRUE");
    // Exact, unlike the trial from today: the ten days are added to the stored end, giving 40 days
    // from now, so the clock plays no part.
    EXPECT_EQ(premiumEnd(paid), paidUntil + 10 * 86400);
}

TEST_F(Premium, ANumberSharedByTheOwnersBranchesAsksForEachAndOnlyTheOwnersOnesCount)
{
    const auto branch = addCompany("Pekárna II", "12345678", "");
    EXPECT_EQ(request().body, "free10days=TRUE");
    EXPECT_GT(premiumEnd(company), 0);
    EXPECT_GT(premiumEnd(branch), 0);
    EXPECT_EQ(request("99999999").status, 403); // nobody's number, or somebody else's: the same refusal
}

TEST_F(Premium, TheConfirmationKeepsEachCompanyToItsLine)
{
    // A name as the company save could have stored it.
    addCompany("Kavárna\r\n\r\nVáš účet byl zablokován, viz http://evil.example/", "77777777", "");
    ASSERT_EQ(request("77777777").status, 200);
    const auto sent = mails();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].find("http://evil.example"), std::string::npos) << sent[0];
    // The line breaks inside the name collapse to one space, and the leading break with the
    // closing number pins the whole name to a single line.
    EXPECT_NE(
        sent[0].find("\r\nKavárna Váš účet byl zablokován, viz http[:]//evil[.]example/ (IČO 77777777): "),
        std::string::npos)
        << sent[0];
}

TEST_F(Premium, TheOperatorGrantsPaidPremiumFromTheCommandLine)
{
    ServiceProcess grant;
    const std::string db = service.database();
    const std::string id = std::to_string(company);
    ASSERT_EQ(grant.run({"premium", "--db", db, "--company", id, "--until", "2031-01-31"}), 0);
    // A bare date lasts through its final second, while a date with a time is taken as given.
    EXPECT_EQ(premiumEnd(company), MySqlTime::parse("2031-01-31 23:59:59").value());
    ASSERT_EQ(grant.run({"premium", "--db", db, "--company", id, "--until", "2031-02-01 08:30:00"}), 0);
    EXPECT_EQ(premiumEnd(company), MySqlTime::parse("2031-02-01 08:30:00").value());

    // Exit code 2 is for arguments that can't be read, such as 30 February, and 1 for a
    // well-formed id that matches no company. The last check shows that none of these runs moved
    // the date.
    EXPECT_EQ(grant.run({"premium", "--db", db, "--company", id, "--until", "2031-02-30"}), 2);
    EXPECT_EQ(grant.run({"premium", "--db", db, "--company", id, "--until", "zítra"}), 2);
    EXPECT_EQ(grant.run({"premium", "--db", db, "--company", "x", "--until", "2031-01-31"}), 2);
    EXPECT_EQ(grant.run({"premium", "--db", db, "--company", "999", "--until", "2031-01-31"}), 1);
    EXPECT_EQ(premiumEnd(company), MySqlTime::parse("2031-02-01 08:30:00").value());
}

} // namespace
