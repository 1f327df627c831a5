/*
 * Checks that a search with typing errors in it still finds the companies meant, and that words
 * too short or too far off find none. For each case SetUp fills a new service, one search request
 * is sent, and the ids in the reply are compared with the expected list, order included. A
 * separate test renames a company between two searches to show that correction also knows a word
 * saved after the first of them.
 */
#include "support/TestService.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace {

struct Typed {
    const char* name;
    const char* fulltext; // as the app sends it, percent-encoded
    std::vector<std::int64_t> found;
};

// A small catalogue around 50/15: two bakeries, a hairdresser, a garage, a café with a name of its own
// ("Kavárka") and ten cafés called by the category's word.
class MistypedSearch : public testing::TestWithParam<Typed> {
protected:
    static constexpr std::int64_t kKavarka = 6;

    void SetUp() override
    {
        // The company source returns false on its first call, so this brings in the five
        // categories and no company. The companies added below refer to these category ids.
        service.store().importCatalogue(
            {{1, "Pekárna"}, {2, "Kadeřnictví"}, {3, "Autoservis"}, {4, "Kavárna"}, {5, "Bistro"}}, {},
            [](CompanyImport&) { return false; }, {});
        add(1, "Pekárna U Zlatého klasu", 1, 50.01);
        add(2, "Kadeřnictví Pohoda", 2, 50.02);
        add(3, "Autoservis Novák", 3, 50.005);
        add(4, "Bistro Na Rohu", 5, 50.015);
        add(5, "Pekárna Horák", 1, 50.03);
        // At latitude 50.2 it lies farther off than each of the ten cafés, so its first place in
        // kavarkaThenCafes() can't come from distance.
        add(kKavarka, "Kavárka U Mostu", 5, 50.2);
        // Ids 10 to 19 get latitudes 50.010 to 50.019, so nearest first is also ascending id, the
        // order kCafes is written in.
        for (std::int64_t id = 10; id < 20; ++id)
            add(id, "Kavárna " + std::to_string(id), 4, 50.0 + static_cast<double>(id) / 1000);
    }

    void add(std::int64_t id, const std::string& name, std::int64_t category, double lat)
    {
        Company c = TestService::company(name, lat, 15.0);
        c.id = id;
        c.categoryId = category;
        service.addCompany(c);
    }

    std::vector<std::int64_t> search(const std::string& fulltext)
    {
        // The text enters the URL unchanged, so a case has to encode it itself: "+" stands between
        // two words and "%C3%A1" is "á".
        const auto reply =
            service.getJson("/search.2.0.5.php?fulltext=" + fulltext +
                            "&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=50&prace=false");
        std::vector<std::int64_t> out;
        for (const auto& c : reply.at("kovalith").as_array())
            out.push_back(c.at("id").as_int64());
        return out;
    }

    TestService service;
};

TEST_P(MistypedSearch, FindsWhatWasMeant)
{
    EXPECT_EQ(search(GetParam().fulltext), GetParam().found);
}

const std::vector<std::int64_t> kBakeries = {1, 5};
const std::vector<std::int64_t> kCafes = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

std::vector<std::int64_t> kavarkaThenCafes()
{
    // The fixture's kKavarka is protected and out of reach here, so this 6 has to change together
    // with it.
    std::vector<std::int64_t> out = {6};
    out.insert(out.end(), kCafes.begin(), kCafes.end());
    return out;
}

// With two words a company must match both: "pekrna+horak" leaves bakery 5 alone, while
// "pekrna+novak" is empty because Novák is the garage. "pekxxna" is two letters off "pekarna" and
// finds nothing, though the longer "kadrenictv" is forgiven two edits.
INSTANTIATE_TEST_SUITE_P(
    Words, MistypedSearch,
    testing::Values(
        Typed{"AsTyped", "pekarna", kBakeries}, Typed{"LetterMissing", "pekrna", kBakeries},
        Typed{"LetterWrong", "pekarma", kBakeries}, Typed{"LettersSwapped", "pekanra", kBakeries},
        Typed{"LetterExtraInALongWord", "pekarnna", kBakeries},
        Typed{"WrongWithDiacritics", "Pek%C3%A1rma", kBakeries},
        Typed{"BeginningMistyped", "pekrn", kBakeries}, Typed{"BeginningAsTyped", "kadernictv", {2}},
        Typed{"TwoEditsInALongWord", "kadrenictv", {2}}, Typed{"LongWordSwapped", "kadrenictvi", {2}},
        Typed{"LastLetterMissing", "autoservs", {3}}, Typed{"GarageSwapped", "autosrevis", {3}},
        Typed{"FirstWordMistypedSecondRight", "pekrna+horak", {5}},
        // A rare word that exists stays alone unless a far more common one is one edit away;
        // then the word as typed comes first, whatever the distance.
        Typed{"RareWordAlone", "horak", {5}}, Typed{"AsTypedFirstThenMeant", "kavarka", kavarkaThenCafes()},
        Typed{"NothingNear", "zzzzzz", {}}, Typed{"TooShortToCorrect", "pes", {}},
        Typed{"TwoEditsInAShortWord", "pekxxna", {}}, Typed{"MistypedButFiltersHold", "pekrna+novak", {}}),
    [](const testing::TestParamInfo<Typed>& info) { return info.param.name; });

} // namespace

namespace {

// A word a save brings is one the next mistyped search can be meant to be.
TEST(MistypedSearchAfterASave, FindsTheNewWordAtOnce)
{
    TestService service;
    const auto id = service.addCompany(TestService::company("Cukrárna Sladká", 50.01, 15.0));
    const auto search = [&] {
        return service
            .getJson("/search.2.0.5.php?fulltext=zmrzlinarma&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&"
                     "gps_lon_b=&square=50&prace=false")
            .at("kovalith")
            .as_array()
            .size();
    };
    // "zmrzlinarma" is one letter off a word that no name holds yet. Searching before the save
    // matters: a word list kept from this search would leave the second one empty.
    EXPECT_EQ(search(), 0u);
    auto company = service.store().company(id);
    ASSERT_TRUE(company);
    company->nazev = "Zmrzlinárna Sladká";
    ASSERT_EQ(service.store().saveCompany(*company, {}), StoreResult::Ok);
    EXPECT_EQ(search(), 1u);
}

} // namespace
