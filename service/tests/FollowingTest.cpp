/*
 * Follows companies as a device would, over HTTP, and checks the follows, the unread news and the
 * device rows that result. The fixture adds three companies, and the tests call them by the ids 1
 * to 3. News is put straight into the store, then read and marked through the endpoints. Malformed
 * requests run as a parameterised suite, each against a service of its own.
 */
#include "support/TestService.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace json = boost::json;

namespace {

class Following : public testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 1; i <= 3; ++i)
            service.addCompany(TestService::company("Firma " + std::to_string(i), 50, 15));
    }

    json::value unread(const std::string& device)
    {
        return service.getJson("/push_unread.php?device=" + device);
    }

    TestService service;
};

TEST_F(Following, FollowUnfollowAndSyncPerDeviceAndSystem)
{
    EXPECT_EQ(service.getJson("/saveFavorites.php?zaznam[]=1&token=dev1&os=Android").at("success"), true);
    service.getJson("/saveFavorites.php?zaznam[]=2&token=dev1&os=Android");
    service.getJson("/saveFavorites.php?zaznam[]=3&token=dev1&os=iOS");
    // The store's answer joins both systems of the token: 1 and 2 followed under Android, 3 under
    // iOS.
    EXPECT_EQ(service.store().followedBy("dev1"), (std::vector<std::int64_t>{1, 2, 3}));
    service.getJson("/removeFavorites.php?zaznam[]=2&token=dev1&os=Android");
    EXPECT_EQ(service.store().followedBy("dev1"), (std::vector<std::int64_t>{1, 3}));
    service.getJson("/syncFavs.php?token=dev1&os=Android&favs[]=2&favs[]=3");
    // Sync replaces the Android list, until now only 1, with 2 and 3. Company 3 is still followed
    // under iOS as well, yet is listed once.
    EXPECT_EQ(service.store().followedBy("dev1"), (std::vector<std::int64_t>{2, 3}));
}

TEST_F(Following, TheTextNullAsTokenStoresNothing)
{
    // The word "null" counts as no token at all: the request is answered with success false and
    // nothing is stored under that name.
    EXPECT_EQ(service.getJson("/saveFavorites.php?zaznam[]=1&token=null&os=Android").at("success"), false);
    EXPECT_EQ(service.getJson("/syncFavs.php?token=null&os=iOS&favs[]=1").at("success"), false);
    EXPECT_TRUE(service.store().followedBy("null").empty());
}

TEST_F(Following, UnknownCompaniesAreSkipped)
{
    service.getJson("/saveFavorites.php?zaznam[]=999&token=dev1&os=Android");
    // Company 999 does not exist, so the request leaves no follow behind.
    EXPECT_TRUE(service.store().followedBy("dev1").empty());
}

TEST_F(Following, NewsOfFollowedCompaniesAreUnreadUntilMarked)
{
    service.getJson("/saveFavorites.php?zaznam[]=1&token=dev1&os=Android");
    service.getJson("/saveFavorites.php?zaznam[]=2&token=dev1&os=Android");
    // The times are Unix seconds, and the second news is 3600 seconds later than this one. The
    // list therefore starts with the newest, which is why its first entry below belongs to company
    // 2.
    const auto a = service.store().addNews(1, "Akce na chleba", 1767261600);
    const auto b = service.store().addNews(2, "Nové menu", 1767265200);
    // The device does not follow company 3, so this one must not raise the unread count above two.
    service.store().addNews(3, "Nikdo nesleduje", 1767265200);
    ASSERT_TRUE(a && b);

    const auto list = unread("dev1").at("id_notifikace").as_array();
    ASSERT_EQ(list.size(), 2u);
    std::vector<std::string> keys;
    for (const auto& kv : list[0].as_object())
        keys.emplace_back(kv.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "message", "date", "zaznam_id"}));
    EXPECT_EQ(list[0].at("zaznam_id").as_int64(), 2);
    EXPECT_EQ(list[0].at("date").as_string().size(), 19u); // YYYY-MM-DD HH:MM:SS

    EXPECT_EQ(service.getJson("/push_read.php?device=dev1&id_notifikace=" + std::to_string(*b)).at("success"),
              true);
    // Only the news of company 2 was marked, so that of company 1 remains.
    EXPECT_EQ(unread("dev1").at("id_notifikace").as_array().size(), 1u);
    // This device never had the news as unread, so there is nothing for it to mark.
    EXPECT_EQ(service.getJson("/push_read.php?device=dev2&id_notifikace=" + std::to_string(*a)).at("success"),
              false);

    // The parameters stand in the path here, and success is the text "true", not a boolean as in
    // the other replies.
    EXPECT_EQ(service.getJson("/api/set/record-all-read/token=dev1&zaznam=1").at("success"), "true");
    EXPECT_TRUE(unread("dev1").at("id_notifikace").as_array().empty());
    EXPECT_TRUE(unread("null").at("id_notifikace").as_array().empty());
}

TEST_F(Following, DeviceRegistrationTakesItsValuesFromThePath)
{
    EXPECT_EQ(service.getJson("/PUSH/api/0/device/android/abc%3A123").at("success"), true);
    EXPECT_EQ(service.getJson("/PUSH/api/5/device/ios/apns0001").at("success"), true);
    // A wrong value in a known place gives 400: a number that is not one, an unknown system, the
    // token "null". A wrong fixed word in the path, as in the last line, gives 404.
    EXPECT_EQ(service.get("/PUSH/api/x/device/android/t").status, 400);
    EXPECT_EQ(service.get("/PUSH/api/0/device/windows/t").status, 400);
    EXPECT_EQ(service.get("/PUSH/api/0/device/android/null").status, 400);
    EXPECT_EQ(service.get("/PUSH/api/0/phone/android/t").status, 404);
}

TEST_F(Following, ADesktopRegistrationTurnsEveryRowOfItsTokenToTheBroker)
{
    // A desktop window showing an iPhone follows as iOS, one showing an Android phone as Android.
    ASSERT_EQ(service.get("/saveFavorites.php?zaznam[]=1&token=desk-1&os=iOS").status, 200);
    // The same token under a second system makes a second device row, so the registration below
    // has two rows to change.
    ASSERT_EQ(service.get("/saveFavorites.php?zaznam[]=1&token=desk-1&os=Android").status, 200);
    EXPECT_EQ(service.getJson("/PUSH/api/0/device/desktop/desk-1").at("success"), true);
    EXPECT_EQ(service.sqlValue("SELECT group_concat(push_platform) FROM device WHERE token = 'desk-1'"),
              "desktop,desktop");
    // Registered first, following under another system afterwards: that row is the broker's too.
    EXPECT_EQ(service.getJson("/PUSH/api/0/device/desktop/desk-2").at("success"), true);
    // Adds an iOS row to a token already registered as desktop; the new row must take over the
    // desktop platform instead of going to Apple's push service.
    ASSERT_EQ(service.get("/saveFavorites.php?zaznam[]=1&token=desk-2&os=iOS").status, 200);
    EXPECT_EQ(service.sqlValue("SELECT group_concat(push_platform) FROM device WHERE token = 'desk-2'"),
              "desktop,desktop");
    // A token names the device's broker topic: no wildcards, no levels.
    for (const char* bad : {"a%2Fb", "a%2Bb", "a%23b", "a%20b"})
        EXPECT_EQ(service.get(std::string("/PUSH/api/0/device/desktop/") + bad).status, 400) << bad;
}

// The parameter is a whole request path with its query.
class BadFollowingInput : public testing::TestWithParam<const char*> {};

TEST_P(BadFollowingInput, Gets400AndWritesNothing)
{
    TestService service;
    // Gives the requests that name company 1 a real one, so a missing company cannot be what keeps
    // the follow from being stored.
    service.addCompany(TestService::company("Firma", 50, 15));
    EXPECT_EQ(service.get(GetParam()).status, 400) << GetParam();
    // This matters most for the request with ids 1 and -4: the valid first id must not be stored
    // before the second is refused.
    EXPECT_TRUE(service.store().followedBy("dev1").empty());
}

// The faults are missing or repeated parameters, an unknown system, ids that are not positive
// numbers, and %G1, which is no valid percent escape.
INSTANTIATE_TEST_SUITE_P(Following, BadFollowingInput,
                         testing::Values("/saveFavorites.php?token=dev1&os=Android",
                                         "/saveFavorites.php?zaznam[]=1&token=dev1&os=Windows",
                                         "/saveFavorites.php?zaznam[]=abc&token=dev1&os=Android",
                                         "/saveFavorites.php?zaznam[]=1&zaznam[]=-4&token=dev1&os=Android",
                                         "/saveFavorites.php?zaznam[]=1&token=dev1&token=dev2&os=Android",
                                         "/syncFavs.php?token=dev1&favs[]=1",
                                         "/push_read.php?device=dev1&id_notifikace=x",
                                         "/api/set/record-all-read/token=dev1&zaznam=abc",
                                         "/api/set/record-all-read/token=dev1&zaznam=%G1"));

} // namespace
