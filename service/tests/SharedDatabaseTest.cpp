// Two instances of the service on one PostgreSQL database: what one writes, the other answers at once;
// what one caches follows the other's writes; limits and deliveries count once for both.
#include "api/MySqlTime.h"
#include "auth/Md5.h"
#include "support/Eventually.h"
#include "support/IdleWorker.h"
#include "support/StoreImport.h"
#include "support/TestService.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// The members are built in declaration order and destroyed in reverse, so first exists before
// second is made from it and outlives it. Swapping the two lines would hand second an object that
// is not yet constructed.
class SharedDatabase : public testing::Test {
protected:
    TestService first;
    TestService second{first};

    // The text of this request is the same on every call, which lets a test repeat it and be
    // answered from the reply cache, then send it once more to see whether that cache was dropped.
    static std::string catalogue()
    {
        return "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=25&"
               "square=10";
    }
};

TEST_F(SharedDatabase, AFollowThroughOneIsSeenThroughTheOtherAtOnce)
{
    const auto owned = first.premiumCompanyWithOwner();
    ASSERT_EQ(first.get("/saveFavorites.php?zaznam[]=" + std::to_string(owned.id) + "&token=dev-1&os=Android")
                  .status,
              200);
    // There is no eventually() around the reads in this test: what one instance stored must be
    // visible through the other on the very next call.
    EXPECT_EQ(second.store().followedBy("dev-1"), std::vector<std::int64_t>{owned.id});
    // The owner logged in through the first; the second takes the token and reaches the follower.
    EXPECT_EQ(second
                  .get("/sendNotification.php?zaznam_id=" + std::to_string(owned.id) +
                       "&message=Dnes%20zav%C5%99eno&token=" + owned.loginToken)
                  .status,
              200);
    // The join narrows the count to rows queued for this one device, so the answer is exactly one.
    // sqlValue is compared as text, hence the quoted number.
    EXPECT_EQ(first.sqlValue("SELECT COUNT(*) FROM push_outbox o JOIN device d ON d.id = o.device_id "
                             "WHERE d.token = 'dev-1'"),
              "1");
    ASSERT_EQ(
        first.get("/removeFavorites.php?zaznam[]=" + std::to_string(owned.id) + "&token=dev-1&os=Android")
            .status,
        200);
    EXPECT_TRUE(second.store().followedBy("dev-1").empty());
}

TEST_F(SharedDatabase, ACatalogueCachedByOneShowsASaveThroughTheOther)
{
    const auto id = first.addCompany(TestService::company("Pekárna U Mlýna", 50.001, 15.001));
    // This first request also fills the cache. The body is kept so that the repeat below can be
    // compared with it byte for byte.
    const auto before = first.get(catalogue());
    ASSERT_NE(before.body.find("Pekárna U Mlýna"), std::string::npos) << before.body;
    ASSERT_EQ(first.get(catalogue()).body, before.body); // now answered from the first's cache
    // The first keeps the word's matches as well; another square asks them again past the reply cache.
    const auto search = [&](const std::string& word, int square) {
        return first
            .get("/search.2.0.5.php?fulltext=" + word +
                 "&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=" + std::to_string(square))
            .body;
    };
    ASSERT_NE(search("mlyna", 10).find("U Mlýna"), std::string::npos);

    // The generation has to be read before the save. Read afterwards, it might already include the
    // change, and the wait below for a different value would run out.
    const auto generation = first.store().catalogueGeneration();
    // The copy keeps the id of the stored company, so the save changes that company instead of
    // adding another.
    Company renamed = *second.store().company(id);
    renamed.nazev = "Pekárna Na Návsi";
    ASSERT_EQ(second.store().saveCompany(renamed, {}), StoreResult::Ok);
    // The first hears of the save from the database (not from its cache running out of time).
    ASSERT_TRUE(eventually([&] { return first.store().catalogueGeneration() != generation; }));
    EXPECT_NE(first.get(catalogue()).body.find("Na Návsi"), std::string::npos) << first.get(catalogue()).body;
    EXPECT_NE(search("navsi", 10).find("Na Návsi"), std::string::npos);
    // The check looks for the id, not the old name: if stale word matches still led to this
    // company, it would be listed under its new name, and a search of the reply for "U Mlýna"
    // would miss that.
    EXPECT_EQ(search("mlyna", 11).find("\"id\":" + std::to_string(id)), std::string::npos)
        << search("mlyna", 11);
}

// The first keeps the values of the rows it lists; each edit through the second (or beside both) is in
// the first's next list once the database's word of it has arrived, never the kept values of before.
TEST_F(SharedDatabase, AnEditThroughOneIsListedThroughTheOtherAtOnceNotFromItsKeptValues)
{
    auto bakery = TestService::company("Pekárna U Mlýna", 50.001, 15.001);
    bakery.telefon = "111 111 111";
    const auto id = first.addCompany(bakery);
    const auto hits = [this] { return first.store().rowCacheStats().value_or(CacheStats{}).hits; };
    int square = 10; // another square for each list, past the reply cache
    const auto list = [&] {
        return first
            .get("/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=25&"
                 "square=" +
                 std::to_string(square++))
            .body;
    };
    const auto edit = [this, id](const std::function<void(Company&)>& change) {
        Company c = *second.store().company(id);
        change(c);
        ASSERT_EQ(second.store().saveCompany(c, {}), StoreResult::Ok);
    };
    struct Change {
        const char* name;
        std::function<void()> make;
        std::string shown;
        std::string gone;
    };
    const std::vector<Change> changes = {
        {"renamed", [&] { edit([](Company& c) { c.nazev = "Pekárna Na Návsi"; }); }, "Na Návsi", "U Mlýna"},
        {"a new phone", [&] { edit([](Company& c) { c.telefon = "222 222 222"; }); }, "222 222 222",
         "111 111 111"},
        {"rated beside both",
         [&] { second.sql("UPDATE company SET rating = 4.5, ratings_count = 2 WHERE id = " + std::to_string(id)); },
         "\"hodnoceni\":4.5", "\"hodnoceni\":0"},
        {"hidden by the operator", [&] {
             const AuditEntry audit{0, 0, "operator", "hide-company", "company " + std::to_string(id), "spam", id};
             ASSERT_EQ(second.store().setOperatorHidden(id, "spam", audit), StoreResult::Ok);
         },
         "\"kovalith\":[]", "Pekárna"},
    };
    // The database's word of the company just added may still be on its way, and drops what the first
    // kept of it when it comes: wait until the rows stay kept.
    ASSERT_TRUE(eventually([&] {
        const auto before = hits();
        list();
        return hits() > before;
    }));
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        ASSERT_NE(list().find(change.gone), std::string::npos);
        const auto before = hits();
        ASSERT_NE(list().find(change.gone), std::string::npos);
        EXPECT_GT(hits(), before) << "the second list is written from the kept values";
        const auto generation = first.store().catalogueGeneration();
        change.make();
        ASSERT_TRUE(eventually([&] { return first.store().catalogueGeneration() != generation; }));
        const auto after = list();
        EXPECT_NE(after.find(change.shown), std::string::npos) << after;
        EXPECT_EQ(after.find(change.gone), std::string::npos) << after;
    }
}

// What an instance lists around the centre: nearest first, with jobs only, and in the second category.
struct Lists {
    std::vector<std::int64_t> nearest, jobs, secondCategory;
    // The defaulted comparison goes through the vectors element by element, so order counts: {3,
    // 2} differs from {2, 3}. That is how the tests check nearest first.
    bool operator==(const Lists&) const = default;
};

// Used by gtest and by the failure messages below to show the lists in readable form, for example
// "nearest [ 3 1 2 ] jobs [ 2 ] second category [ 3 ]".
std::ostream& operator<<(std::ostream& out, const Lists& lists)
{
    const auto put = [&out](const char* name, const std::vector<std::int64_t>& ids) {
        out << name << " [";
        for (const auto id : ids)
            out << ' ' << id;
        out << " ] ";
    };
    put("nearest", lists.nearest);
    put("jobs", lists.jobs);
    put("second category", lists.secondCategory);
    return out;
}

// Sends three separate requests, one for each list, so the result is not a single snapshot: a
// change arriving between them can show in one list and not yet in another. Callers that wait for
// another instance's change therefore repeat the whole call inside eventually().
Lists listed(TestService& service)
{
    const auto ids = [&](const std::string& target) {
        std::vector<std::int64_t> out;
        // The reply needs a name of its own, because the loop below walks an array that lives
        // inside it.
        const auto reply = service.getJson(target);
        for (const auto& c : reply.at("kovalith").as_array())
            out.push_back(c.at("id").as_int64());
        return out;
    };
    const std::string around = "gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=10";
    return {ids("/json.2.0.5.php?beginWith=0&showCount=25&" + around),
            ids("/search.2.0.5.php?fulltext=&prace=true&" + around),
            ids("/search.2.0.5.php?fulltext=&prace=false&cat=2&" + around)};
}

TEST_F(SharedDatabase, APositionChangeThroughOneIsListedNearestFirstThroughTheOther)
{
    // The companies lie due north of the centre at latitudes 50.01, 50.02 and 50.03, roughly 1.1,
    // 2.2 and 3.3 km away, so at the start the order by distance is the order of the ids.
    std::vector<CompanyImport> items(3);
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].company =
            TestService::company("Pekárna " + std::to_string(i + 1), 50 + 0.01 * double(i + 1), 15);
        items[i].company.id = static_cast<std::int64_t>(i + 1);
        items[i].company.categoryId = 1;
    }
    // Category 2 is imported with no company in it, so that the later step which re-categorises
    // company 3 has a category to point to.
    ASSERT_EQ(importAll(first.store(), {{1, "Pekárny"}, {2, "Kavárny"}}, {}, items), StoreResult::Ok);
    ASSERT_TRUE(eventually([&] { return listed(second) == Lists{{1, 2, 3}, {}, {}}; })) << listed(second);

    // Each change is made through the second (or beside both, where the service has no write for it),
    // after the first has listed, and so cached, the state before it.
    const auto save = [this](std::int64_t id, const std::function<void(Company&)>& edit, CompanyWrite write) {
        // The company is read again for each save, so the effects of earlier steps are carried
        // along and a step alters just the fields its edit touches.
        Company c = *second.store().company(id);
        edit(c);
        // A failed ASSERT returns from this lambda and not from the test, so the loop below goes
        // on and compares the lists as well.
        ASSERT_EQ(second.store().saveCompany(c, write), StoreResult::Ok);
    };
    const CompanyWrite plain, visibility{.visibility = true}, jobs{.jobs = true};
    struct Change {
        const char* name;
        std::function<void()> make;
        bool throughTheSecond;
        Lists expected;
    };
    // The steps build on one another, and each expected value is the state after that step and
    // those before it. Reordering, removing or inserting one means working out the later lists
    // again.
    const std::vector<Change> changes = {
        {"moved out of the square",
         [&] {
             // Latitude 49.2 is 0.8 degrees south of the centre, close to 90 km, which is far
             // outside the requested square.
             save(
                 1, [](Company& c) { c.lat = 49.2, c.lon = 16.6; }, plain);
         },
         true,
         {{2, 3}, {}, {}}},
        {"moved nearest",
         [&] {
             // From 50.03 to 50.001 brings company 3 to about 0.1 km from the centre, ahead of
             // company 2 at 50.02.
             save(
                 3, [](Company& c) { c.lat = 50.001; }, plain);
         },
         true,
         {{3, 2}, {}, {}}},
        {"hidden",
         [&] {
             save(
                 2, [](Company& c) { c.visible = false; }, visibility);
         },
         true,
         {{3}, {}, {}}},
        {"shown",
         [&] {
             save(
                 2, [](Company& c) { c.visible = true; }, visibility);
         },
         true,
         {{3, 2}, {}, {}}},
        {"given jobs",
         [&] {
             save(
                 2, [](Company& c) { c.prace = true; }, jobs);
         },
         true,
         {{3, 2}, {2}, {}}},
        {"re-categorised",
         [&] { second.sql("UPDATE company SET category_id = 2 WHERE id = 3"); },
         false,
         {{3, 2}, {2}, {3}}},
        {"moved back into the square",
         [&] {
             // Latitude 50.015 falls between company 3 at 50.001 and company 2 at 50.02, which
             // puts company 1 in the middle: 3, 1, 2.
             save(
                 1, [](Company& c) { c.lat = 50.015, c.lon = 15; }, plain);
         },
         true,
         {{3, 1, 2}, {2}, {3}}},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        // The result is dropped on purpose: the call makes the first hold the state before the
        // change. Without it, the first could read the new state afresh and the step would prove
        // nothing about its cache.
        listed(first);
        change.make();
        // A change made by plain SQL does not pass through the second's store, so the second is
        // not expected to know of it at once.
        if (change.throughTheSecond)
            EXPECT_EQ(listed(second), change.expected); // its own write, at once
        EXPECT_TRUE(eventually([&] { return listed(first) == change.expected; })) << listed(first);
    }
}

// More companies than one notification can name: the others read every position again.
TEST_F(SharedDatabase, AStatementChangingThousandsOfCompaniesIsListedThroughTheOther)
{
    // Latitudes run from 50 to 50.02999, so the farthest company is some 3.3 km away and the whole
    // set fits in the square. Company 1 sits exactly at the centre.
    std::vector<CompanyImport> items(3000);
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].company =
            TestService::company("Pekárna " + std::to_string(i + 1), 50 + 0.00001 * double(i), 15);
        items[i].company.id = static_cast<std::int64_t>(i + 1);
    }
    ASSERT_EQ(importAll(first.store(), {}, {}, items), StoreResult::Ok);
    // Of the 3000 companies a reply lists 25, the showCount of the request, so a full page is the
    // sign that the import has arrived.
    ASSERT_TRUE(eventually([&] { return listed(second).nearest.size() == 25; }));
    // One statement hides 2999 companies and leaves company 1 as the sole one to list.
    second.sql("UPDATE company SET visible = 0 WHERE id > 1");
    EXPECT_TRUE(eventually([&] { return listed(first).nearest == std::vector<std::int64_t>{1}; }))
        << listed(first);
    EXPECT_TRUE(eventually([&] { return listed(second).nearest == std::vector<std::int64_t>{1}; }))
        << listed(second);
}

TEST_F(SharedDatabase, ARenamedCategoryIsListedByItsNewNameThroughBoth)
{
    CompanyImport item;
    item.company = TestService::company("Pekárna U Mlýna", 50.001, 15.001);
    item.company.id = 1;
    item.company.categoryId = 1;
    ASSERT_EQ(importAll(first.store(), {{1, "Pekárny"}}, {}, {item}), StoreResult::Ok);
    // An empty listing gives an empty string instead of failing on element 0, so eventually() can
    // simply ask again.
    const auto category = [](TestService& service) {
        const auto reply = service.getJson("/json.2.0.5.php?beginWith=0&showCount=25&gps_lat_a=50&gps_lat_b=&"
                                           "gps_lon_a=15&gps_lon_b=&square=10");
        const auto& listed = reply.at("kovalith").as_array();
        return listed.empty() ? std::string{} : std::string(listed[0].at("kategorie").as_string());
    };
    // Both instances must have listed the old name before it changes. Otherwise one of them could
    // pass by reading the new name for the first time.
    ASSERT_TRUE(eventually([&] { return category(first) == "Pekárny" && category(second) == "Pekárny"; }));
    first.sql("UPDATE category SET nazev = 'Pekařství' WHERE id = 1");
    EXPECT_TRUE(eventually([&] { return category(first) == "Pekařství"; })) << category(first);
    EXPECT_TRUE(eventually([&] { return category(second) == "Pekařství"; })) << category(second);
}

TEST_F(SharedDatabase, ALoginLockoutCountsFailuresThroughBoth)
{
    first.addUser("jana@test.cz", "spravne heslo");
    // Returns the HTTP status alone. A wrong password also gets 200, so the status tells a locked
    // login (429) from an attempt that was still considered.
    auto login = [](TestService& service, const std::string& password) {
        return service.get("/checkUserHash.2.0.1.php?user=jana%40test.cz&pass=" + Md5::hex(password)).status;
    };
    // Ten failures in all, half through each: neither instance saw ten of its own.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(login(i % 2 ? first : second, "spatne " + std::to_string(i)), 200);
    // The password is the right one here, so the refusal can come from the shared count of
    // failures and not from a mismatch.
    EXPECT_EQ(login(first, "spravne heslo"), 429);
    EXPECT_EQ(login(second, "spravne heslo"), 429);
}

TEST_F(SharedDatabase, EachQueuedDeliveryGoesToOneWorkerOnly)
{
    const auto owned = first.premiumCompanyWithOwner();
    constexpr int kDevices = 60;
    for (int i = 0; i < kDevices; ++i)
        ASSERT_EQ(first.store().follow("device-" + std::to_string(i), "Android", {owned.id}),
                  StoreResult::Ok);
    const std::int64_t now = std::time(nullptr);
    const auto sent = first.store().sendToFollowers(owned.id, "Čerstvý chléb", "{}", now, now - 86400, 5);
    ASSERT_EQ(sent.result, StoreResult::Ok);
    // One delivery per follower is queued, which fixes the total that the two workers must share
    // out between them.
    ASSERT_EQ(sent.deliveries, kDevices);

    // Both instances claim small batches at once, as their delivery workers do.
    std::mutex mutex;
    std::vector<std::int64_t> claimed;
    auto work = [&](TestService& service) {
        for (;;) {
            const auto batch = service.store().claimPushDeliveries("android", now, now + 600, 4);
            if (batch.empty())
                return;
            // The lock is taken after the claim and released at the end of each round. Held across
            // claimPushDeliveries, it would make the two instances take turns, and the claims
            // would no longer overlap.
            const std::lock_guard lock(mutex);
            for (const auto& d : batch)
                claimed.push_back(d.id);
        }
    };
    // std::thread copies its arguments, so std::ref is needed for the workers to use the fixture's
    // own instances.
    std::thread a(work, std::ref(first)), b(work, std::ref(second));
    a.join();
    b.join();
    // Both threads have been joined, so the list can be read without the mutex. Sorting brings
    // equal ids side by side, which adjacent_find relies on to spot a delivery claimed twice.
    std::sort(claimed.begin(), claimed.end());
    EXPECT_EQ(claimed.size(), std::size_t{kDevices});
    EXPECT_EQ(std::adjacent_find(claimed.begin(), claimed.end()), claimed.end())
        << "a delivery was claimed twice";
}

TEST_F(SharedDatabase, AWordSavedThroughOneIsMeantByAMistypedSearchThroughTheOther)
{
    const auto id = first.addCompany(TestService::company("Cukrárna Sladká", 50.001, 15.001));
    const std::string mistyped =
        "/search.2.0.5.php?fulltext=zmrzlinarma&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&"
        "gps_lon_b=&square=10&prace=false";
    ASSERT_EQ(second.getJson(mistyped).at("kovalith").as_array().size(), 0u);
    auto company = first.store().company(id);
    ASSERT_TRUE(company);
    company->nazev = "Zmrzlinárna Sladká";
    ASSERT_EQ(first.store().saveCompany(*company, {}), StoreResult::Ok);
    EXPECT_TRUE(eventually([&] { return second.getJson(mistyped).at("kovalith").as_array().size() == 1; }));
}

TEST_F(SharedDatabase, NewOpeningHoursThroughOneListTheCompanyOpenThroughTheOther)
{
    const auto id = first.addCompany(TestService::company("Pekárna U Mlýna", 50.001, 15.001));
    const auto openOnSunday = [&] {
        std::vector<std::int64_t> out;
        second.store().visitNearest({50.0, 15.0, 10}, 0, 10, Store::Rows::Fields, 6 * 24 * 60 + 12 * 60,
                                    [&](const CompanyView& c, double) { out.push_back(c.id); });
        return out;
    };
    ASSERT_TRUE(openOnSunday().empty());
    ASSERT_EQ(first.store().saveOpeningHours(id, std::vector<OpeningDay>(7, {"9:00", "18:00"})),
              StoreResult::Ok);
    EXPECT_TRUE(eventually([&] { return openOnSunday() == std::vector<std::int64_t>{id}; }));
}

TEST_F(SharedDatabase, HoursChangedThroughOneWithinTheMinuteChangeWhoIsOpenThroughTheOther)
{
    // One bakery of four open at Sunday noon: few enough for the open companies' tree; a search for the
    // word keeps its matches. Both must follow hours changed through the other instance, at that very
    // minute, as soon as its notification is heard.
    constexpr int kSundayNoon = 6 * 24 * 60 + 12 * 60;
    const std::vector<OpeningDay> open(7, {"9:00", "18:00"}), closed(7, {"0:00", "0:00"});
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 4; ++i) {
        ids.push_back(
            first.addCompany(TestService::company("Pekárna " + std::to_string(i), 50.001 + i * 0.001, 15.0)));
        ASSERT_EQ(first.store().saveOpeningHours(ids.back(), i == 0 ? open : closed), StoreResult::Ok);
    }
    const auto listed = [&] {
        std::vector<std::int64_t> out;
        second.store().visitNearest({50.0, 15.0, 10}, 0, 10, Store::Rows::Fields, kSundayNoon,
                                    [&](const CompanyView& c, double) { out.push_back(c.id); });
        return out;
    };
    const auto found = [&] {
        SearchQuery query;
        query.text = "pekarna";
        query.box = {50.0, 15.0, 10};
        query.openAt = kSundayNoon;
        std::vector<std::int64_t> out;
        second.store().visitSearch(query, Store::Rows::Fields,
                                   [&](const CompanyView& c, double) { out.push_back(c.id); });
        return out;
    };
    ASSERT_TRUE(eventually([&] { return listed() == std::vector<std::int64_t>{ids[0]}; }));
    ASSERT_EQ(found(), std::vector<std::int64_t>{ids[0]});
    ASSERT_EQ(first.store().saveOpeningHours(ids[2], open), StoreResult::Ok);
    EXPECT_TRUE(eventually([&] {
        return listed() == std::vector<std::int64_t>{ids[0], ids[2]} &&
               found() == std::vector<std::int64_t>{ids[0], ids[2]};
    }));
    ASSERT_EQ(first.store().saveOpeningHours(ids[0], closed), StoreResult::Ok);
    EXPECT_TRUE(eventually([&] {
        return listed() == std::vector<std::int64_t>{ids[2]} && found() == std::vector<std::int64_t>{ids[2]};
    }));
}

} // namespace

namespace {

TEST_F(SharedDatabase, AMessageQueuedThroughOneWakesTheOthersIdleWorker)
{
    const auto owned = first.premiumCompanyWithOwner();
    ASSERT_EQ(first.store().follow("fcm-1", "Android", {owned.id}), StoreResult::Ok);
    IdleWorker worker(second.store());
    const std::int64_t now = std::time(nullptr);
    ASSERT_EQ(first.store().sendToFollowers(owned.id, "ahoj", "{}", now, now - 86400, 5).deliveries, 1);
    EXPECT_TRUE(eventually([&] { return worker.transport().given().size() == 1; }));
}

} // namespace
