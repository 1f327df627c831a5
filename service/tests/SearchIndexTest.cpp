// The tables made from the company rows follow every kind of write: after each one the full-text index
// matches the rows exactly (the index's own integrity check compares them) and finds the new words, not
// the old ones, and the copy of the listed rows in spatial order holds exactly what the rows say, with
// their values rendered as they are now once the store has written or swept.
#include "api/CompanyJson.h"
#include "store/sqlite/SqliteConnection.h"
#include "store/sqlite/SqliteStore.h"
#include "support/ScratchSqliteFile.h"
#include "support/StoreImport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

class SearchIndex : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(store.open(file.string(), error)) << error;
        store.keepRendered(&CompanyJson::render, CompanyJson::kRenderedFormat);
        std::vector<CompanyImport> items(2);
        items[0].company = company("Pekárna U Kostela", "Čerstvý chléb", 50.01, 15.01);
        items[1].company = company("Kavárna Na Rohu", "Dorty", 50.02, 15.02);
        items[1].company.categoryId = 2;
        ASSERT_EQ(importAll(store, {{1, "Pekárna"}, {2, "Kavárna"}}, {}, items), StoreResult::Ok);
        ASSERT_TRUE(db.open(file.string(), error)) << error;
    }

    static Company company(const std::string& name, const std::string& info, double lat, double lon)
    {
        Company c;
        c.nazev = name;
        c.info = info;
        c.categoryId = 1;
        c.lat = lat;
        c.lon = lon;
        return c;
    }
    std::vector<std::int64_t> found(const std::string& text)
    {
        SearchQuery q;
        q.text = text;
        q.box = {50.0, 15.0, 100};
        std::vector<std::int64_t> ids;
        for (const auto& hit : store.search(q))
            ids.push_back(hit.company.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    void expectIndexMatchesRows()
    {
        EXPECT_TRUE(db.exec("INSERT INTO company_fts (company_fts) VALUES ('integrity-check')"));
        const std::string place = "SELECT place, id, category_id, gps_lat, gps_lon FROM company_place",
                          listed = "SELECT place, id, category_id, gps_lat, gps_lon FROM company_listed";
        for (const std::string& difference : {place + " EXCEPT " + listed, listed + " EXCEPT " + place}) {
            auto s = db.prepare(difference);
            EXPECT_FALSE(s.step()) << "company " << s.integer(1) << " differs: " << difference;
            EXPECT_FALSE(s.failed());
        }
        auto s = db.prepare("SELECT id, rendered FROM company_place");
        while (s.step()) {
            std::string now;
            CompanyJson::render(viewOf(*store.company(s.integer(0))), now);
            EXPECT_FALSE(s.isNull(1)) << "company " << s.integer(0) << " has no values";
            EXPECT_EQ(s.blob(1), now) << "company " << s.integer(0);
        }
    }
    // After a write beside the store: its sweep renders what the write left without values.
    void expectIndexMatchesRowsAfterSweep()
    {
        store.sweepCaches();
        expectIndexMatchesRows();
    }
    Company saved(std::int64_t id, const std::function<void(Company&)>& change)
    {
        auto c = *store.company(id);
        change(c);
        CompanyWrite write;
        write.visibility = true;
        EXPECT_EQ(store.saveCompany(c, write), StoreResult::Ok);
        return c;
    }

    ScratchSqliteFile file{"velmora-fts"};
    SqliteStore store;
    SqliteConnection db;
};

TEST_F(SearchIndex, FollowsSavesHidingPositionsNewCompaniesAndRenamedCategories)
{
    expectIndexMatchesRows();
    EXPECT_EQ(found("chleb"), std::vector<std::int64_t>{1});
    EXPECT_EQ(found("pekarna"), std::vector<std::int64_t>{1});

    saved(1, [](Company& c) { c.info = "Koláče a rohlíky"; });
    expectIndexMatchesRows();
    EXPECT_TRUE(found("chleb").empty());
    EXPECT_EQ(found("kolace"), std::vector<std::int64_t>{1});

    // A write the store did not make itself, then one that moves its caches on.
    ASSERT_TRUE(db.exec("UPDATE company SET category_id = 1 WHERE id = 2"));
    saved(2, [](Company& c) { c.telefon = "+420 777 123 456"; });
    expectIndexMatchesRows();
    EXPECT_EQ(found("pekarna"), (std::vector<std::int64_t>{1, 2}));

    saved(2, [](Company& c) { c.visible = false; });
    expectIndexMatchesRows();
    EXPECT_TRUE(found("dorty").empty());
    saved(2, [](Company& c) { c.visible = true; });
    EXPECT_EQ(found("dorty"), std::vector<std::int64_t>{2});

    // A company without a position is not searchable until it gets one.
    Company fresh = company("Řeznictví Novák", "Uzeniny", 0, 0);
    fresh.lat.reset();
    fresh.lon.reset();
    const auto id = store.createCompany(fresh);
    ASSERT_TRUE(id);
    expectIndexMatchesRows();
    EXPECT_TRUE(found("uzeniny").empty());
    ASSERT_TRUE(store.setMissingPosition(*id, 50.03, 15.03));
    expectIndexMatchesRows();
    EXPECT_EQ(found("uzeniny"), std::vector<std::int64_t>{*id});

    // A rating changes the row's rating and count through the ratings' own triggers.
    ASSERT_TRUE(db.exec("INSERT INTO user (id, email) VALUES (7, 'r@test.cz')"));
    ASSERT_TRUE(store.rate(7, 1, 4));
    expectIndexMatchesRows();

    // An INSERT OR REPLACE moves a row without the delete trigger.
    ASSERT_TRUE(db.exec("INSERT OR REPLACE INTO company (id, nazev, category_id, gps_lat, gps_lon, info) "
                        "SELECT id, nazev, category_id, gps_lat + 0.3, gps_lon - 0.2, info FROM company "
                        "WHERE id = 1"));
    expectIndexMatchesRowsAfterSweep();

    // A second import renaming a category indexes every company of it under the new name.
    ASSERT_EQ(store.importCatalogue({{1, "Pečivo"}}, {}, [](CompanyImport&) { return false; }, {}),
              StoreResult::Ok);
    expectIndexMatchesRows();
    EXPECT_EQ(found("pecivo"), (std::vector<std::int64_t>{1, 2, *id}));
    EXPECT_EQ(found("pekarna"), std::vector<std::int64_t>{1}); // by its name only now

    ASSERT_TRUE(db.exec("DELETE FROM company WHERE id = 2"));
    expectIndexMatchesRowsAfterSweep();
    EXPECT_TRUE(found("dorty").empty());
}

} // namespace
