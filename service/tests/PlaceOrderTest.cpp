// The copy of the listed rows in spatial order: the store finds a row under the same key the schema
// gives it, at the edges of the key's strips and steps and on both sides of the zero lines; a row its
// key does not find, or finds without rendered values, still comes, read by its id; values rendered in
// another form, or left out by a writer beside the store, are rendered again; and the category names
// the page shows (from memory) follow an import that renames them.
#include "store/sqlite/PlaceOrder.h"

#include "api/CompanyJson.h"
#include "store/sqlite/SqliteConnection.h"
#include "store/sqlite/SqliteStore.h"
#include "support/ScratchSqliteFile.h"
#include "support/StoreImport.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace {

class PlaceOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(store.open(file.string(), error)) << error;
        store.keepRendered(&CompanyJson::render, CompanyJson::kRenderedFormat);
        ASSERT_TRUE(db.open(file.string(), error)) << error;
    }

    // Companies north of 50/15 in a line, 100 m apart, nearest first.
    static std::vector<CompanyImport> inALine(std::size_t count)
    {
        std::vector<CompanyImport> items(count);
        for (std::size_t i = 0; i < count; ++i) {
            items[i].company.nazev = "Firma " + std::to_string(i);
            items[i].company.lat = 50.0 + 0.001 * static_cast<double>(i + 1);
            items[i].company.lon = 15.0;
        }
        return items;
    }
    // The page's companies as a reply writes them, with whether each came rendered.
    std::vector<std::pair<std::string, bool>> page(std::size_t count)
    {
        std::vector<std::pair<std::string, bool>> out;
        store.visitNearest({50.0, 15.0, 10}, 0, count, Store::Rows::Rendered,
                           [&](const CompanyView& c, double km) {
                               std::string json;
                               CompanyJson::write(c, km, "http://velmora.test", json);
                               out.emplace_back(json, !c.rendered.empty());
                           });
        return out;
    }
    // The copy's values of each listed company, none where it has none.
    std::vector<std::string> keptValues()
    {
        std::vector<std::string> out;
        auto s = db.prepare("SELECT rendered FROM company_place ORDER BY id");
        while (s.step())
            out.push_back(s.isNull(0) ? "none" : s.blob(0));
        return out;
    }
    std::vector<std::string> valuesOfTheRows()
    {
        std::vector<std::string> out;
        auto s = db.prepare("SELECT id FROM company_place ORDER BY id");
        while (s.step()) {
            out.emplace_back();
            CompanyJson::render(viewOf(*store.company(s.integer(0))), out.back());
        }
        return out;
    }

    ScratchSqliteFile file{"velmora-place"};
    SqliteStore store;
    SqliteConnection db;
};

TEST_F(PlaceOrderTest, TheStoreAndTheSchemaGiveARowTheSameKey)
{
    // Strip edges (0.01° of latitude), step edges (1/182° of longitude), values whose sum or product
    // rounds either way, the poles' and the date line's neighbourhoods and the four quarters.
    const std::vector<std::pair<double, double>> positions = {
        {50.0, 15.0},
        {50.01, 14.42},
        {49.99999999999, 12.5},
        {50.07, 14.41758241758},
        {48.9, 12.4},
        {51.1, 18.8},
        {-33.8688, 151.2093},
        {40.7128, -74.006},
        {-22.9068, -43.1729},
        {0.0001, -0.0001},
        {-0.0001, 0.0001},
        {89.99999, 179.99999},
        {-89.99999, -179.99999},
        {90.0, 180.0},
        {-90.0, -180.0},
        {35.0 + 1e-13, 139.0 - 1e-13},
        {0.29, 0.57},
        {-0.29, -0.57},
        {1.0 / 3.0, 2.0 / 3.0},
        {-1.0 / 7.0, -5.0 / 9.0},
    };
    std::vector<CompanyImport> items(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        items[i].company.id = static_cast<std::int64_t>(i + 1);
        items[i].company.nazev = "Firma " + std::to_string(i);
        items[i].company.lat = positions[i].first;
        items[i].company.lon = positions[i].second;
    }
    ASSERT_EQ(importAll(store, {}, {}, items), StoreResult::Ok);
    auto s = db.prepare("SELECT c.id, c.gps_lat, c.gps_lon, p.place FROM company c "
                        "LEFT JOIN company_place p ON p.id = c.id ORDER BY c.id");
    std::size_t rows = 0;
    while (s.step()) {
        ++rows;
        ASSERT_FALSE(s.isNull(3)) << "company " << s.integer(0) << " has no place";
        EXPECT_EQ(PlaceOrder::key(s.integer(0), s.real(1), s.real(2)), s.integer(3))
            << "at " << s.real(1) << ", " << s.real(2);
    }
    EXPECT_EQ(rows, positions.size());
    EXPECT_FALSE(PlaceOrder::key(1, 0, 15.0)) << "no position is listed";
    EXPECT_FALSE(PlaceOrder::key(1, 91.0, 15.0));
}

TEST_F(PlaceOrderTest, ARowItsKeyDoesNotFindOrFindsWithoutValuesIsReadByItsId)
{
    auto items = inALine(4);
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].company.nazev = "Firma \"" + std::to_string(i) + "\"";
        items[i].company.telefon = "+420 600 000 00" + std::to_string(i);
        items[i].company.urlImg = "/media/logo" + std::to_string(i) + ".jpg";
        // Values long enough to need more than one byte for their length.
        items[i].company.info = std::string(100 * i, 'x') + "\"\n" + std::string(90 * i, 'y');
    }
    ASSERT_EQ(importAll(store, {}, {}, items), StoreResult::Ok);
    const auto whole = page(10);
    ASSERT_EQ(whole.size(), 4u);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_TRUE(whole[i].second) << whole[i].first;
        const auto company = boost::json::parse(whole[i].first).as_object();
        EXPECT_EQ(company.at("info").as_string(), items[i].company.info);
        EXPECT_EQ(company.at("url_img").as_string(),
                  "http://velmora.test/media/logo" + std::to_string(i) + ".jpg");
        EXPECT_EQ(company.at("telefon").as_string(), items[i].company.telefon);
    }
    // The second one's copy is gone, the third one's is under another key, the fourth one's has no
    // values: all still come, as they came, from the rows.
    ASSERT_TRUE(db.exec("DELETE FROM company_place WHERE id = 2"));
    ASSERT_TRUE(db.exec("UPDATE company_place SET place = place + 1000, rendered = 'stale' WHERE id = 3"));
    ASSERT_TRUE(db.exec("UPDATE company_place SET rendered = NULL WHERE id = 4"));
    const auto after = page(10);
    ASSERT_EQ(after.size(), 4u);
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].first, whole[i].first);
        EXPECT_EQ(after[i].second, i == 0) << after[i].first;
    }
    // A page that ends at a row read by its id ends there.
    EXPECT_EQ(page(2).size(), 2u);
    EXPECT_EQ(page(3).back().first, whole[2].first);
}

TEST_F(PlaceOrderTest, ValuesOfAnotherFormOrLeftOutBesideTheStoreAreRenderedAgain)
{
    auto items = inALine(3);
    ASSERT_EQ(importAll(store, {}, {}, items), StoreResult::Ok);
    EXPECT_EQ(keptValues(), valuesOfTheRows());
    // A writer beside the store changes a row (its values are gone with the change) and another's
    // values in a form of some other build; the sweep renders the first, a start the second (the values
    // it drops are rendered as its change commits, and by the sweep past the first thousand).
    ASSERT_TRUE(db.exec("UPDATE company SET telefon = '+420 777 000 000' WHERE id = 1"));
    ASSERT_TRUE(db.exec("UPDATE company_place SET rendered = 'older form' WHERE id = 2"));
    ASSERT_TRUE(db.exec("UPDATE rendered_format SET version = 0"));
    EXPECT_EQ(keptValues()[0], "none");
    store.sweepCaches();
    EXPECT_NE(keptValues()[0], "none");
    EXPECT_EQ(keptValues()[1], "older form");
    SqliteStore restarted;
    std::string error;
    ASSERT_TRUE(restarted.open(file.string(), error)) << error;
    restarted.keepRendered(&CompanyJson::render, CompanyJson::kRenderedFormat);
    EXPECT_EQ(keptValues(), valuesOfTheRows());
}

TEST_F(PlaceOrderTest, APageShowsItsCategoriesNamesAsAnImportLeavesThem)
{
    auto items = inALine(3);
    items[0].company.categoryId = 1;
    items[1].company.categoryId = 2;
    // The third has no category: no name, as the join gave.
    ASSERT_EQ(importAll(store, {{1, "Pekárna"}, {2, "Kavárna"}}, {}, items), StoreResult::Ok);
    const auto names = [&] {
        std::vector<std::string> out;
        store.visitNearest({50.0, 15.0, 10}, 0, 10, Store::Rows::Rendered,
                           [&](const CompanyView& c, double) { out.emplace_back(c.kategorie); });
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Pekárna", "Kavárna", ""}));
    ASSERT_EQ(store.importCatalogue({{1, "Pečivo"}}, {}, [](CompanyImport&) { return false; }, {}),
              StoreResult::Ok);
    EXPECT_EQ(names(), (std::vector<std::string>{"Pečivo", "Kavárna", ""}));
}

} // namespace
