/*
 * Runs the operator's commands beside a live service on the same database and checks the exit
 * code, what the service answers afterwards and the rows left in the audit. The fixture supplies
 * an owner, their company and a login token; admin() runs a command as "ops", and around(),
 * found() and detail() ask the service as its clients do. A command's change may reach the served
 * lists with a delay, so the test of hiding polls with eventually() before it looks further. A
 * second fixture runs a table of commands that must be refused without a trace.
 */
#include "api/MySqlTime.h"
#include "auth/Md5.h"
#include "support/CommandRun.h"
#include "support/Eventually.h"
#include "support/SaveRequest.h"
#include "support/TestService.h"

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace json = boost::json;

namespace {

// The helpers return plain values, so a test can compare a whole list at once, its order and
// length included. SetUp leaves exactly one login token in the database, which AdminRefusal counts
// on.
class AdminCommand : public testing::Test {
protected:
    void SetUp() override
    {
        owner = service.addUser("owner@test.cz", "heslo-owner");
        // Where the owner's saves (SaveRequest) put it.
        Company c = TestService::company("Pekárna Zlatý klas", 50.0606153, 14.4564978);
        // The company's place and the fixed point in around() and found() belong together: the
        // tests expect the company in those lists, so one must not be moved without the other.
        c.ownerId = owner;
        company = service.addCompany(c);
        // A real login over HTTP, so the token is one the service issued itself.
        token = service.login("owner%40test.cz", "heslo-owner");
    }

    // The command as the operator "ops" runs it on the service's database.
    CommandRun admin(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"admin", "--db", service.database(), "--operator", "ops"});
        return CommandRun::of(args);
    }

    std::vector<std::int64_t> ids(const std::string& target)
    {
        std::vector<std::int64_t> out;
        const auto reply = service.getJson(target);
        // A reply without this key makes at() throw, so an error answer fails the test instead of
        // passing for an empty list.
        for (const auto& c : reply.at("kovalith").as_array())
            out.push_back(c.at("id").as_int64());
        return out;
    }
    // `extra` is added to the query as it stands, so it has to begin with "&".
    std::vector<std::int64_t> around(const std::string& extra = "")
    {
        return ids(
            "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=06&gps_lon_a=14&gps_lon_b=45&beginWith=0&showCount=25"
            "&square=10" +
            extra);
    }
    // The text goes into the URL unencoded, so it has to be plain letters.
    std::vector<std::int64_t> found(const std::string& text)
    {
        return ids("/search.2.0.5.php?fulltext=" + text +
                   "&gps_lat_a=50&gps_lat_b=06&gps_lon_a=14&gps_lon_b=45&square=50&prace=false");
    }
    // Returns a copy of the array, as the parsed reply lives only for this expression. It is empty
    // when the service does not show the company to the caller.
    json::array detail(const std::string& extra = "")
    {
        return service.getJson("/json_detail.2.0.1.php?id=" + std::to_string(company) + extra)
            .at("kovalith")
            .as_array();
    }
    // The audit's rows without their number and time: operator, action, target, detail.
    std::vector<std::string> auditRows()
    {
        // Oldest first. An action without a detail still ends with the separator, as in
        // "ops|disable-user|user 1|".
        std::vector<std::string> out;
        for (const auto& row :
             service.sql("SELECT operator, action, target, detail FROM admin_audit ORDER BY id"))
            out.push_back(row[0] + "|" + row[1] + "|" + row[2] + "|" + row[3]);
        return out;
    }

    TestService service;
    std::int64_t owner = 0, company = 0;
    std::string token;
};

// Hiding is followed through each way to the company: the list around a place, the search, the
// detail and the shared page. Then the owner's view is checked, and at last that showing it again
// restores them.
TEST_F(AdminCommand, AHiddenCompanyLeavesEveryPublicListUntilShownAgainAndItsOwnerSeesWhy)
{
    // The hash is what follows the first five characters of the body; a shorter body would make
    // substr throw.
    const std::string hash = service.get("/shareHash.php?id=" + std::to_string(company)).body.substr(5);
    // The company has to be in both lists first, or finding them empty later would prove nothing.
    ASSERT_EQ(around(), std::vector<std::int64_t>{company});
    // Searched in lower case and without the accent, and still expected to find "Pekárna".
    ASSERT_EQ(found("pekarna"), std::vector<std::int64_t>{company});

    const auto hide = admin({"hide-company", std::to_string(company), "--reason", "Podvodná nabídka"});
    ASSERT_EQ(hide.code, 0) << hide.text;
    // The serving process follows the change made beside it.
    ASSERT_TRUE(eventually([&] { return around().empty(); }));
    // Once one list has followed the change, the others are checked without another wait.
    EXPECT_TRUE(found("pekarna").empty());
    EXPECT_TRUE(detail().empty());
    // A token nobody was given must show no more than no token at all.
    EXPECT_TRUE(detail("&token=" + std::string(64, 'a')).empty());
    EXPECT_EQ(service.get("/profile/index.php?h=" + hash).status, 404);

    // Its owner still has it, told why, and their own switch cannot bring it back; naming the owner
    // without their login token does not show it.
    EXPECT_TRUE(around("&userId=" + std::to_string(owner)).empty());
    const auto mine =
        service.getJson("/json.2.0.5.php?gps_lat_a=50&gps_lat_b=06&gps_lon_a=14&gps_lon_b=45&beginWith=0"
                        "&showCount=25&square=10&userId=" +
                        std::to_string(owner) + "&token=" + token);
    ASSERT_EQ(mine.at("kovalith").as_array().size(), 1u);
    EXPECT_EQ(mine.at("kovalith").as_array()[0].at("operatorHidden"), "Podvodná nabídka");
    const auto own = detail("&token=" + token);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].at("operatorHidden"), "Podvodná nabídka");
    // `stav` is the owner's own switch, kept apart from the operator's hiding: it still says
    // visible while the company is out of every list above.
    EXPECT_EQ(own[0].at("stav"), "visible");
    // The save itself succeeds and asks for state=visible, which sets only the owner's switch; the
    // lists checked after it must stay empty.
    const auto save = SaveRequest(company)
                          .drop("twitter")
                          .add("prace", "0")
                          .add("twitter", "")
                          .add("state", "visible")
                          .add("token", token);
    ASSERT_EQ(service.get(save.target("/mobileEdit2.0.5.php")).status, 200);
    EXPECT_TRUE(around().empty());
    EXPECT_TRUE(found("pekarna").empty());

    const auto show = admin({"show-company", std::to_string(company)});
    ASSERT_EQ(show.code, 0) << show.text;
    // This change comes from the command again, so the list has to be polled as it was after
    // hiding.
    ASSERT_TRUE(eventually([&] { return around() == std::vector<std::int64_t>{company}; }));
    EXPECT_EQ(found("pekarna"), std::vector<std::int64_t>{company});
    ASSERT_EQ(detail().size(), 1u);
    // The key is left out altogether once the company is shown, not sent empty.
    EXPECT_FALSE(detail()[0].as_object().contains("operatorHidden"));
    EXPECT_EQ(service.get("/profile/index.php?h=" + hash).status, 200);
    const std::string id = std::to_string(company);
    // Only the operator's two actions are here; the owner's save between them writes no row.
    // Showing has no detail, so its row ends with the separator.
    EXPECT_EQ(auditRows(), (std::vector<std::string>{"ops|hide-company|company " + id + "|Podvodná nabídka",
                                                     "ops|show-company|company " + id + "|"}));
}

// Two switches hide a company, the operator's and the owner's, and it is listed only when neither
// does. The test sets both, lifts the operator's, then the owner's.
TEST_F(AdminCommand, ShowingAgainKeepsTheOwnersOwnHiding)
{
    const auto save = [&](const char* state) {
        return service.get(SaveRequest(company)
                               .drop("twitter")
                               .add("prace", "0")
                               .add("twitter", "")
                               .add("state", state)
                               .add("token", token)
                               .target("/mobileEdit2.0.5.php"));
    };
    ASSERT_EQ(admin({"hide-company", std::to_string(company), "--reason", "Spam"}).code, 0);
    // The owner hides it too while the operator does.
    ASSERT_EQ(save("invisible").status, 200);
    EXPECT_EQ(detail("&token=" + token)[0].at("stav"), "invisible");
    // Lifts the operator's hiding only: `operatorHidden` goes, `stav` stays invisible and the
    // company stays unlisted.
    ASSERT_EQ(admin({"show-company", std::to_string(company)}).code, 0);
    EXPECT_EQ(detail("&token=" + token)[0].at("stav"), "invisible");
    EXPECT_FALSE(detail("&token=" + token)[0].as_object().contains("operatorHidden"));
    EXPECT_TRUE(around().empty());
    ASSERT_EQ(save("visible").status, 200);
    // Read without polling, as this change came through the service's own request and not from a
    // command beside it.
    EXPECT_EQ(around(), std::vector<std::int64_t>{company});
}

TEST_F(AdminCommand, ADisabledUserLosesTheirLoginsAndCannotLogInUntilEnabled)
{
    // Ends with an empty token so that the login under test can be added to it.
    const std::string send =
        "/sendNotification.php?zaznam_id=" + std::to_string(company) + "&message=Ahoj&token=";
    const auto disable = admin({"disable-user", std::to_string(owner)});
    ASSERT_EQ(disable.code, 0) << disable.text;
    // This token was issued before the user was disabled, so logins already open must stop working
    // too, not only new ones.
    EXPECT_EQ(service.get(send + token).status, 403);
    // The right password is refused as a wrong one is.
    const std::string login = "/checkUserHash.2.0.1.php?user=owner%40test.cz&pass=" + Md5::hex("heslo-owner");
    EXPECT_EQ(service.getJson(login).at("success"), false);
    // The tokens are deleted, not just refused, so enabling the user does not bring old logins
    // back; they have to log in again, as below.
    EXPECT_EQ(service.sqlValue("SELECT COUNT(*) FROM login_token"), "0");

    ASSERT_EQ(admin({"enable-user", std::to_string(owner)}).code, 0);
    EXPECT_FALSE(service.login("owner%40test.cz", "heslo-owner").empty());
    const std::string id = std::to_string(owner);
    EXPECT_EQ(auditRows(), (std::vector<std::string>{"ops|disable-user|user " + id + "|",
                                                     "ops|enable-user|user " + id + "|"}));
}

TEST_F(AdminCommand, ANewsItemIsDeleted)
{
    const auto news = service.store().addNews(company, "Nevhodná zpráva", std::time(nullptr));
    ASSERT_TRUE(news);
    const std::string path = "/api/get/record-all-notifications/" + std::to_string(company);
    // The text must be in the reply first, or its absence after the deletion would show nothing.
    ASSERT_NE(service.get(path).body.find("Nevhodná zpráva"), std::string::npos);
    ASSERT_EQ(admin({"delete-news", std::to_string(*news)}).code, 0);
    EXPECT_EQ(service.get(path).body.find("Nevhodná zpráva"), std::string::npos);
    EXPECT_EQ(auditRows(), std::vector<std::string>{"ops|delete-news|news " + std::to_string(*news) + "|"});
}

TEST_F(AdminCommand, PremiumIsGrantedAndEndedAndTheOlderCommandStillGrants)
{
    const auto premiumEnd = [&] {
        // Kept in a local because `date` refers into it. A missing end date comes as null and is
        // turned into an empty string.
        const auto found = detail("&token=" + token);
        const auto& date = found.at(0).at("premiumEndDate");
        return date.is_null() ? std::string() : std::string(date.as_string());
    };
    const std::string id = std::to_string(company);
    // A date without a time runs to the end of that day: 2031-01-31 becomes 2031-01-31 23:59:59.
    ASSERT_EQ(admin({"premium", "grant", "--company", id, "--until", "2031-01-31"}).code, 0);
    EXPECT_EQ(premiumEnd(), "2031-01-31 23:59:59");
    // Ending sets the end to the moment of the command, which is known only as a range: not before
    // this reading of the clock and not after the one below. Both bounds are inclusive, since
    // times are whole seconds.
    const std::int64_t before = std::time(nullptr);
    ASSERT_EQ(admin({"premium", "end", "--company", id}).code, 0);
    const auto ended = MySqlTime::parse(premiumEnd());
    ASSERT_TRUE(ended);
    EXPECT_GE(*ended, before);
    EXPECT_LE(*ended, std::time(nullptr));

    // The older form has no `admin` and no `grant`, and here no operator either. A time given in
    // full is kept to the second.
    const auto alias = CommandRun::of(
        {"premium", "--db", service.database(), "--company", id, "--until", "2032-02-01 08:30:00"});
    ASSERT_EQ(alias.code, 0) << alias.text;
    EXPECT_EQ(premiumEnd(), "2032-02-01 08:30:00");
    const auto rows = auditRows();
    // The rows are indexed below, so a missing one has to stop the test here.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "ops|grant-premium|company " + id + "|2031-01-31 23:59:59");
    // Only the beginning is compared, because the detail depends on when the command ran.
    EXPECT_TRUE(rows[1].starts_with("ops|end-premium|company " + id + "|")) << rows[1];
    // Without --operator the process's user is who did it.
    const passwd* pw = getpwuid(geteuid());
    // getpwuid returns null when the process's user has no entry in the password database; the
    // test then fails here instead of reading through a null pointer.
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(rows[2], std::string(pw->pw_name) + "|grant-premium|company " + id + "|2032-02-01 08:30:00");
}

TEST_F(AdminCommand, ALiftedMessageLimitLetsTheCompanySendMoreForADay)
{
    const auto send = [&](int i) {
        return service
            .get("/sendNotification.php?zaznam_id=" + std::to_string(company) + "&message=Zprava" +
                 std::to_string(i) + "&token=" + token)
            .status;
    };
    service.sql("UPDATE company SET premium_end = '2040-01-01 00:00:00' WHERE id = " +
                std::to_string(company));
    // Messages 0 to 9 pass, ten in all, and the eleventh, number 10, gets 429. The number in the
    // text makes each message different.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(send(i), 200) << i;
    ASSERT_EQ(send(10), 429);
    const auto lift = admin({"lift-message-limit", std::to_string(company)});
    ASSERT_EQ(lift.code, 0) << lift.text;
    // The same sender passes right after the lift, without waiting for the limit to run out.
    EXPECT_EQ(send(11), 200);
    const std::int64_t until = std::stoll(service.sqlValue(
        "SELECT message_limit_lifted_until FROM company WHERE id = " + std::to_string(company)));
    // A day is 86400 seconds. The minute of tolerance covers the time between the command's clock
    // and this one.
    EXPECT_NEAR(until, std::time(nullptr) + 86400, 60);
}

TEST_F(AdminCommand, PushDeliveriesAreListedRetriedAndPurged)
{
    // Set by SQL and not by the premium command, which would add its own row to the audit compared
    // at the end.
    service.sql("UPDATE company SET premium_end = '2040-01-01 00:00:00' WHERE id = " +
                std::to_string(company));
    service.registerAndFollow("android", "dev-one", company);
    service.registerAndFollow("android", "dev-two", company);
    ASSERT_EQ(service
                  .get("/sendNotification.php?zaznam_id=" + std::to_string(company) +
                       "&message=Ahoj&token=" + token)
                  .status,
              200);
    // Ordering by the device's token fixes which row is which: dev-one comes first and plays the
    // failed delivery, dev-two the sent one.
    const auto rows = service.sql("SELECT o.id FROM push_outbox o JOIN device d ON d.id = o.device_id "
                                  "ORDER BY d.token");
    ASSERT_EQ(rows.size(), 2u);
    const std::string failed = rows[0][0], sent = rows[1][0];
    // The attempts and the error are filled in so the listing and the reset by a retry can be
    // seen. A created_at of 0 is 1970.
    service.sql(
        "UPDATE push_outbox SET state = 'failed', attempts = 8, last_error = 'HTTP 404', created_at = 0 "
        "WHERE id = " +
        failed);
    // Sent and dated 1970, so it is older than the one day the purge below asks for.
    service.sql("UPDATE push_outbox SET state = 'sent', created_at = 0 WHERE id = " + sent);

    const auto list = admin({"push", "list", "--state", "failed"});
    ASSERT_EQ(list.code, 0);
    // A listed line is separated by tabs: the id, the state, then the platform and the device's
    // token.
    EXPECT_NE(list.text.find(failed + "\tfailed\tandroid dev-one"), std::string::npos) << list.text;
    EXPECT_NE(list.text.find("HTTP 404"), std::string::npos) << list.text;
    EXPECT_EQ(list.text.find("dev-two"), std::string::npos) << list.text;

    ASSERT_EQ(admin({"push", "retry", failed}).code, 0);
    // Ten characters take in "pending|0|": the delivery waits again and its attempts are back from
    // 8 to 0.
    EXPECT_EQ(service.outboxRow("dev-one").substr(0, 10), "pending|0|");
    EXPECT_EQ(admin({"push", "retry", sent}).code, 1); // only a failed one is queued again

    const auto purge = admin({"push", "purge", "--older-than-days", "1"});
    ASSERT_EQ(purge.code, 0) << purge.text;
    EXPECT_NE(purge.text.find("purged 1 "), std::string::npos) << purge.text;
    EXPECT_EQ(service.sqlValue("SELECT COUNT(*) FROM push_outbox"), "1");
    // The listing and the refused retry of the sent delivery leave no row. The purge names the
    // whole outbox and how many rows went, not single deliveries.
    EXPECT_EQ(auditRows(), (std::vector<std::string>{"ops|retry-push|push " + failed + "|",
                                                     "ops|purge-push|push outbox|1 rows"}));
}

// Messages are files named on the command line, so a name must stay inside the outbox folder.
// outside.eml lies one folder above it, where "../outside.eml" would lead.
TEST_F(AdminCommand, MailOutboxMessagesAreListedRetriedAndPurgedByNameOnly)
{
    const fs::path outbox = service.folder() / "outbox";
    fs::create_directories(outbox);
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the command looks at it.
    std::ofstream(outbox / "1700000000-ab.eml") << "Subject: x\r\n\r\nbody\r\n";
    std::ofstream(service.folder() / "outside.eml") << "keep\r\n";
    const std::vector<std::string> at = {"--outbox", outbox.string()};
    const auto withOutbox = [&](std::vector<std::string> args) {
        // The folder goes after the action's own arguments, unlike the options admin() puts in
        // front.
        args.insert(args.end(), at.begin(), at.end());
        return admin(args);
    };
    const auto list = withOutbox({"mail", "list"});
    ASSERT_EQ(list.code, 0);
    EXPECT_NE(list.text.find("1700000000-ab.eml"), std::string::npos) << list.text;
    // A name with a path in it is refused as a bad command, code 2; a plain name with no such
    // file, next, is something not found, code 1.
    EXPECT_EQ(withOutbox({"mail", "purge", "../outside.eml"}).code, 2);
    EXPECT_EQ(withOutbox({"mail", "purge", "none.eml"}).code, 1);
    EXPECT_TRUE(fs::exists(service.folder() / "outside.eml"));
    ASSERT_EQ(withOutbox({"mail", "purge", "1700000000-ab.eml"}).code, 0);
    EXPECT_FALSE(fs::exists(outbox / "1700000000-ab.eml"));

    // A retried message is the same message under a new name, which the delivery takes as new.
    std::ofstream(outbox / "1700000001-cd.eml") << "Subject: y\r\n\r\nbody\r\n";
    EXPECT_EQ(withOutbox({"mail", "retry", "../outside.eml"}).code, 2);
    ASSERT_EQ(withOutbox({"mail", "retry", "1700000001-cd.eml"}).code, 0);
    EXPECT_FALSE(fs::exists(outbox / "1700000001-cd.eml"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(outbox))
        names.push_back(entry.path().filename().string());
    // Exactly one file: the old name is gone and the new one has taken its place, so names[0] is
    // the retried message whatever order the folder is read in.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with("1700000001-cd-retry")) << names[0];
    std::ifstream retried(outbox / names[0]);
    std::string subject;
    std::getline(retried, subject);
    // getline drops the line feed but keeps the carriage return, so this also shows that the line
    // ending came through unchanged.
    EXPECT_EQ(subject, "Subject: y\r");
    // Refused names and the missing file left no row; only the two commands that did something are
    // here.
    EXPECT_EQ(auditRows(), (std::vector<std::string>{"ops|purge-mail|mail 1700000000-ab.eml|",
                                                     "ops|retry-mail|mail 1700000001-cd.eml|"}));
}

TEST_F(AdminCommand, TheAuditListsWhoDidWhatNewestFirst)
{
    ASSERT_EQ(admin({"hide-company", std::to_string(company), "--reason", "Spam"}).code, 0);
    ASSERT_EQ(admin({"disable-user", std::to_string(owner)}).code, 0);
    const auto audit = admin({"audit"});
    ASSERT_EQ(audit.code, 0);
    // The search starts at the tab before the operator, so the number and time in front, which
    // vary, are left out.
    const auto disabled = audit.text.find("\tops\tdisable-user\tuser " + std::to_string(owner));
    const auto hidden = audit.text.find("\tops\thide-company\tcompany " + std::to_string(company) + "\tSpam");
    ASSERT_NE(disabled, std::string::npos) << audit.text;
    // Both must be found before they are compared: npos is the largest value, so a missing older
    // row would pass the comparison below.
    ASSERT_NE(hidden, std::string::npos) << audit.text;
    // The user was disabled after the company was hidden, so the newer row has to stand earlier in
    // the text.
    EXPECT_LT(disabled, hidden);
}

// Refusals change nothing and write no audit row.
struct Refusal {
    const char* name;
    std::vector<std::string> args; // "C" stands for the company's id, "U" for the owner's
    // In the table, 1 is a well-formed command about something that does not exist, and 2 a
    // command that is itself wrong: a missing or empty reason, a bad id or date, an unknown action
    // or option, or no action.
    int code;
};

// Adds the parameter to the existing fixture. WithParamInterface is used because AdminCommand is
// already a Test, and TestWithParam would bring in a second Test base.
class AdminRefusal : public AdminCommand, public testing::WithParamInterface<Refusal> {};

TEST_P(AdminRefusal, ChangesNothingAndIsNotAudited)
{
    std::vector<std::string> args = GetParam().args;
    // The table is built before a fixture exists, so it cannot know the ids. Only an argument that
    // is exactly "C" or "U" is replaced.
    for (auto& a : args)
        a = a == "C" ? std::to_string(company) : a == "U" ? std::to_string(owner) : a;
    // IFNULL turns missing values into empty text, so the reading before the command and the one
    // after compare as plain strings.
    const auto before =
        service.sql("SELECT visible, IFNULL(hidden_reason, ''), IFNULL(premium_end, '') FROM company");
    const auto run = admin(args);
    EXPECT_EQ(run.code, GetParam().code) << run.text;
    EXPECT_EQ(service.sql("SELECT visible, IFNULL(hidden_reason, ''), IFNULL(premium_end, '') FROM company"),
              before);
    EXPECT_EQ(service.sqlValue("SELECT COUNT(*) FROM admin_audit"), "0");
    // The login from SetUp is still there; disabling the owner would have brought this to 0.
    EXPECT_EQ(service.sqlValue("SELECT COUNT(*) FROM login_token"), "1");
}

// The id 999 stands for a row that does not exist, as the fixture makes one company and one user.
// BadDate names 30 February, which must be refused and not moved on into March.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdminRefusal,
    testing::Values(
        Refusal{"UnknownCompany", {"hide-company", "999", "--reason", "Spam"}, 1},
        Refusal{"UnknownCompanyShown", {"show-company", "999"}, 1},
        Refusal{"UnknownNews", {"delete-news", "999"}, 1}, Refusal{"UnknownUser", {"disable-user", "999"}, 1},
        Refusal{
            "UnknownPremiumCompany", {"premium", "grant", "--company", "999", "--until", "2031-01-01"}, 1},
        Refusal{"UnknownLimitCompany", {"lift-message-limit", "999"}, 1},
        Refusal{"UnknownDelivery", {"push", "retry", "999"}, 1},
        Refusal{"HideWithoutReason", {"hide-company", "C"}, 2},
        Refusal{"HideWithEmptyReason", {"hide-company", "C", "--reason", ""}, 2},
        Refusal{"NotAnId", {"disable-user", "x"}, 2},
        Refusal{"BadDate", {"premium", "grant", "--company", "C", "--until", "2031-02-30"}, 2},
        Refusal{"UnknownAction", {"erase-everything", "C"}, 2},
        Refusal{"UnknownOption", {"show-company", "C", "--force", "yes"}, 2}, Refusal{"NoAction", {}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
