/*
 * Sends requests shaped like the app's to a TestService and checks the replies: order, paging, box
 * size, followed companies, who sees hidden ones and which input is refused. The fixture seeds one
 * small set before each of its tests: six companies on a line north of (50, 15), one far away and
 * three that belong to one user. Tests build a path with the helpers, fetch it and largely compare
 * ids, so the ids and coordinates of the seeding are part of the expectations. The login tokens
 * taken at the end of the seeding decide whether an owner's hidden companies are listed.
 */
#include "support/TestService.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace json = boost::json;

namespace {

// Position 50.0 / 15.0 as the app splits it, with the given square, offset and count.
std::string catalogue(int square, int begin = 0, int count = 25, const std::string& extra = "")
{
    // Whole degrees and the digits after the point travel as separate parameters; an empty second
    // part leaves a whole number, here 50.0 and 15.0. `extra` is appended as it stands, so it must
    // begin with `&` and be percent-encoded already.
    return "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=" +
           std::to_string(begin) + "&showCount=" + std::to_string(count) +
           "&square=" + std::to_string(square) + extra;
}

// Keeps the order of the reply, because callers compare order as well as content. `at` throws on a
// missing key, so a reply without the list fails the test instead of passing for an empty one.
std::vector<std::int64_t> ids(const json::value& reply)
{
    std::vector<std::int64_t> out;
    for (const auto& c : reply.at("kovalith").as_array())
        out.push_back(c.at("id").as_int64());
    return out;
}

// GoogleTest constructs the fixture anew for each test, so companies that one test adds do not
// show up in the next.
class Catalogue : public testing::Test {
protected:
    // The first six leave their ids to the service, and the tests count on 1 to 6 in this order.
    // Number 1 lies at 50.053 and number 6 at 50.008, so the nearest has the highest id and an
    // order by distance cannot be mistaken for one by id.
    void SetUp() override
    {
        // Along a meridian north of (50, 15), about 0.9, 1.9, 2.9 ... km away.
        for (int i = 1; i <= 6; ++i)
            service.addCompany(
                TestService::company("Firma " + std::to_string(i), 50.0 + 0.009 * (7 - i) - 0.001, 15.0));
        Company far = TestService::company("Daleko", 50.9, 15.0); // about 100 km
        // Ids set by hand stay clear of the six above, so the tests can name these companies by
        // plain numbers.
        far.id = 50;
        service.addCompany(far);
        owner = service.addUser("owner@test.cz", "heslo-owner");
        other = service.addUser("other@test.cz", "heslo-other");
        // The owner's: one they hid themselves, one the operator hid, one everybody sees.
        Company hidden = TestService::company("Skrytá", 50.0001, 15.0);
        hidden.id = 60;
        hidden.visible = false;
        hidden.ownerId = owner;
        service.addCompany(hidden);
        // Hidden through the store and not by `visible`, so it has to be stored before the call
        // below. The detail of the audit entry doubles as the reason, which the owner later reads
        // back as `operatorHidden`.
        Company banned = TestService::company("Zakázaná", 50.0002, 15.0);
        banned.id = 61;
        banned.ownerId = owner;
        service.addCompany(banned);
        AuditEntry audit;
        audit.operatorName = "ops";
        audit.action = "hide-company";
        audit.target = "company 61";
        audit.detail = "Podvodná nabídka";
        audit.companyId = 61;
        EXPECT_EQ(service.store().setOperatorHidden(61, audit.detail, audit), StoreResult::Ok);
        Company shown = TestService::company("Vlastní", 52.0, 15.0); // about 222 km, beyond every box here
        shown.id = 62;
        shown.ownerId = owner;
        service.addCompany(shown);
        ownerToken = service.login("owner%40test.cz", "heslo-owner");
        otherToken = service.login("other%40test.cz", "heslo-other");
    }

    // Only names the owner and proves nothing; a test that wants the hidden companies passes
    // `&token=` in `extra`.
    std::string ofOwner(const std::string& extra = "")
    {
        return catalogue(10, 0, 25, "&userId=" + std::to_string(owner) + extra);
    }

    TestService service;
    std::int64_t owner = 0, other = 0;
    std::string ownerToken, otherToken;
};

TEST_F(Catalogue, ListsTheBoxNearestFirstWithGreatCircleDistances)
{
    const auto reply = service.getJson(catalogue(10));
    EXPECT_EQ(ids(reply), (std::vector<std::int64_t>{6, 5, 4, 3, 2, 1}));
    const auto& first = reply.at("kovalith").as_array()[0].as_object();
    // Company 6 is 0.008 degrees of latitude away, and at about 111.2 km a degree that gives 0.890
    // km.
    EXPECT_NEAR(first.at("distance").to_number<double>(), 0.890, 0.002);
    ASSERT_TRUE(reply.as_object().contains("kategorie"));
}

TEST_F(Catalogue, CompanyObjectsCarryTheAppsKeysInOrder)
{
    const auto reply = service.getJson(catalogue(10, 0, 1));
    std::vector<std::string> keys;
    for (const auto& kv : reply.at("kovalith").as_array()[0].as_object())
        keys.emplace_back(kv.key());
    // Boost.JSON objects iterate in the order of insertion, so this comparison catches a moved key
    // as well as a missing or an additional one.
    const std::vector<std::string> expected = {
        "id",       "ico",      "nazev",          "kategorie",  "id_kategorie", "telefon",
        "email",    "www",      "nabidkaText",    "nabidkaUrl", "info",         "url_img",
        "gps_lat",  "gps_lon",  "ulice",          "mesto",      "psc",          "prace",
        "stav",     "distance", "premiumEndDate", "offerDate",  "hodnoceni",    "twitter",
        "facebook", "insta",    "pocetHodnoceni"};
    EXPECT_EQ(keys, expected);
    const auto& c = reply.at("kovalith").as_array()[0];
    // The flag is the string "0", not a number or a boolean, and a missing end date is still sent
    // as a null key.
    EXPECT_EQ(c.at("prace"), "0");
    EXPECT_EQ(c.at("stav"), "visible");
    EXPECT_TRUE(c.at("premiumEndDate").is_null());
}

TEST_F(Catalogue, PagesWithBeginWithAndShowCount)
{
    // The whole order is 6, 5, 4, 3, 2, 1, so skipping two and taking three gives 4, 3, 2. An
    // offset equal to the number of matches is an empty page, not an error.
    EXPECT_EQ(ids(service.getJson(catalogue(10, 0, 2))), (std::vector<std::int64_t>{6, 5}));
    EXPECT_EQ(ids(service.getJson(catalogue(10, 2, 3))), (std::vector<std::int64_t>{4, 3, 2}));
    EXPECT_TRUE(ids(service.getJson(catalogue(10, 6, 5))).empty());
}

TEST_F(Catalogue, CompaniesAtOneSpotComeByIdAcrossPages)
{
    // More at one spot than a page and the row past it, kept in the reverse of their ids' order.
    for (std::int64_t id = 28; id >= 21; --id) {
        // All eight share one position and so one distance, which leaves the id as the only thing
        // that can order them. Without that tie-break, pages could repeat or skip a company.
        Company c = TestService::company("Tržnice " + std::to_string(id), 50.0301, 15.0);
        c.id = id;
        service.addCompany(c);
    }
    // The request is made from that very spot: 50 and 0301 make 50.0301, and the leading zero of
    // the second part counts.
    const std::string at = "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=0301&gps_lon_a=15&gps_lon_b=&square=1";
    EXPECT_EQ(ids(service.getJson(at + "&beginWith=0&showCount=2")), (std::vector<std::int64_t>{21, 22}));
    EXPECT_EQ(ids(service.getJson(at + "&beginWith=2&showCount=3")), (std::vector<std::int64_t>{23, 24, 25}));
    // Offset 6 passes 21 to 26, so the page takes the last two at the spot and then company 4 at
    // 50.026, about 0.46 km away. Company 3, at 50.035, is slightly further.
    EXPECT_EQ(ids(service.getJson(at + "&beginWith=6&showCount=3")), (std::vector<std::int64_t>{27, 28, 4}));
}

TEST_F(Catalogue, SquareIsHalfTheSideInKmAndWiderSquaresReachFurther)
{
    // Within 2 km lie 50.008 and 50.017; the next one, at 50.026, is about 2.9 km away.
    EXPECT_EQ(ids(service.getJson(catalogue(2))), (std::vector<std::int64_t>{6, 5}));
    EXPECT_EQ(ids(service.getJson(catalogue(10))).size(), 6u);
    // 110 km reaches company 50 at about 100 km but not 62 at about 222 km. The two hidden
    // companies lie inside the box too, so a count of seven also shows that they were left out.
    const auto wide = ids(service.getJson(catalogue(110)));
    ASSERT_EQ(wide.size(), 7u);
    EXPECT_EQ(wide.back(), 50);
}

TEST_F(Catalogue, FollowedCompaniesComeAlongOnceWhereverTheyAre)
{
    // 50 is outside the box and asked for twice, 6 is inside it and asked for as well: each
    // appears once, in its place by distance.
    const auto reply = service.getJson(catalogue(2, 0, 25, "&favs[]=50&favs[]=6&favs[]=50"));
    EXPECT_EQ(ids(reply), (std::vector<std::int64_t>{6, 5, 50}));
}

TEST_F(Catalogue, AcceptsAsManyFollowedCompaniesAsItTakes)
{
    // A user may follow 500 companies; ids beyond the catalogue are simply not there.
    std::string favs;
    // Ids 1001 to 1499 match nothing and the 500th is 50, so the last id of a full list must still
    // be honoured.
    for (int id = 1; id <= 500; ++id)
        favs += "&favs[]=" + std::to_string(id < 500 ? 1000 + id : 50);
    const auto reply = service.getJson(catalogue(2, 0, 25, favs));
    EXPECT_EQ(ids(reply), (std::vector<std::int64_t>{6, 5, 50}));
    // One more makes 501, which is refused as a whole rather than cut down to the limit.
    EXPECT_EQ(service.get(catalogue(2, 0, 25, favs + "&favs[]=51")).status, 400);
}

TEST_F(Catalogue, HiddenCompaniesOnlyForTheirOwner)
{
    // Both are inside the box and followed as well, so neither route may reveal them.
    const auto anyone = ids(service.getJson(catalogue(10, 0, 25, "&favs[]=60&favs[]=61")));
    EXPECT_EQ(std::count(anyone.begin(), anyone.end(), 60), 0);
    EXPECT_EQ(std::count(anyone.begin(), anyone.end(), 61), 0);
    // With the token all three of the owner's companies are listed, including 62, which lies far
    // outside the box.
    const auto mine = service.getJson(ofOwner("&token=" + ownerToken));
    const auto mineIds = ids(mine);
    EXPECT_EQ(std::count(mineIds.begin(), mineIds.end(), 60), 1);
    EXPECT_EQ(std::count(mineIds.begin(), mineIds.end(), 61), 1);
    EXPECT_EQ(std::count(mineIds.begin(), mineIds.end(), 62), 1);
    // Stops the test here if the list is too short, since the lines below index its first two
    // entries.
    ASSERT_GE(mineIds.size(), 2u);
    EXPECT_EQ(mineIds[0], 60); // nearest of all
    EXPECT_EQ(mine.at("kovalith").as_array()[0].at("stav"), "invisible");
    EXPECT_EQ(mineIds[1], 61);
    EXPECT_EQ(mine.at("kovalith").as_array()[1].at("operatorHidden"), "Podvodná nabídka");
}

// Anybody can name an owner: without that owner's own login token, their list is what everybody sees of it.
TEST_F(Catalogue, AnOwnersHiddenCompaniesNeedTheirLoginToken)
{
    const std::string bare = service.get(ofOwner()).body;
    const auto bareIds = ids(json::parse(bare));
    EXPECT_EQ(std::count(bareIds.begin(), bareIds.end(), 60), 0);
    EXPECT_EQ(std::count(bareIds.begin(), bareIds.end(), 61), 0);
    EXPECT_EQ(std::count(bareIds.begin(), bareIds.end(), 62), 1); // what everybody sees comes along
    EXPECT_EQ(bare.find("operatorHidden"), std::string::npos);
    // Cut before the first accented letter, so the search works whether the reply holds that
    // letter as UTF-8 or as an escape.
    EXPECT_EQ(bare.find("Podvodn"), std::string::npos);

    // Well-formed but wrong tokens get the plain list with status 200, byte for byte the same as
    // without a token, so the reply does not tell that a token was wrong.
    const std::vector<std::pair<const char*, std::string>> tokens = {
        {"another user's token", otherToken},
        {"an unknown token", std::string(64, 'a')},
        {"an empty token", ""},
        {"the owner's token cut short", ownerToken.substr(0, ownerToken.size() - 1)},
        {"the owner's token with a quote", ownerToken + "'"},
    };
    for (const auto& [name, token] : tokens) {
        // Asked twice: the second asking may be served from the kept replies.
        for (int asking = 0; asking < 2; ++asking) {
            const auto reply = service.get(ofOwner("&token=" + token));
            EXPECT_EQ(reply.status, 200) << name;
            EXPECT_EQ(reply.body, bare) << name;
        }
    }
    // The owner's token with another user's id gives that user's list as everybody sees it.
    const std::string otherList = catalogue(10, 0, 25, "&userId=" + std::to_string(other));
    // The token is valid but belongs to someone other than the `userId`, and the two have to
    // agree.
    EXPECT_EQ(service.get(otherList + "&token=" + ownerToken).body, service.get(otherList).body);
    // A token without `userId` adds nothing.
    EXPECT_EQ(service.get(catalogue(10, 0, 25, "&token=" + ownerToken)).body,
              service.get(catalogue(10, 0, 25)).body);
    // A token of 129 characters is malformed input and gets 400, unlike the unknown one of 64
    // characters above.
    EXPECT_EQ(service.get(ofOwner("&token=" + std::string(129, 'a'))).status, 400);
}

// Replies are kept for repeated askings: the owner's full list is never served to a bare `userId`, nor
// the bare list to the owner.
TEST_F(Catalogue, KeptRepliesNeverMixTheOwnersListWithEverybodys)
{
    // The two requests differ only in the token. Alternating them means that from the second
    // request on, a kept reply of the other kind may already exist.
    for (int round = 0; round < 3; ++round) {
        const std::string bare = service.get(ofOwner()).body;
        const std::string full = service.get(ofOwner("&token=" + ownerToken)).body;
        EXPECT_EQ(bare.find("operatorHidden"), std::string::npos) << round;
        EXPECT_NE(full.find("operatorHidden"), std::string::npos) << round;
    }
}

TEST_F(Catalogue, DetailGivesOneCompanyOrAnEmptyList)
{
    const auto found = service.getJson("/json_detail.2.0.1.php?id=60");
    ASSERT_EQ(found.at("kovalith").as_array().size(), 1u);
    EXPECT_EQ(found.at("kovalith").as_array()[0].at("nazev"), "Skrytá");
    // An id that no company has is a valid question with an empty answer; a malformed one gets
    // 400, as the cases below show.
    EXPECT_TRUE(service.getJson("/json_detail.2.0.1.php?id=999").at("kovalith").as_array().empty());
}

class BadCatalogueInput : public testing::TestWithParam<const char*> {};

TEST_P(BadCatalogueInput, Gets400WithAShortJsonError)
{
    TestService service;
    const auto reply = service.get(GetParam());
    EXPECT_EQ(reply.status, 400) << GetParam() << " -> " << reply.body;
    const auto body = json::parse(reply.body);
    EXPECT_EQ(body.at("success"), false);
    EXPECT_TRUE(body.at("error").is_string());
}

// Apart from the bare paths, each request has one defect: a missing, non-numeric, out-of-range,
// repeated or badly encoded value. The twenty-digit id does not fit into 64 bits, so it must be
// refused and not wrapped or clamped. Some long paths are two adjacent literals, which the
// compiler joins.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, BadCatalogueInput,
    testing::Values(
        "/json.2.0.5.php",
        "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=25",
        "/json.2.0.5.php?gps_lat_a=x&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=25&square=10",
        "/json.2.0.5.php?gps_lat_a=95&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=25&square=10",
        "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=-1&showCount=25&square=10",
        "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=99999&square="
        "10",
        "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=25&square=10&"
        "square=20",
        "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=25&square=10&"
        "favs[]=1%27%20OR%201=1",
        "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=%ZZ&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=25&square="
        "10",
        "/json_detail.2.0.1.php?id=abc", "/json_detail.2.0.1.php?id=0",
        "/json_detail.2.0.1.php?id=99999999999999999999", "/mobileLocalize.php",
        "/search.2.0.5.php?fulltext=a&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=10&prace="
        "maybe"));

} // namespace
