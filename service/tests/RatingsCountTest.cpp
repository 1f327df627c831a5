// A company's number of ratings is kept in its row by the ratings' own writes: it must match a count of
// the ratings after an import, a new rating, a changed one, a removed user's ratings, and in a file that
// was made before the row kept it.
#include "store/sqlite/SqliteConnection.h"
#include "store/sqlite/SqliteStore.h"
#include "support/ScratchSqliteFile.h"
#include "support/StoreImport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class RatingsCount : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = std::make_unique<SqliteStore>();
        std::string error;
        ASSERT_TRUE(store->open(file.string(), error)) << error;
        std::vector<User> users;
        for (std::int64_t id = 1; id <= 3; ++id)
            users.push_back({id, "u" + std::to_string(id) + "@test.cz", "", "", "", "", ""});
        std::vector<CompanyImport> items(3);
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i].company.nazev = "Firma " + std::to_string(i);
            items[i].company.lat = 50.0 + 0.01 * static_cast<double>(i);
            items[i].company.lon = 15.0;
        }
        // User 1 rates the first company twice: the import keeps the later rating only.
        items[0].ratings = {{1, 5}, {2, 4}, {3, 3}, {1, 2}};
        items[1].ratings = {{2, 1}};
        ASSERT_EQ(importAll(*store, {}, users, items), StoreResult::Ok);
        ASSERT_TRUE(db.open(file.string(), error)) << error;
    }

    // The count each company shows, against a count of its ratings.
    void expectCounts(const std::vector<std::int64_t>& expected)
    {
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto id = static_cast<std::int64_t>(i + 1);
            const auto c = store->company(id);
            ASSERT_TRUE(c);
            EXPECT_EQ(c->ratingsCount, expected[i]) << "company " << id;
            auto s = db.prepare("SELECT COUNT(*) FROM rating WHERE company_id = ?1");
            ASSERT_TRUE(s.bind(1, id).step());
            EXPECT_EQ(s.integer(0), expected[i]) << "company " << id;
        }
        std::size_t visited = 0;
        store->visitNearest({50.0, 15.0, 10}, 0, 10, Store::Rows::Fields, [&](const CompanyView& c, double) {
            ++visited;
            EXPECT_EQ(c.ratingsCount, expected[static_cast<std::size_t>(c.id - 1)]) << "company " << c.id;
        });
        EXPECT_EQ(visited, expected.size());
    }

    ScratchSqliteFile file{"velmora-ratings"};
    std::unique_ptr<SqliteStore> store;
    SqliteConnection db;
};

TEST_F(RatingsCount, FollowsImportNewAndChangedRatingsAndARemovedUser)
{
    expectCounts({3, 1, 0});
    ASSERT_TRUE(store->rate(1, 3, 5));
    ASSERT_TRUE(store->rate(1, 3, 2)) << "a changed rating is still one";
    expectCounts({3, 1, 1});
    ASSERT_EQ(store->removeUser(2), StoreResult::Ok);
    expectCounts({2, 0, 1});
}

TEST_F(RatingsCount, AFileFromBeforeTheCountIsCountedAtItsFirstStart)
{
    store.reset();
    ASSERT_TRUE(db.exec(
        "DROP TRIGGER company_place_insert; DROP TRIGGER company_place_update; "
        "DROP TRIGGER company_place_delete; DROP TABLE company_place; DROP VIEW company_listed; "
        "DROP TABLE rendered_format; "
        "DROP TRIGGER rating_count_insert; DROP TRIGGER rating_count_delete; "
        "DROP TRIGGER rating_count_move; ALTER TABLE company DROP COLUMN ratings_count; "
        "DROP TABLE admin_audit; ALTER TABLE company DROP COLUMN hidden_reason; "
        "ALTER TABLE company DROP COLUMN owner_visible; "
        "ALTER TABLE company DROP COLUMN message_limit_lifted_until; "
        "ALTER TABLE user DROP COLUMN disabled; DROP TABLE company_fts_vocab; PRAGMA user_version = 5"));
    store = std::make_unique<SqliteStore>();
    std::string error;
    ASSERT_TRUE(store->open(file.string(), error)) << error;
    expectCounts({3, 1, 0});
    ASSERT_TRUE(store->rate(3, 3, 4));
    expectCounts({3, 1, 1});
}

} // namespace
