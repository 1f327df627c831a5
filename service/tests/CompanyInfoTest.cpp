/*
 * Tests what the service tells about a company besides its profile fields: opening hours, the
 * share page, news, and the position fix-up. The CompanyInfo fixture makes two users and one
 * company owned by the first, with markup, quotes and a script link in its texts for the share
 * page to cope with. The week helper builds a full save of opening hours, which the tests send
 * with different tokens, companies and Monday texts. Results are mostly read back through the
 * service's own replies, and in places straight from the store.
 */
#include "support/TestService.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace json = boost::json;

namespace {

// Builds the address that saves seven days, with Monday as day 0. mondayFrom must already be
// percent-encoded, because it is pasted in unchanged.
std::string week(const std::string& token, std::int64_t company, const std::string& mondayFrom = "08%3A00")
{
    // The parameters follow the last slash directly, without a question mark.
    std::string path = "/api/set/opening-hours/token=" + token + "&zaznam=" + std::to_string(company);
    for (int d = 0; d < 7; ++d) {
        // Monday takes the caller's text, Sunday (day 6) is left empty as a closed day, and the
        // others open at nine. Day 1 gives &data[1][from]=09%3A00&data[1][until]=17%3A30.
        const std::string from = d == 0 ? mondayFrom : d == 6 ? "" : "09%3A00";
        const std::string until = d == 6 ? "" : "17%3A30";
        path += "&data[" + std::to_string(d) + "][from]=" + from + "&data[" + std::to_string(d) +
                "][until]=" + until;
    }
    return path;
}

class CompanyInfo : public testing::Test {
protected:
    void SetUp() override
    {
        owner = service.addUser("owner@test.cz", "heslo123");
        other = service.addUser("other@test.cz", "heslo456");
        // The name already contains "&amp;" as literal text, which shows whether the share page
        // escapes the ampersand again, as it must for plain text.
        Company c = TestService::company("Pekárna <b>&amp; spol.</b>", 50, 15);
        c.ownerId = owner;
        c.nabidkaText = "Chléb \"z kvasu\"";
        // A path without a host; the share page has to turn it into a full address.
        c.nabidkaUrl = "/media/demo/offer/3.png";
        c.www = "javascript:alert(1)";
        company = service.addCompany(c);
    }

    TestService service;
    std::int64_t owner = 0, other = 0, company = 0;
};

TEST_F(CompanyInfo, HoursAreEmptyUntilTheOwnerSavesThem)
{
    // success is the string "true" at these addresses, while the position fix-up answers with a
    // real boolean.
    EXPECT_EQ(service.getJson("/api/get/opening-hours/" + std::to_string(company)),
              (json::object{{"success", "true"}, {"data", json::array{}}}));
    const std::string token = service.login("owner%40test.cz", "heslo123");
    EXPECT_EQ(service.getJson(week(token, company)).at("success"), "true");
    const auto saved = service.getJson("/api/get/opening-hours/" + std::to_string(company));
    const auto& data = saved.at("data").as_array();
    // Stops the test on a wrong size, since the lines below index the first and last day.
    ASSERT_EQ(data.size(), 7u);
    EXPECT_EQ(data[0], (json::object{{"from", "08:00"}, {"until", "17:30"}}));
    // A closed day keeps its place in the list, with two empty strings.
    EXPECT_EQ(data[6], (json::object{{"from", ""}, {"until", ""}}));
}

TEST_F(CompanyInfo, OnlyTheOwnersLoginTokenMayWriteHours)
{
    // A genuine login, but of a user who does not own the company, so it must be refused just like
    // a made-up or empty token.
    const std::string otherToken = service.login("other%40test.cz", "heslo456");
    EXPECT_EQ(service.getJson(week(otherToken, company), 403).at("success"), "false");
    EXPECT_EQ(service.getJson(week("made-up-token", company), 403).at("success"), "false");
    EXPECT_EQ(service.getJson(week("", company), 403).at("success"), "false");
    const std::string token = service.login("owner%40test.cz", "heslo123");
    // Here the token is good and only the company is unknown, hence 404 and not 403.
    EXPECT_EQ(service.getJson(week(token, 999), 404).at("success"), "false");
    // Missing days are bad input; nothing is written in any of these cases.
    EXPECT_EQ(
        service.getJson("/api/set/opening-hours/token=" + token + "&zaznam=1&data[0][from]=08%3A00", 400)
            .at("success"),
        "false");
    // Read once after all the refusals: a write by any of them would have left days here.
    EXPECT_TRUE(
        service.getJson("/api/get/opening-hours/" + std::to_string(company)).at("data").as_array().empty());
}

TEST_F(CompanyInfo, AnHoursTextMayBeAsLongAsTheAppsInputs)
{
    const std::string token = service.login("owner%40test.cz", "heslo123");
    // 200 characters of two bytes each ("č" is %C4%8D) are taken whole; one more is refused.
    std::string longest;
    for (int i = 0; i < 200; ++i)
        longest += "%C4%8D";
    EXPECT_EQ(service.getJson(week(token, company, longest)).at("success"), "true");
    const auto saved = service.getJson("/api/get/opening-hours/" + std::to_string(company));
    // size() counts bytes: 200 letters of two bytes make 400. The limit therefore counts
    // characters, and the added "x" below is the 201st.
    EXPECT_EQ(saved.at("data").as_array()[0].at("from").as_string().size(), 400u);
    EXPECT_EQ(service.getJson(week(token, company, longest + "x"), 400).at("success"), "false");
}

TEST_F(CompanyInfo, HoursOfUnknownOrNonNumericCompaniesAreFalse)
{
    EXPECT_EQ(service.getJson("/api/get/opening-hours/999", 404).at("success"), "false");
    // The text decodes to "1 OR 1". It must be refused as a whole, not read as the number 1 at its
    // start.
    EXPECT_EQ(service.getJson("/api/get/opening-hours/1%20OR%201", 400).at("success"), "false");
}

TEST_F(CompanyInfo, ShareHashIsRandomStableAndOpensTheProfile)
{
    const auto first = service.get("/shareHash.php?id=" + std::to_string(company));
    ASSERT_EQ(first.status, 200);
    ASSERT_TRUE(first.body.starts_with("hash="));
    // Skips the five characters of "hash=", which the line above has confirmed.
    const std::string hash = first.body.substr(5);
    EXPECT_EQ(hash.size(), 32u);
    // Asking again must return the same hash, or links shared earlier would stop working.
    EXPECT_EQ(service.get("/shareHash.php?id=" + std::to_string(company)).body, first.body);
    const std::int64_t second = service.addCompany(TestService::company("Druhá", 50, 15));
    EXPECT_NE(service.get("/shareHash.php?id=" + std::to_string(second)).body, first.body);
    EXPECT_EQ(service.get("/shareHash.php?id=999").status, 404);

    const auto page = service.get("/profile/index.php?h=" + hash);
    EXPECT_EQ(page.status, 200);
    // The stored "<b>&amp;" must appear as "&lt;b&gt;&amp;amp;": each special character is escaped
    // once, including the ampersand of the existing "&amp;".
    EXPECT_NE(
        page.body.find("<meta property=\"og:title\" content=\"Pekárna &lt;b&gt;&amp;amp; spol.&lt;/b&gt;\">"),
        std::string::npos)
        << page.body;
    EXPECT_NE(page.body.find("og:description\" content=\"Chléb &quot;z kvasu&quot;\""), std::string::npos);
    // The port is part of the expected text, because the image address is built from the address
    // the service listens on.
    EXPECT_NE(page.body.find("og:image\" content=\"http://127.0.0.1:" + std::to_string(service.port()) +
                             "/media/demo/offer/3.png\""),
              std::string::npos);
    // The two searches below must find nothing: neither the raw name nor a link made from the
    // company's script address may be anywhere in the page.
    EXPECT_EQ(page.body.find("<b>&amp;"), std::string::npos);
    EXPECT_EQ(page.body.find("href=\"javascript"), std::string::npos);
    // A hash of the right length that belongs to no company.
    EXPECT_EQ(service.get("/profile/index.php?h=0123456789abcdef0123456789abcdef").status, 404);
}

TEST_F(CompanyInfo, NewsOfACompanyNewestFirstWithUnixDates)
{
    // The older message is added first, so a reply in order of insertion would fail. The second is
    // 3600 seconds later.
    service.store().addNews(company, "starší", 1700000000);
    service.store().addNews(company, "novější", 1700003600);
    const auto reply = service.getJson("/api/get/record-all-notifications/" + std::to_string(company));
    EXPECT_EQ(reply.at("success"), "true");
    const auto& data = reply.at("data").as_array();
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].at("message"), "novější");
    // as_int64 throws on a string, so this also requires the date to be a JSON number.
    EXPECT_EQ(data[0].at("date").as_int64(), 1700003600);
    EXPECT_EQ(service.getJson("/api/get/record-all-notifications/999", 404).at("success"), "false");
}

TEST_F(CompanyInfo, PositionFixUpUsesTheGazetteerAndLeavesUnknownTownsUnset)
{
    Company praha = TestService::company("Bez polohy", 0, 0);
    // An unset position is an empty optional, not 0, 0, so both halves are cleared. The same
    // object is then added three times, with a different town each time.
    praha.lat.reset();
    praha.lon.reset();
    // A city with a district number must still be found as Prague, and "Plzen" further down must
    // match without its accent.
    praha.mesto = "Praha 5";
    const auto a = service.addCompany(praha);
    praha.mesto = "Neznámov nad Nicím";
    const auto b = service.addCompany(praha);
    praha.mesto = "Plzen";
    const auto c = service.addCompany(praha);

    const auto fixed = service.getJson("/mobileLocalize.php?id=" + std::to_string(a));
    EXPECT_EQ(fixed.at("success"), true);
    EXPECT_NEAR(fixed.at("gps_lat").to_number<double>(), 50.088, 0.01);
    // Checks the store as well as the reply, so a position that was answered but not saved would
    // fail. An unset latitude becomes 0 and misses 50.088.
    EXPECT_NEAR(service.store().company(a)->lat.value_or(0), 50.088, 0.01);
    EXPECT_EQ(service.getJson("/mobileLocalize.php?id=" + std::to_string(b)).at("success"), false);
    // A town that is not found must stay unset and not be given a made-up position.
    EXPECT_FALSE(service.store().company(b)->lat);
    EXPECT_NEAR(
        service.getJson("/mobileLocalize.php?id=" + std::to_string(c)).at("gps_lon").to_number<double>(),
        13.37, 0.05);
    // A company that has a position keeps it.
    EXPECT_NEAR(service.getJson("/mobileLocalize.php?id=" + std::to_string(company))
                    .at("gps_lon")
                    .to_number<double>(),
                15.0, 1e-9);
    EXPECT_EQ(service.get("/mobileLocalize.php?id=999").status, 404);
    // Now positioned, it is found around Prague.
    const auto around = service.getJson("/json.2.0.5.php?gps_lat_a=50&gps_lat_b=088&gps_lon_a=14&gps_lon_b="
                                        "42&beginWith=0&showCount=5&square=5");
    // Only the Prague company is near enough: the one in Plzeň lies about a degree of longitude to
    // the west, the fixture's own is at 15, and the unknown town has no position.
    ASSERT_EQ(around.at("kovalith").as_array().size(), 1u);
    EXPECT_EQ(around.at("kovalith").as_array()[0].at("id").as_int64(), a);
}

} // namespace
