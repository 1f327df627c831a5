/*
 * Checks that the nearest list and the text search can be narrowed to companies open at a given
 * minute of the week. The fixture saves five kinds of opening hours, and each case asks the store
 * both ways for one minute and expects the same ids. Another test changes the hours between two
 * queries. The last one goes through the request parameter, where no minute is passed, and so uses
 * companies that are open or closed at all times.
 */
#include "support/TestService.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace {

// Minutes since Monday 0:00, with day 0 as Monday. Friday 23:00 is at(4, 23) = 4 * 1440 + 1380 =
// 7140, and the last minute of the week is 10079.
constexpr int at(int day, int hour, int minute = 0)
{
    return day * 24 * 60 + hour * 60 + minute;
}

struct Moment {
    const char* name;
    int minute;
    std::vector<std::int64_t> open; // nearest first
};

// Five companies around 50/15: office hours on weekdays, Friday nights past midnight, closed all week,
// hours in free text, no hours.
class OpenNow : public testing::TestWithParam<Moment> {
protected:
    void SetUp() override
    {
        // Equal times, as on Saturday and Sunday here, mean closed all day, not open around the
        // clock.
        add(1, "Pekárna Denní", 50.001,
            {{"7:00", "17:00"},
             {"7:00", "17:00"},
             {"7:00", "17:00"},
             {"7:00", "17:00"},
             {"7:00", "17:00"},
             {"00:00", "00:00"},
             {"00:00", "00:00"}});
        // A closing time earlier than the opening one belongs to the next day: Friday 22:00 to
        // 3:00 ends at at(5, 3), so Saturday 2:59 is still open although Saturday's own entry is
        // empty.
        add(2, "Pekárna Noční", 50.002,
            {{"", ""}, {"", ""}, {"", ""}, {"", ""}, {"22:00", "3:00"}, {"", ""}, {"", ""}});
        add(3, "Pekárna Zavřená", 50.003, std::vector<OpeningDay>(7, {"00:00", "00:00"}));
        // Free text can't be read as times, so this company is expected at no minute, just like
        // the one without hours.
        add(4, "Pekárna Po domluvě", 50.004, {{"po domluvě", "po domluvě"}});
        add(5, "Pekárna Bez hodin", 50.005, {});
    }

    // ASSERT_EQ needs a function returning void, and on failure it leaves this helper, not the
    // calling SetUp. Empty hours are not saved at all, which keeps company 5 without any.
    void add(std::int64_t id, const std::string& name, double lat, const std::vector<OpeningDay>& hours)
    {
        Company c = TestService::company(name, lat, 15.0);
        c.id = id;
        service.addCompany(c);
        if (!hours.empty())
            ASSERT_EQ(service.store().saveOpeningHours(id, hours), StoreResult::Ok);
    }

    TestService service;
};

TEST_P(OpenNow, ListsOnlyThoseOpenThen)
{
    std::vector<std::int64_t> listed;
    service.store().visitNearest({50.0, 15.0, 10}, 0, 10, Store::Rows::Fields, GetParam().minute,
                                 [&](const CompanyView& c, double) { listed.push_back(c.id); });
    EXPECT_EQ(listed, GetParam().open);
    SearchQuery query;
    // All five names contain this word, so the opening hours alone decide which of them are found.
    query.text = "pekarna";
    query.box = {50.0, 15.0, 10};
    query.openAt = GetParam().minute;
    std::vector<std::int64_t> found;
    service.store().visitSearch(query, Store::Rows::Fields,
                                [&](const CompanyView& c, double) { found.push_back(c.id); });
    EXPECT_EQ(found, GetParam().open);
}

// The opening minute counts as open and the closing minute doesn't: 7:00 lists company 1, 17:00 no
// longer does.
INSTANTIATE_TEST_SUITE_P(
    Week, OpenNow,
    testing::Values(Moment{"AtOpening", at(0, 7), {1}}, Moment{"JustBeforeOpening", at(0, 6, 59), {}},
                    Moment{"JustBeforeClosing", at(3, 16, 59), {1}}, Moment{"AtClosing", at(3, 17), {}},
                    Moment{"FridayNight", at(4, 23), {2}},
                    Moment{"PastMidnightIntoSaturday", at(5, 2, 59), {2}},
                    Moment{"SaturdayMorning", at(5, 3), {}}, Moment{"ClosedSunday", at(6, 12), {}}),
    [](const testing::TestParamInfo<Moment>& info) { return info.param.name; });

// As a TEST_F this has no parameter, and GetParam() must not be called in it; the minute is fixed
// to Sunday noon, when none of the five is open.
TEST_F(OpenNow, FollowsNewHoursAtOnce)
{
    const auto listed = [&] {
        std::vector<std::int64_t> out;
        service.store().visitNearest({50.0, 15.0, 10}, 0, 10, Store::Rows::Fields, at(6, 12),
                                     [&](const CompanyView& c, double) { out.push_back(c.id); });
        return out;
    };
    EXPECT_TRUE(listed().empty());
    ASSERT_EQ(service.store().saveOpeningHours(3, std::vector<OpeningDay>(7, {"9:00", "18:00"})),
              StoreResult::Ok);
    EXPECT_EQ(listed(), std::vector<std::int64_t>{3});
}

// The extra text is appended as it is, so it has to begin with "&" or be empty.
std::string catalogue(const std::string& extra)
{
    return "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=25&square="
           "10" +
           extra;
}

TEST(OpenNowRequest, KeepsTheCompaniesOpenNowAndChangesNothingWithoutTheKey)
{
    TestService service;
    Company always = TestService::company("Non-stop", 50.001, 15.0);
    always.id = 1;
    service.addCompany(always);
    // Hours from 0:00 to 24:00 on seven days hold at whatever moment the test runs, as do the 0:00
    // to 0:00 ones below for closed.
    ASSERT_EQ(service.store().saveOpeningHours(1, std::vector<OpeningDay>(7, {"0:00", "24:00"})),
              StoreResult::Ok);
    Company never = TestService::company("Zavřeno", 50.002, 15.0);
    never.id = 2;
    service.addCompany(never);
    ASSERT_EQ(service.store().saveOpeningHours(2, std::vector<OpeningDay>(7, {"0:00", "0:00"})),
              StoreResult::Ok);
    const auto ids = [&](const std::string& target) {
        std::vector<std::int64_t> out;
        const auto reply = service.getJson(target);
        for (const auto& c : reply.at("kovalith").as_array())
            out.push_back(c.at("id").as_int64());
        return out;
    };
    EXPECT_EQ(ids(catalogue("&otevreno=1")), std::vector<std::int64_t>{1});
    EXPECT_EQ(ids("/search.2.0.5.php?fulltext=&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=10&"
                  "prace=false&"
                  "otevreno=1"),
              std::vector<std::int64_t>{1});
    EXPECT_EQ(ids(catalogue("")), (std::vector<std::int64_t>{1, 2}));
    // Zero has to give the very same body as leaving the key out, while a value such as "yes" is
    // refused with status 400.
    EXPECT_EQ(service.get(catalogue("&otevreno=0")).body, service.get(catalogue("")).body);
    service.getJson(catalogue("&otevreno=yes"), 400);
}

} // namespace
