/*
 * Runs text searches through /search.2.0.5.php around the point 50, 15 and compares the returned
 * company ids, order included. SetUp gives each test the same two categories and four companies,
 * and the search helper turns a query into the ids of its reply. Most expectations follow from the
 * companies' distances to that point.
 */
#include "support/TestService.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace json = boost::json;

namespace {

class Search : public testing::Test {
protected:
    void SetUp() override
    {
        // The company source returns false at once, so this brings in just the categories that the
        // companies below refer to.
        service.store().importCatalogue({{1, "Pekárna"}, {2, "Restaurace"}}, {},
                                        [](CompanyImport&) { return false; }, {});
        // By distance the order is 3, 1, 2, with company 4 well over 100 km away; it differs from
        // the id order, so a list sorted by id would fail.
        add(1, "Pekárna U Zlatého klasu", 1, 50.01, 15.0, false, "Čerstvý chléb");
        add(2, "Restaurace Na Rohu", 2, 50.02, 15.0, true, "Polední menu");
        add(3, "Pekárna Horák", 1, 50.005, 15.0, true, "Koláče");
        add(4, "Pekárna v Brně", 1, 49.19, 16.6, false, "Rohlíky");
    }

    void add(std::int64_t id, const std::string& name, std::int64_t category, double lat, double lon,
             bool jobs, const std::string& offer)
    {
        Company c = TestService::company(name, lat, lon);
        c.id = id;
        c.categoryId = category;
        c.prace = jobs;
        c.nabidkaText = offer;
        service.addCompany(c);
    }

    // The text must be percent-encoded already and extra must start with "&". The ids keep the
    // order of the reply.
    std::vector<std::int64_t> search(const std::string& text, int square = 50, const std::string& extra = "")
    {
        const auto reply = service.getJson("/search.2.0.5.php?fulltext=" + text +
                                           "&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=" +
                                           std::to_string(square) + "&prace=false" + extra);
        std::vector<std::int64_t> out;
        for (const auto& c : reply.at("kovalith").as_array())
            out.push_back(c.at("id").as_int64());
        return out;
    }

    TestService service;
};

TEST_F(Search, FindsWithAndWithoutDiacriticsNearestFirst)
{
    EXPECT_EQ(search("pek%C3%A1rna"), (std::vector<std::int64_t>{3, 1}));
    EXPECT_EQ(search("pekarna"), (std::vector<std::int64_t>{3, 1}));
    EXPECT_EQ(search("PEKARNA"), (std::vector<std::int64_t>{3, 1}));
}

TEST_F(Search, MatchesPrefixesAcrossNameCategoryOfferAndTown)
{
    EXPECT_EQ(search("pek"), (std::vector<std::int64_t>{3, 1}));
    EXPECT_EQ(search("chleb"), (std::vector<std::int64_t>{1}));
    // Both words must match: add puts Kouřim in no field itself, and "rest" begins the name and
    // category of company 2 alone.
    EXPECT_EQ(search("Kou%C5%99im+rest"), (std::vector<std::int64_t>{2}));
    EXPECT_TRUE(search("neexistuje").empty());
}

TEST_F(Search, KeepsToTheSquare)
{
    EXPECT_EQ(search("pekarna", 50).size(), 2u);
    EXPECT_EQ(search("pekarna", 2000).size(), 3u);
}

TEST_F(Search, FiltersJobsAndCategory)
{
    // Written out because the helper always sends prace=false, which leaves the jobs filter off
    // rather than asking for companies without jobs.
    const auto reply = service.getJson(
        "/search.2.0.5.php?fulltext=&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=50&prace=true");
    std::vector<std::int64_t> found;
    for (const auto& c : reply.at("kovalith").as_array())
        found.push_back(c.at("id").as_int64());
    EXPECT_EQ(found, (std::vector<std::int64_t>{3, 2}));
    EXPECT_EQ(search("", 50, "&cat=2"), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(search("", 50), (std::vector<std::int64_t>{3, 1, 2}));
}

TEST_F(Search, QuerySyntaxAndSqlInTheTextAreJustWords)
{
    EXPECT_TRUE(search("%22%29%20OR%20%2A%20--").empty());
    EXPECT_TRUE(search("x%27%3B%20DROP%20TABLE%20company%3B--").empty());
    // Read as an operator, NOT would leave company 1 in the result.
    EXPECT_EQ(search("pekarna%20NOT%20horak"), (std::vector<std::int64_t>{})); // "not" is a word here
    EXPECT_EQ(service.store().companyCount(), 4);
}

} // namespace
