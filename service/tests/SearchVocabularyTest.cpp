#include "store/SearchVocabulary.h"

#include <gtest/gtest.h>

namespace {

struct Nearby {
    const char* name;
    const char* typed;
    bool prefix;
    std::vector<std::string> found; // closest first, then in byte order
};

class SearchVocabularyNear : public testing::TestWithParam<Nearby> {
protected:
    SearchVocabularyNear()
    {
        vocabulary.replace({"pekarna", "pekarny", "pekar", "kadernictvi", "kavarna", "kava", "autoservis",
                            "praha", "pekarna", "řezník"});
    }
    SearchVocabulary vocabulary;
};

TEST_P(SearchVocabularyNear, GivesTheWordsWithinReach)
{
    const auto& p = GetParam();
    const std::string typed = p.typed;
    const int reach = SearchVocabulary::reachFor(SearchVocabulary::letters(typed));
    std::vector<std::string> found;
    for (const auto& near : vocabulary.near(typed, p.prefix, reach, 8)) {
        EXPECT_EQ(near.prefix, p.prefix) << near.text;
        found.push_back(near.text);
    }
    EXPECT_EQ(found, p.found);
}

INSTANTIATE_TEST_SUITE_P(
    Words, SearchVocabularyNear,
    testing::Values(Nearby{"Missing", "pekrna", false, {"pekarna"}},
                    Nearby{"WrongLetterOnlyOneAway", "pekarma", false, {"pekarna"}},
                    Nearby{"Swapped", "pekanra", false, {"pekarna"}},
                    Nearby{"TwoEditsFromEightLetters", "kadrenictv", false, {"kadernictvi"}},
                    Nearby{"TwoEditsBelowEightLettersAreTooMany", "pekxxna", false, {}},
                    Nearby{"NotItself", "pekarna", false, {"pekarny"}},
                    Nearby{"ABeginningWithinReach", "pekrn", true, {"pekarn"}},
                    Nearby{"TheShortestBeginningWithinTwo", "autoservs", true, {"autoser"}},
                    Nearby{"LettersBeyondAscii", "rezník", false, {"řezník"}},
                    Nearby{"ShortWordsAreNotCorrected", "kav", false, {}}),
    [](const testing::TestParamInfo<Nearby>& info) { return info.param.name; });

TEST(SearchVocabulary, AddsOnlyNewWordsInOrder)
{
    SearchVocabulary vocabulary;
    vocabulary.replace({"praha", "kolin"});
    vocabulary.add({"brno", "praha", ""});
    EXPECT_EQ(vocabulary.size(), 3u);
    ASSERT_EQ(vocabulary.near("brnoo", false, 1, 8).size(), 1u);
    EXPECT_EQ(vocabulary.near("brnoo", false, 1, 8)[0].text, "brno");
}

} // namespace
