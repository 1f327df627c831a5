#include "encoding/Base64.h"
#include "http/QueryParser.h"
#include "pictures/UploadedPicture.h"
#include "store/Store.h"
#include "support/Eventually.h"
#include "support/SaveRequest.h"
#include "support/ServiceProcess.h"
#include "support/TestDatabase.h"
#include "support/TestJpeg.h"
#include "support/TestService.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kDay = 86400;

// The sweep runs when the test asks: a test service has no schedule of its own.
class StoreSweep : public testing::Test {
protected:
    std::string upload(const std::string& key, int width)
    {
        SaveRequest save(company.id);
        save.add(key == "img" ? "first" : "second", "1").add("token", company.loginToken);
        const auto reply =
            service.http().post(save.target(key == "img" ? "/mobileEdit2.0.4.php" : "/mobileEdit2.0.7.php"),
                                key + "=" + QueryParser::encode(Base64::encode(TestJpeg::make(width, 48))));
        EXPECT_EQ(reply.status, 200) << reply.body;
        return service.sqlValue(std::string("SELECT ") + (key == "img" ? "url_img" : "nabidka_url") +
                                " FROM company WHERE id = " + std::to_string(company.id));
    }
    int served(const std::string& address) { return service.get(address).status; }
    Store::Swept sweep(std::int64_t now)
    {
        const auto swept =
            service.store().sweepExpired({now, 30 * kDay, std::string(UploadedPicture::kPathPrefix),
                                          std::string(UploadedPicture::kPathSuffix)});
        EXPECT_TRUE(swept.has_value());
        return swept.value_or(Store::Swept{});
    }

    TestService service;
    TestService::OwnedCompany company = service.premiumCompanyWithOwner();
};

TEST_F(StoreSweep, RemovesWhatIsOfNoUsePastTheRetentionAndNothingAnOwnerCanStillSee)
{
    const std::string replaced = upload("img", 64);
    const std::string logo = upload("img", 72);
    const std::string offer = upload("imgNabidka", 80);
    ASSERT_NE(replaced, logo);
    service.registerAndFollow("android", "device-1", company.id);
    service.sendToFollowers(company, "Dnes");
    service.sendToFollowers(company, "Zitra");
    service.sql(
        "UPDATE push_outbox SET state = 'sent', sent_at = 1000 WHERE id = (SELECT MIN(id) FROM push_outbox)");
    const std::int64_t now = std::time(nullptr);
    service.sql("INSERT INTO password_reset (token_hash, user_id, expires_at) SELECT token_hash, user_id, " +
                std::to_string(now + 3600) + " FROM login_token");

    // Within the retention nothing goes but the push delivered long ago.
    const Store::Swept early = sweep(now);
    EXPECT_EQ(early.pictures + early.tokens + early.resetLinks, 0u);
    EXPECT_EQ(early.deliveries, 1u);

    // Two months on, the owner's login token (unused for 30 days, and 30 more kept), the reset link and
    // the replaced picture go; the pictures the company names stay.
    const Store::Swept later = sweep(now + 31 * kDay + 30 * kDay);
    EXPECT_EQ(later.pictures, 1u);
    EXPECT_EQ(later.resetLinks, 1u);
    EXPECT_EQ(later.tokens, 1u);
    EXPECT_EQ(later.deliveries, 0u);
    EXPECT_EQ(served(replaced), 404);
    EXPECT_EQ(served(logo), 200);
    EXPECT_EQ(served(offer), 200);
    EXPECT_EQ(service.sqlValue("SELECT COUNT(*) FROM push_outbox WHERE state = 'pending'"), "1");
    EXPECT_EQ(service.sqlValue("SELECT COUNT(*) FROM picture"), "2");
}

TEST_F(StoreSweep, APictureUploadedAgainIsFreshAgain)
{
    const std::string first = upload("img", 64);
    upload("img", 72);
    service.sql("UPDATE picture SET stored_at = 1000");
    upload("img", 64); // the same bytes: the first address again, named and fresh
    const std::int64_t now = std::time(nullptr);
    EXPECT_EQ(sweep(now).pictures, 1u); // the one in between
    EXPECT_EQ(served(first), 200);
    EXPECT_EQ(service.sqlValue("SELECT COUNT(*) FROM picture WHERE stored_at > 1000"), "1");
}

// The real service killed with SIGKILL while its first sweep removes thousands of pictures, and started
// again: each batch went whole or not at all, the pictures a company names are all there, and the
// second start finishes the work.
TEST(StoreSweepKilled, LeavesEveryNamedPictureAndFinishesAtTheNextStart)
{
    const fs::path folder = fs::temp_directory_path() / ("velmora-sweep-kill-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    TestDatabase database(folder.string());
    const std::string named(64, 'a'), offer(64, 'b');
    {
        std::ofstream data(folder / "data.json");
        data << R"({"categories": [], "users": [], "companies": [{"id": 10, "nazev": "Pekárna", )"
             << R"("url_img": "/media/pictures/)" << named << R"(.jpg", "nabidkaUrl": "/media/pictures/)"
             << offer << R"(.jpg"}]})";
    }
    ServiceProcess import;
    ASSERT_EQ(import.run({"import", "--db", database.address(), (folder / "data.json").string()}), 0)
        << import.output();
    constexpr int kUnnamed = 20000;
    if (TestDatabase::postgres())
        database.sql(
            "INSERT INTO picture (hash, content_type, width, height, bytes, stored_at) "
            "SELECT lpad(to_hex(n), 64, '0'), 'image/jpeg', 1, 1, '\\x00', 0 FROM generate_series(1, " +
            std::to_string(kUnnamed) + ") n");
    else
        database.sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(kUnnamed) +
                     ") INSERT INTO picture (hash, content_type, width, height, bytes, stored_at) "
                     "SELECT printf('%064x', i), 'image/jpeg', 1, 1, x'00', 0 FROM n");
    for (const auto& hash : {named, offer})
        database.sql("INSERT INTO picture (hash, content_type, width, height, bytes, stored_at) VALUES ('" +
                     hash + "', 'image/jpeg', 1, 1, " + (TestDatabase::postgres() ? "'\\x00'" : "x'00'") +
                     ", 0)");
    const auto count = [&] { return std::stoi(database.sql("SELECT COUNT(*) FROM picture").at(0).at(0)); };
    ASSERT_EQ(count(), kUnnamed + 2);

    const std::vector<std::string> serve{"serve",
                                         "--listen",
                                         "127.0.0.1:0",
                                         "--db",
                                         database.address(),
                                         "--outbox",
                                         (folder / "outbox").string(),
                                         "--retention-days",
                                         "0"};
    {
        ServiceProcess service;
        ASSERT_TRUE(service.start(serve));
        // Killed as soon as the first batch has gone.
        while (count() == kUnnamed + 2)
            std::this_thread::yield();
        service.signal(SIGKILL);
        service.wait();
    }
    const int left = count();
    EXPECT_EQ((kUnnamed + 2 - left) % 500, 0) << left; // whole batches only
    EXPECT_EQ(database.sql("SELECT COUNT(*) FROM picture WHERE hash IN ('" + named + "', '" + offer + "')")
                  .at(0)
                  .at(0),
              "2");

    ServiceProcess again;
    ASSERT_TRUE(again.start(serve));
    EXPECT_TRUE(eventually([&] { return count() == 2; }));
    HttpClient http(again.port());
    EXPECT_EQ(http.get("/media/pictures/" + named + ".jpg").status, 200);
    EXPECT_EQ(http.get("/media/pictures/" + offer + ".jpg").status, 200);
    EXPECT_EQ(http.get("/media/pictures/" + std::string(63, '0') + "1.jpg").status, 404);
    again.signal(SIGTERM);
    EXPECT_EQ(again.wait(), 0);
    if (!TestDatabase::postgres())
        EXPECT_EQ(database.sql("PRAGMA integrity_check").at(0).at(0), "ok");
    fs::remove_all(folder);
}

} // namespace
