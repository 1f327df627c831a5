/*
 * Saves a company through the edit addresses and reads it back through the detail, the lists and
 * the search, so a save counts only when the readers show it. The CompanyEdit fixture makes one
 * owner, one visible company and a login token, and the parameterized fixtures add a row of inputs
 * to that. A test takes a SaveRequest, changes its keys, appends the token and sends its target to
 * the service. It then compares what detail and idsAround bring back. The owner has to exist
 * before the company, which stores the owner's id.
 */
#include "auth/Md5.h"
#include "support/SaveRequest.h"
#include "support/TestService.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace json = boost::json;

namespace {

class CompanyEdit : public testing::Test {
protected:
    // Googletest builds a new fixture, and with it a new TestService, for each test and each
    // parameter row. Tests can therefore count rows and compare whole id lists.
    void SetUp() override
    {
        owner = service.addUser("owner@test.cz", "heslo-owner");
        Company c = TestService::company("Stará pekárna", 50, 15);
        c.ownerId = owner;
        // Jobs and visibility start switched on, so a plain save that reset either of them would
        // show up in the detail.
        c.prace = true;
        c.visible = true;
        company = service.addCompany(c);
        // The login name is given percent-encoded (%40 is @), while addUser took the same address
        // as plain text.
        token = service.login("owner%40test.cz", "heslo-owner");
    }

    json::object detail(std::int64_t id)
    {
        // The detail wraps its company in a list under "kovalith". The size is tested with EXPECT
        // because ASSERT cannot be used in a function that returns a value. An empty list gives an
        // empty object, and the caller's at() then throws on the first key.
        const auto reply = service.getJson("/json_detail.2.0.1.php?id=" + std::to_string(id));
        const auto& list = reply.at("kovalith").as_array();
        EXPECT_EQ(list.size(), 1u);
        return list.empty() ? json::object{} : list[0].as_object();
    }

    // Asks the list when search is empty and the full-text search otherwise, with the same
    // position and square. The search text goes into the address as it is, so pass plain ASCII or
    // text that is already percent-encoded. Ids keep the order of the reply, so comparing with a
    // vector also catches a wrong order or a duplicate.
    std::vector<std::int64_t> idsAround(double lat, double lon, const std::string& search = "")
    {
        // The service takes a coordinate as two keys, the digits before and after the point.
        // std::to_string writes six decimals: 49.2 becomes "49.200000" and is sent as
        // gps_lat_a=49&gps_lat_b=200000, while 50.0606153 loses its seventh decimal.
        auto part = [](const char* key, double v) {
            const std::string text = std::to_string(v);
            const auto dot = text.find('.');
            return std::string(key) + "_a=" + text.substr(0, dot) + "&" + key + "_b=" + text.substr(dot + 1);
        };
        const std::string position = part("gps_lat", lat) + "&" + part("gps_lon", lon);
        const std::string target =
            search.empty()
                ? "/json.2.0.5.php?" + position + "&beginWith=0&showCount=50&square=5"
                : "/search.2.0.5.php?fulltext=" + search + "&" + position + "&square=5&prace=false";
        std::vector<std::int64_t> ids;
        const auto reply = service.getJson(target);
        for (const auto& c : reply.at("kovalith").as_array())
            ids.push_back(c.at("id").to_number<std::int64_t>());
        return ids;
    }

    TestService service;
    std::int64_t owner = 0, company = 0;
    std::string token;
};

TEST_F(CompanyEdit, ASaveRewritesEveryFieldAndTheDetailShowsItExactly)
{
    SaveRequest save(company);
    // The values carry the characters that break a careless encoding: &, =, +, %, quotes, a line
    // break and accented letters. The phone's plus sign is sent as the marker [!PLUS!], and the
    // detail must show it as a real +.
    save.set("nazev", "Řeznictví & uzenářství = \"U Tří\" + syn")
        .set("ulice", "Žižkova 12/3")
        .set("mesto", "České Budějovice")
        .set("psc", "370 01")
        .set("ico", "87654321")
        .set("telefon", "[!PLUS!]420 602 111 222")
        .set("email", "maso@example.cz")
        .set("www", "https://example.cz/?a=1&b=2")
        .set("popis", "Šunka, klobásy; 100% poctivě.\nDruhý řádek")
        .set("nabidka-text", "Sleva 20 % + dárek")
        .set("gps_lat", "48.9745")
        .set("gps_lon", "14.4743")
        .set("facebook", "https://facebook.com/maso")
        .set("instagram", "maso_cb")
        .set("twitter", "@maso")
        .add("token", token);
    const auto reply = service.getJson(save.target("/mobileEdit2.0.4.php"));
    // The whole reply is compared, so an extra key would fail here too.
    EXPECT_EQ(reply, (json::object{{"success", true}}));

    const auto c = detail(company);
    EXPECT_EQ(c.at("nazev"), "Řeznictví & uzenářství = \"U Tří\" + syn");
    EXPECT_EQ(c.at("ulice"), "Žižkova 12/3");
    EXPECT_EQ(c.at("mesto"), "České Budějovice");
    EXPECT_EQ(c.at("psc"), "370 01");
    EXPECT_EQ(c.at("ico"), "87654321");
    EXPECT_EQ(c.at("telefon"), "+420 602 111 222");
    EXPECT_EQ(c.at("email"), "maso@example.cz");
    EXPECT_EQ(c.at("www"), "https://example.cz/?a=1&b=2");
    // Some keys are saved under one name and read under another: popis comes back as info,
    // nabidka-text as nabidkaText and instagram as insta.
    EXPECT_EQ(c.at("info"), "Šunka, klobásy; 100% poctivě.\nDruhý řádek");
    EXPECT_EQ(c.at("nabidkaText"), "Sleva 20 % + dárek");
    // Compared without a tolerance: the position must come through parsing, storing and printing
    // as the same double.
    EXPECT_EQ(c.at("gps_lat").to_number<double>(), 48.9745);
    EXPECT_EQ(c.at("gps_lon").to_number<double>(), 14.4743);
    EXPECT_EQ(c.at("facebook"), "https://facebook.com/maso");
    EXPECT_EQ(c.at("insta"), "maso_cb");
    EXPECT_EQ(c.at("twitter"), "@maso");
    // The plain save leaves jobs, visibility and the offer date alone.
    EXPECT_EQ(c.at("prace"), "1");
    EXPECT_EQ(c.at("stav"), "visible");
    EXPECT_TRUE(c.at("offerDate").is_null());
}

TEST_F(CompanyEdit, TheListsAndTheSearchFollowASaveAtOnce)
{
    // Asked twice, so the reply is kept and a cached one would show the old state.
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_EQ(idsAround(50, 15), std::vector<std::int64_t>{company});
        // The search folds accents and case, so "stara" has to find "Stará pekárna".
        EXPECT_EQ(idsAround(50, 15, "stara"), std::vector<std::int64_t>{company});
    }

    SaveRequest save(company);
    save.set("nazev", "Nová cukrárna").set("gps_lat", "49.2").set("gps_lon", "16.6").add("token", token);
    // An ASSERT, because the checks below mean nothing if the save itself was refused.
    ASSERT_EQ(service.get(save.target("/mobileEdit2.0.4.php")).status, 200);

    // The save moved the company from 50, 15 to 49.2, 16.6, so the old place must now be empty and
    // the new one must list it.
    EXPECT_TRUE(idsAround(50, 15).empty());
    EXPECT_EQ(idsAround(49.2, 16.6), std::vector<std::int64_t>{company});
    // Asked at the new position, so an empty result can only mean that the old name no longer
    // matches, not that the company is too far away.
    EXPECT_TRUE(idsAround(49.2, 16.6, "stara").empty());
    EXPECT_EQ(idsAround(49.2, 16.6, "cukrarna"), std::vector<std::int64_t>{company});
}

struct VisibilityCase {
    const char* prace;
    const char* state;
    // Follows from state alone. A company without jobs is still listed, because idsAround searches
    // with prace=false.
    bool listed;
};

class CompanyVisibility : public CompanyEdit, public testing::WithParamInterface<VisibilityCase> {};

TEST_P(CompanyVisibility, JobsAndVisibilityAreSavedAndAHiddenCompanyLeavesTheLists)
{
    const auto& param = GetParam();
    SaveRequest save(company);
    // twitter is dropped and added again after prace, so the keys go out in the order prace,
    // twitter, state, token, with twitter empty.
    save.drop("twitter")
        .add("prace", param.prace)
        .add("twitter", "")
        .add("state", param.state)
        .add("token", token);
    ASSERT_EQ(service.get(save.target("/mobileEdit2.0.5.php")).status, 200);
    const auto c = detail(company);
    EXPECT_EQ(c.at("prace"), param.prace);
    EXPECT_EQ(c.at("stav"), param.state);
    // The fixture put the company at 50, 15, but this save sends the position that SaveRequest
    // carries by default, so the company is looked for there. The search below likewise uses the
    // default name, "Pekárna".
    const auto listed = idsAround(50.0606153, 14.4564978);
    EXPECT_EQ(!listed.empty(), param.listed);
    EXPECT_EQ(!idsAround(50.0606153, 14.4564978, "pekarna").empty(), param.listed);
}

// All four combinations of the two flags, so that neither can be mistaken for the other.
INSTANTIATE_TEST_SUITE_P(Variants, CompanyVisibility,
                         testing::Values(VisibilityCase{"1", "visible", true},
                                         VisibilityCase{"0", "visible", true},
                                         VisibilityCase{"1", "invisible", false},
                                         VisibilityCase{"0", "invisible", false}));

TEST_F(CompanyEdit, TheOfferSaveSetsTheTextAndDatesTheOfferNow)
{
    SaveRequest save(company);
    save.set("nabidka-text", "Dnes koblihy za polovic")
        .add("second", "1")
        .add("date", "1")
        .add("token", token);
    // Taken before the request, so the stamp must lie between this moment and the one read after
    // the reply.
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(service.get(save.target("/mobileEdit2.0.7.php")).status, 200);
    const auto c = detail(company);
    EXPECT_EQ(c.at("nabidkaText"), "Dnes koblihy za polovic");
    // offerDate is null until an offer is saved, so its type is tested before it is read as text.
    ASSERT_TRUE(c.at("offerDate").is_string());
    std::tm tm{};
    const std::string date(c.at("offerDate").as_string());
    ASSERT_NE(strptime(date.c_str(), "%Y-%m-%d %H:%M:%S", &tm), nullptr) << date;
    // strptime does not fill in daylight saving. With -1, mktime works it out from the local time
    // zone; the 0 left by tm{} would put a summer stamp an hour off. The stamp is read as local
    // time, so the test and the service need the same zone.
    tm.tm_isdst = -1;
    const std::time_t stamped = std::mktime(&tm);
    // One second of slack on each side, since the stamp holds whole seconds.
    EXPECT_GE(stamped, before - 1);
    EXPECT_LE(stamped, std::time(nullptr) + 1);
}

struct PositionCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* lat;
    const char* lon;
    double savedLat; // 0: left to the position fix-up
    double savedLon;
};

class SavedPosition : public CompanyEdit, public testing::WithParamInterface<PositionCase> {};

TEST_P(SavedPosition, ANonsensePositionIsLeftToTheFixUpAndTheOtherFieldsAreSaved)
{
    const auto& param = GetParam();
    SaveRequest save(company);
    save.set("nazev", "Přejmenovaná").set("gps_lat", param.lat).set("gps_lon", param.lon).add("token", token);
    ASSERT_EQ(service.get(save.target("/mobileEdit2.0.4.php")).status, 200);
    const auto c = detail(company);
    EXPECT_EQ(c.at("nazev"), "Přejmenovaná");
    // The detail shows an unset position as 0, 0, so the zeros in the table stand for "nothing
    // stored".
    EXPECT_EQ(c.at("gps_lat").to_number<double>(), param.savedLat);
    EXPECT_EQ(c.at("gps_lon").to_number<double>(), param.savedLon);
    // These rows go one step further: the fix-up must find a latitude between 49.98 and 50.08 for
    // the town named in the save.
    if (param.savedLat == 0) {
        // The fix-up then places it by its town, as for any company without a position.
        const auto fixed = service.getJson("/mobileLocalize.php?id=" + std::to_string(company));
        EXPECT_EQ(fixed.at("success"), true);
        EXPECT_NEAR(detail(company).at("gps_lat").to_number<double>(), 50.03, 0.05);
    }
}

// Spaces around a number and a decimal comma are accepted: " 49,5 " is stored as 49.5. One bad
// half discards the pair, so "sever" with 15.1 gives 0, 0. The limits are 90 for latitude and 180
// for longitude. "nan" and "inf" are listed because common number parsers accept them.
INSTANTIATE_TEST_SUITE_P(
    Coordinates, SavedPosition,
    testing::Values(PositionCase{"Numbers", "49.5", "17.25", 49.5, 17.25},
                    PositionCase{"TypedWithSpacesAndComma", " 49,5 ", "17,25", 49.5, 17.25},
                    PositionCase{"NotNumbers", "sever", "15.1", 0, 0}, PositionCase{"Empty", "", "", 0, 0},
                    PositionCase{"LatitudeOutOfRange", "90.5", "15", 0, 0},
                    PositionCase{"LongitudeOutOfRange", "50", "-180.01", 0, 0},
                    PositionCase{"BothZero", "0", "0", 0, 0},
                    PositionCase{"NotANumberText", "nan", "inf", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompanyEdit, BadInputIsRefusedWithNothingWritten)
{
    // The state to compare with after all the refused saves.
    const auto before = detail(company);
    // Builds a request for the address that also takes jobs and state, so that one bad value is
    // the only thing wrong with it.
    const auto withVisibility = [&](const char* prace, const char* state) {
        return SaveRequest(company)
            .drop("twitter")
            .add("prace", prace)
            .add("twitter", "")
            .add("state", state)
            .add("token", token);
    };
    struct Case {
        const char* name;
        const char* path;
        SaveRequest save;
        int status;
    };
    // The two length rows are one character over the limit: 201 for a name, 1001 for a
    // description. An unknown company is 404, and the other rows are 400.
    const std::vector<Case> cases = {
        {"missing key", "/mobileEdit2.0.4.php", SaveRequest(company).drop("popis").add("token", token), 400},
        {"name too long", "/mobileEdit2.0.4.php",
         SaveRequest(company).set("nazev", std::string(201, 'a')).add("token", token), 400},
        {"description too long", "/mobileEdit2.0.7.php",
         SaveRequest(company).set("popis", std::string(1001, 'x')).add("token", token), 400},
        {"repeated key", "/mobileEdit2.0.4.php",
         SaveRequest(company).add("nazev", "Druhé").add("token", token), 400},
        {"no jobs key", "/mobileEdit2.0.5.php",
         SaveRequest(company).add("state", "visible").add("token", token), 400},
        {"jobs not 1 or 0", "/mobileEdit2.0.5.php", withVisibility("ano", "visible"), 400},
        {"state unknown", "/mobileEdit2.0.5.php", withVisibility("1", "hidden"), 400},
        {"no such company", "/mobileEdit2.0.4.php", SaveRequest(999).add("token", token), 404},
    };
    // Uses EXPECT, so one wrong status does not hide the remaining rows; the printed name tells
    // which row failed.
    for (const auto& c : cases) {
        const auto reply = service.get(c.save.target(c.path));
        EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.body;
    }
    // One comparison of the whole detail covers all the rows above, since a write by any of them
    // would still be visible here.
    EXPECT_EQ(detail(company), before);
    // 200 Czech letters fit although they take 400 bytes.
    std::string letters;
    for (int i = 0; i < 200; ++i)
        letters += "ř";
    EXPECT_EQ(
        service
            .get(
                SaveRequest(company).set("nazev", letters).add("token", token).target("/mobileEdit2.0.4.php"))
            .status,
        200);
    auto after = detail(company);
    EXPECT_EQ(after.at("nazev").as_string(), letters);
    // With the old name put back, any remaining difference must come from the other fields. This
    // also proves the comparison above could have failed: the default request differs from the
    // stored company in more than its name.
    after["nazev"] = before.at("nazev");
    EXPECT_NE(after, before); // the good save changed the other fields too
}

TEST_F(CompanyEdit, ANewCompanyBelongsToItsOwnerAndIsInTheLoginsIds)
{
    const auto reply = service.get("/mobileUpload2.0.2.php?nazev=Kav%C3%A1rna%20%26%20bistro&ico=11223344&"
                                   "popis=K%C3%A1va&prace=1&userId=" +
                                   std::to_string(owner) + "&token=" + token);
    ASSERT_EQ(reply.status, 200) << reply.body;
    // This address answers with form-encoded text, not JSON, which is why the body is taken apart
    // by hand.
    EXPECT_EQ(reply.headers.at("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    const std::string prefix = "ulozeno=1&id=";
    ASSERT_TRUE(reply.body.starts_with(prefix)) << reply.body;
    // The prefix has to be confirmed first: the id is whatever follows its 13 characters, and
    // stoll throws when no digits are there.
    const std::int64_t id = std::stoll(reply.body.substr(prefix.size()));
    EXPECT_NE(id, company);

    const auto c = detail(id);
    EXPECT_EQ(c.at("nazev"), "Kavárna & bistro");
    EXPECT_EQ(c.at("ico"), "11223344");
    EXPECT_EQ(c.at("info"), "Káva");
    EXPECT_EQ(c.at("prace"), "1");
    EXPECT_EQ(c.at("stav"), "visible");
    // No position was sent, and the detail shows that as 0.
    EXPECT_EQ(c.at("gps_lat").to_number<double>(), 0);

    // The login takes the MD5 of the password in hex, not the password itself. The ids must come
    // in the order the companies were made.
    const auto login =
        service.getJson("/checkUserHash.2.0.1.php?user=owner%40test.cz&pass=" + Md5::hex("heslo-owner"));
    EXPECT_EQ(login.at("user").at("ids"), (json::array{company, id}));

    // The owner goes on editing it like any other company.
    EXPECT_EQ(service.get(SaveRequest(id).add("token", token).target("/mobileEdit2.0.4.php")).status, 200);
    // "Pekárna" is the name SaveRequest carries by default, so the save replaced "Kavárna &
    // bistro".
    EXPECT_EQ(detail(id).at("nazev"), "Pekárna");
}

TEST_F(CompanyEdit, ANewCompanyNeedsAName)
{
    // The second name decodes to two spaces, so a blank name must count as a missing one.
    for (const std::string name : {"", "%20%20"}) {
        const auto reply =
            service.get("/mobileUpload2.0.2.php?nazev=" + name +
                        "&ico=&popis=&prace=0&userId=" + std::to_string(owner) + "&token=" + token);
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(reply.body, "ulozeno=0");
    }
    // The one row is the fixture's own company; neither refusal added another.
    EXPECT_EQ(service.sqlValue("SELECT COUNT(*) FROM company"), "1");
}

} // namespace
