/*
 * Checks how a vocabulary offers near spellings for a mistyped word and counts companies by a
 * word's beginning. The parameterized cases share the word list filled in the fixture's
 * constructor, and the order of the words found matters. The plain tests fill their own vocabulary
 * first, then add words to see what changes.
 */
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
    // The number of edits allowed follows from the typed word's length in letters, so the cases
    // check that choice too: seven letters allow one edit, ten allow two.
    const int reach = SearchVocabulary::reachFor(SearchVocabulary::letters(typed));
    std::vector<std::string> found;
    for (const auto& near : vocabulary.near(typed, p.prefix, reach, 8)) {
        EXPECT_EQ(near.prefix, p.prefix) << near.text;
        found.push_back(near.text);
    }
    EXPECT_EQ(found, p.found);
}

// autoservs is one edit from autoserv and two from autoser, and the shorter beginning wins.
// pekarna and pekarny share the beginning pekarn, which comes back once. kav gets nothing although
// kava is one letter away.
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
    // praha is already there and the empty word is dropped, so only brno raises the size to 3.
    vocabulary.add({"brno", "praha", ""});
    EXPECT_EQ(vocabulary.size(), 3u);
    ASSERT_EQ(vocabulary.near("brnoo", false, 1, 8).size(), 1u);
    EXPECT_EQ(vocabulary.near("brnoo", false, 1, 8)[0].text, "brno");
}

} // namespace

TEST(SearchVocabulary, CountsTheCompaniesOfABeginning)
{
    SearchVocabulary vocabulary;
    // pekarna comes twice and its counts add up: 40 + 1, plus 2 for pekarstvi, gives 43 for pek.
    vocabulary.replaceCounted(
        {{"pekarna", 40}, {"pekarstvi", 2}, {"pizzerie", 7}, {"praha", 100}, {"pekarna", 1}});
    EXPECT_EQ(vocabulary.companiesBeginning("pek"), 43u);
    EXPECT_EQ(vocabulary.companiesBeginning("p"), 150u);
    EXPECT_EQ(vocabulary.companiesBeginning("praha"), 100u);
    EXPECT_EQ(vocabulary.companiesBeginning("prahy"), 0u);
    EXPECT_EQ(vocabulary.companiesBeginning("z"), 0u);
    // A word that a write brings counts as one company's; the others keep theirs.
    vocabulary.add({"pekar", "praha"});
    EXPECT_EQ(vocabulary.companiesBeginning("pek"), 44u);
    EXPECT_EQ(vocabulary.companiesBeginning("praha"), 100u);
    // The empty beginning matches every word: 44 + 7 + 100.
    EXPECT_EQ(vocabulary.companiesBeginning(""), 151u);
}
