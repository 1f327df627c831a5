/*
 * Tests company ratings from the request to the replies that show them. Two users with their own
 * login tokens rate one company, and the tests read the mean and the count back from the detail
 * and from the catalogue. Each user has one rating, which a later one replaces, and a refused
 * request must leave the score as it was.
 */
#include "support/TestService.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace json = boost::json;

namespace {

class Rating : public testing::Test {
protected:
    void SetUp() override
    {
        jana = service.addUser("jana@test.cz", "heslo-jana");
        petr = service.addUser("petr@test.cz", "heslo-petr");
        company = service.addCompany(TestService::company("Kavárna", 50, 15));
        janaToken = service.login("jana%40test.cz", "heslo-jana");
        petrToken = service.login("petr%40test.cz", "heslo-petr");
    }

    // Two tokens go along: token, the same "vlm" for both users, and userToken, the login token
    // that must belong to the rating user. The defaults let a test spoil one of them at a time.
    HttpClient::Response rate(std::int64_t user, int value, const std::string& userToken,
                              const std::string& token = "vlm")
    {
        return service.get("/hodnoceni.php?id_uzivatele=" + std::to_string(user) +
                           "&id_zaznamu=" + std::to_string(company) + "&hodnoceni=" + std::to_string(value) +
                           "&token=" + token + "&userToken=" + userToken);
    }

    json::value detail()
    {
        // Asks the service anew on each call, so score() and ratingsCount() show the state after
        // the latest rating.
        return service.getJson("/json_detail.2.0.1.php?id=" + std::to_string(company)).at("kovalith").as_array()[0];
    }
    // JSON may carry the mean as 5 or as 2.5; to_number accepts the integer as well as the
    // fraction.
    double score() { return detail().at("hodnoceni").to_number<double>(); }
    std::int64_t ratingsCount() { return detail().at("pocetHodnoceni").to_number<std::int64_t>(); }

    TestService service;
    std::int64_t jana = 0, petr = 0, company = 0;
    std::string janaToken, petrToken;
};

TEST_F(Rating, OneRatingPerUserTheLatestWinsAndTheCompanyShowsTheMeanAndTheCount)
{
    EXPECT_EQ(ratingsCount(), 0);
    EXPECT_EQ(rate(jana, 5, janaToken).status, 200);
    EXPECT_DOUBLE_EQ(score(), 5);
    EXPECT_EQ(ratingsCount(), 1);
    EXPECT_EQ(rate(jana, 2, janaToken).status, 200);
    // The second rating replaces the first. Had both counted, the mean would be (5 + 2) / 2 = 3.5.
    EXPECT_DOUBLE_EQ(score(), 2);
    EXPECT_EQ(ratingsCount(), 1);
    const auto reply = rate(petr, 3, petrToken);
    // The reply already holds the new mean, (2 + 3) / 2 = 2.5.
    EXPECT_EQ(json::parse(reply.body), (json::object{{"success", true}, {"hodnoceni", 2.5}}));
    EXPECT_DOUBLE_EQ(score(), 2.5);
    EXPECT_EQ(ratingsCount(), 2);
}

TEST_F(Rating, TheCatalogueShowsANewRatingAtOnce)
{
    const std::string target =
        "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=5&square=10";
    // This first read matters: if the catalogue kept its answer for the same request, the read
    // after the rating would still show 0.
    const auto before = service.getJson(target);
    EXPECT_EQ(before.at("kovalith").as_array()[0].at("hodnoceni").to_number<double>(), 0);
    EXPECT_EQ(before.at("kovalith").as_array()[0].at("pocetHodnoceni").to_number<std::int64_t>(), 0);
    ASSERT_EQ(rate(jana, 4, janaToken).status, 200);
    const auto after = service.getJson(target);
    EXPECT_EQ(after.at("kovalith").as_array()[0].at("hodnoceni").to_number<double>(), 4);
    EXPECT_EQ(after.at("kovalith").as_array()[0].at("pocetHodnoceni").to_number<std::int64_t>(), 1);
}

TEST_F(Rating, NeedsTheRatingTokenAndTheUsersOwnLoginToken)
{
    EXPECT_EQ(rate(jana, 5, janaToken, "abc").status, 403);
    EXPECT_EQ(rate(jana, 5, petrToken).status, 403); // Petr's token cannot rate as Jana
    EXPECT_EQ(rate(jana, 5, "").status, 403);
    // 0 and 6 lie just outside the accepted range. Both tokens are right here, so the answer is
    // 400 and not 403.
    EXPECT_EQ(rate(jana, 0, janaToken).status, 400);
    EXPECT_EQ(rate(jana, 6, janaToken).status, 400);
    // The score is still 0, so none of the refused ratings was counted.
    EXPECT_DOUBLE_EQ(score(), 0);
}

} // namespace
