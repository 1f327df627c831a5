/*
 * Checks search and suggestions against a brute-force ranking over the same generated companies.
 * The fixture builds 12 000 of them in memory and imports them into the service; each case then
 * sends its query over the endpoints, while `expected` filters and sorts the in-memory list by the
 * same query. Because both sides start from one list, no result ids are written down, and the
 * generator can change as long as its ids stay consecutive from 1.
 */
#include "geo/GeoMath.h"
#include "geo/TextFolding.h"
#include "store/SearchWords.h"
#include "support/TestService.h"

#include <algorithm>
#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace {

// A search whose words many companies have walks the positions nearest first; each reply must be what
// ranking every match gives: the matches in the box that pass the filters, nearest first, ties by id.
struct PrefixCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* text; // as sent, percent-encoded
    // What `text` should come to once decoded, folded and split: `pe%C4%8D` gives `pec` and `p+k`
    // gives `p` and `k`. `expected` compares these as they are, so they must be written already
    // folded.
    std::vector<std::string> words;
    double lat;
    double lon;
    int square;
    bool jobsOnly;
    std::int64_t category; // 0: any
};

// The ids run from 1 without gaps, because `expected` finds a category's name at index id - 1.
const std::vector<Category> kCategories = {{1, "Pekárna"}, {2, "Restaurace"}, {3, "Papírnictví"}};

// 10 000 companies around Kolín, each with a word that begins with `p`, and 2000 around Zlín without
// one, spread by a fixed sequence.
std::vector<Company> catalogue()
{
    std::vector<Company> out;
    std::uint32_t seed = 12345;
    // A linear congruential generator on unsigned 32-bit arithmetic, where overflow wraps and is
    // well defined. Sixteen of the middle bits divided by 65536 give a value from 0 up to but not
    // including 1.
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) & 0xFFFF) / 65536.0;
    };
    for (std::int64_t id = 1; id <= 12000; ++id) {
        const bool zlin = id > 10000;
        // Even ids are bakeries, the remaining multiples of 3 pizzerias and the rest shops: 6 is a
        // Pekárna, 9 a Pizzerie, 11 a Prodejna.
        const std::string name = zlin          ? "Zlínská"
                                 : id % 2 == 0 ? "Pekárna"
                                 : id % 3 == 0 ? "Pizzerie"
                                               : "Prodejna";
        Company c =
            zlin ? TestService::company(name + " " + std::to_string(id), 49.2 + next() / 5, 17.6 + next() / 5)
                 : TestService::company(name + " " + std::to_string(id), 49.5 + next(), 14.4 + next() * 1.6);
        // The id is the index plus one, which the tests rely on to find a company again from its
        // id.
        c.id = id;
        // The different divisors make category, jobs and offer text overlap in many combinations,
        // so a filter that is ignored changes the result.
        c.categoryId = zlin ? 2 : 1 + id % 3;
        c.prace = id % 7 == 0;
        c.nabidkaText = id % 5 == 0 && !zlin ? "Čerstvé pečivo" : "";
        c.mesto = zlin ? "Zlín" : "Kolín";
        out.push_back(std::move(c));
    }
    return out;
}

// The full ranking, from the companies themselves.
std::vector<std::int64_t> expected(const std::vector<Company>& companies, const PrefixCase& q,
                                   std::size_t most)
{
    // The box is measured in degrees, and its width in longitude depends on the latitude of the
    // query.
    const double dLat = GeoMath::latitudeSpan(q.square), dLon = GeoMath::longitudeSpan(q.square, q.lat);
    std::vector<std::pair<double, std::int64_t>> found;
    for (const auto& c : companies) {
        if (std::abs(*c.lat - q.lat) > dLat || std::abs(*c.lon - q.lon) > dLon || (q.jobsOnly && !c.prace) ||
            (q.category && c.categoryId != q.category))
            continue;
        std::vector<std::string> words;
        for (const std::string& field :
             {c.nazev, kCategories[static_cast<std::size_t>(c.categoryId - 1)].nazev, c.nabidkaText, c.ulice,
              c.mesto})
            for (auto& w : SearchWords::all(TextFolding::fold(field)))
                words.push_back(std::move(w));
        // Each typed word must begin some word of the company, in whichever field: for `p` and
        // `k`, the name Pekárna and the town Kolín will do together.
        const bool all = std::all_of(q.words.begin(), q.words.end(), [&](const std::string& typed) {
            return std::any_of(words.begin(), words.end(),
                               [&](const auto& w) { return w.starts_with(typed); });
        });
        if (all)
            found.emplace_back(GeoMath::distanceKm(q.lat, q.lon, *c.lat, *c.lon), c.id);
    }
    // Pairs compare by distance first and then by id, which is the tie-break the service has to
    // follow. Cutting to `most` comes after the sort, or nearer companies could be lost.
    std::sort(found.begin(), found.end());
    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; i < found.size() && i < most; ++i)
        ids.push_back(found[i].second);
    return ids;
}

class CommonPrefixSearch : public testing::TestWithParam<PrefixCase> {
protected:
    void SetUp() override
    {
        // The import pulls companies one at a time until the callback returns false. The position
        // in the list lives outside the callback so that it survives between calls.
        std::size_t next = 0;
        ASSERT_EQ(service.store().importCatalogue(kCategories, {},
                                                  [&](CompanyImport& item) {
                                                      if (next == companies.size())
                                                          return false;
                                                      // Clears whatever the item still holds before it is
                                                      // filled.
                                                      item = CompanyImport{};
                                                      item.company = companies[next++];
                                                      return true;
                                                  },
                                                  {}),
                  StoreResult::Ok);
    }

    // The position as the app splits it: whole degrees, then the digits after the point.
    static std::string position(const PrefixCase& q)
    {
        const auto split = [](const char* a, const char* b, double degrees) {
            // `std::to_string` writes six decimals, so 15.2 becomes 15 and 200000. The result
            // starts with `&` and has to follow an earlier parameter.
            const std::string text = std::to_string(degrees);
            const auto point = text.find('.');
            return std::string("&") + a + "=" + text.substr(0, point) + "&" + b + "=" +
                   text.substr(point + 1);
        };
        return split("gps_lat_a", "gps_lat_b", q.lat) + split("gps_lon_a", "gps_lon_b", q.lon) +
               "&square=" + std::to_string(q.square);
    }

    const std::vector<Company> companies = catalogue();
    TestService service;
};

TEST_P(CommonPrefixSearch, GivesWhatTheFullRankingGives)
{
    const PrefixCase& q = GetParam();
    std::string target = std::string("/search.2.0.5.php?fulltext=") + q.text + position(q) +
                         "&prace=" + (q.jobsOnly ? "true" : "false");
    // Zero stands for no category, and then the parameter is left out altogether.
    if (q.category)
        target += "&cat=" + std::to_string(q.category);
    const auto reply = service.getJson(target);
    std::vector<std::int64_t> ids;
    for (const auto& c : reply.at("kovalith").as_array()) {
        ids.push_back(c.at("id").as_int64());
        const auto& company = companies[static_cast<std::size_t>(ids.back() - 1)];
        // The tolerance is half of the third decimal, which leaves room for a distance rounded to
        // metres.
        EXPECT_NEAR(c.at("distance").to_number<double>(),
                    GeoMath::distanceKm(q.lat, q.lon, *company.lat, *company.lon), 0.0005);
    }
    // A reply holds at most the 100 nearest; the order counts as well as the set.
    EXPECT_EQ(ids, expected(companies, q, 100));
}

TEST_P(CommonPrefixSearch, SuggestsTheNearestNames)
{
    // The suggestions take no filters.
    PrefixCase q = GetParam();
    // Clearing these changes only the expectation, since the request below sends neither filter.
    // Cases that differ in nothing else therefore expect the same suggestions.
    q.jobsOnly = false;
    q.category = 0;
    const auto reply = service.getJson(std::string("/api/suggestions?fulltext=") + q.text + position(q));
    std::vector<std::int64_t> ids;
    // Suggestions of other kinds may be mixed in; only the companies are ranked here, and at most
    // four are expected.
    for (const auto& s : reply.at("suggestions").as_array())
        if (s.at("kind") == "company")
            ids.push_back(s.at("id").as_int64());
    EXPECT_EQ(ids, expected(companies, q, 4));
}

// The cases vary how soon matches turn up. From 49.3, 17.7 the nearest companies are the 2000
// around Zlín, so a search for `p` must get past them; at 48.5, 13.0 the box is empty and so must
// the reply be. `124` is a beginning too, so Pekárna 1240 matches the rare case as well as Pekárna
// 124.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, CommonPrefixSearch,
    testing::Values(PrefixCase{"OneLetter", "p", {"p"}, 50.0, 15.2, 100, false, 0},
                    PrefixCase{"OneLetterJobsOnly", "p", {"p"}, 50.0, 15.2, 100, true, 0},
                    PrefixCase{"OneLetterOneCategory", "P", {"p"}, 49.8, 15.0, 20, false, 3},
                    PrefixCase{"OneLetterSmallSquare", "p", {"p"}, 50.0, 15.2, 3, false, 0},
                    PrefixCase{"CommonBeginning", "pek", {"pek"}, 49.6, 14.5, 10, false, 0},
                    PrefixCase{"CommonBeginningWholeCountry", "pek", {"pek"}, 49.6, 14.5, 2000, true, 0},
                    PrefixCase{"WithDiacritics", "pe%C4%8D", {"pec"}, 50.2, 15.5, 50, false, 0},
                    PrefixCase{"TwoCommonWords", "p+k", {"p", "k"}, 50.0, 15.2, 30, false, 1},
                    PrefixCase{"CommonOnlyFarAway", "p", {"p"}, 49.3, 17.7, 2000, false, 0},
                    PrefixCase{"CommonButNoneInTheBox", "p", {"p"}, 48.5, 13.0, 5, false, 0},
                    PrefixCase{"CommonBeginningAroundTheOtherTown", "zl", {"zl"}, 49.3, 17.7, 20, true, 0},
                    PrefixCase{"Rare", "pekarna+124", {"pekarna", "124"}, 50.0, 15.2, 2000, false, 0}),
    [](const testing::TestParamInfo<PrefixCase>& info) { return std::string(info.param.name); });

} // namespace
