/*
 * Asks /api/suggestions for completions of a typed beginning and compares the reply with an
 * expected list, order included. The fixture is built anew for each case: it imports four
 * categories, then adds five companies at longitude 15, slightly north of the asking position at
 * 50, 15. Suggestions are flattened to "kind:text", so a wrong kind, a wrong order or a repeated
 * name fails the same comparison. A separate test with its own service sends a latitude that is no
 * number.
 */
#include "support/TestService.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace {

struct Typing {
    const char* name;
    // Put into the query string as it stands, so anything outside plain ASCII must already be
    // percent-encoded: Kav%C3%A1 stands for "Kavá".
    const char* fulltext;
    std::vector<std::string> suggested; // "kind:text", in the reply's order
};

class Suggestions : public testing::TestWithParam<Typing> {
protected:
    void SetUp() override
    {
        service.store().importCatalogue({{1, "Pekárna"}, {2, "Kadeřnictví"}, {3, "Kavárna"}, {4, "Bistro"}},
                                        {}, [](CompanyImport&) { return false; }, {});
        // Only the latitude differs, and the ids are not in order of distance: nearest first they
        // run 3, 1, 4, 2, 5. So "ka" must give company 3 at 50.005 before company 4 at 50.02,
        // whatever order they were added in.
        add(1, "Pekárna U Zlatého klasu", 1, 50.01);
        add(2, "Pekárna Horák", 1, 50.03);
        add(3, "Kavárna Na Rohu", 3, 50.005);
        add(4, "Kadeřnictví Pohoda", 2, 50.02);
        add(5, "Pekárna Horák", 1, 50.04); // a branch of the same name
    }

    void add(std::int64_t id, const std::string& name, std::int64_t category, double lat)
    {
        Company c = TestService::company(name, lat, 15.0);
        c.id = id;
        c.categoryId = category;
        service.addCompany(c);
    }

    TestService service;
};

TEST_P(Suggestions, CompleteWhatIsBeingTyped)
{
    const auto reply = service.getJson(std::string("/api/suggestions?fulltext=") + GetParam().fulltext +
                                       "&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=50");
    std::vector<std::string> suggested;
    for (const auto& s : reply.at("suggestions").as_array())
        suggested.push_back(std::string(s.at("kind").as_string()) + ":" +
                            std::string(s.at("text").as_string()));
    EXPECT_EQ(suggested, GetParam().suggested);
}

INSTANTIATE_TEST_SUITE_P(
    Prefixes, Suggestions,
    testing::Values(Typing{"NamesNearestFirstOnceThenCategoryAndWord",
                           "pek",
                           {"company:Pekárna U Zlatého klasu", "company:Pekárna Horák", "category:Pekárna",
                            "word:pekarna"}},
                    Typing{"SeveralCategoriesShortestWordFirst",
                           "ka",
                           {"company:Kavárna Na Rohu", "company:Kadeřnictví Pohoda", "category:Kadeřnictví",
                            "category:Kavárna", "word:kavarna", "word:kadernictvi"}},
                    Typing{"AMistypedBeginning",
                           "pekrn",
                           {"company:Pekárna U Zlatého klasu", "company:Pekárna Horák", "category:Pekárna",
                            "word:pekarn"}},
                    Typing{"WithDiacritics",
                           "Kav%C3%A1",
                           {"company:Kavárna Na Rohu", "category:Kavárna", "word:kavarna"}},
                    Typing{"NothingNear", "zzz", {}}, Typing{"Empty", "", {}}),
    [](const testing::TestParamInfo<Typing>& info) { return info.param.name; });

TEST(SuggestionsRequest, RefusesABadPosition)
{
    TestService service;
    service.getJson("/api/suggestions?fulltext=pek&gps_lat_a=x&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=50",
                    400);
}

} // namespace
