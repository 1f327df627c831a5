// A mistyped search asked again is corrected from what was kept, as it was the first time, until the
// catalogue or its words change.
#include "store/SearchCorrections.h"

#include <gtest/gtest.h>
#include <map>

namespace {

class SearchCorrectionsTest : public testing::Test {
protected:
    void SetUp() override { words.replaceCounted({{"pekarna", 40}, {"pekarstvi", 3}, {"kavarna", 20}}); }

    // What the index would count: the companies of the word (or of words it begins), counting the asks.
    SearchCorrector::Count count = [this](const SearchTerms& terms) {
        ++asked;
        std::size_t n = 0;
        for (const auto& term : terms.groups.front())
            for (const auto& [word, companies] : companies)
                if (term.prefix ? word.starts_with(term.text) : word == term.text)
                    n += companies;
        return n;
    };

    static std::vector<std::string> textsOf(const std::optional<SearchTerms>& terms)
    {
        std::vector<std::string> texts;
        if (terms)
            for (const auto& group : terms->groups)
                for (const auto& term : group)
                    texts.push_back(term.text);
        return texts;
    }

    SearchVocabulary words;
    std::map<std::string, std::size_t> companies{{"pekarna", 40}, {"pekarstvi", 3}, {"kavarna", 20}};
    int asked = 0;
    SearchCorrections corrections{std::chrono::seconds(60)};
};

TEST_F(SearchCorrectionsTest, AskedAgainGivesTheSameWithoutCountingAgain)
{
    const auto first = corrections.correct({"pekrna"}, words, 1, count);
    ASSERT_EQ(textsOf(first), (std::vector<std::string>{"pekrna", "pekarna"}));
    EXPECT_EQ(textsOf(first), textsOf(SearchCorrector::correct({"pekrna"}, words, count)));
    const int counted = asked;
    EXPECT_EQ(textsOf(corrections.correct({"pekrna"}, words, 1, count)), textsOf(first));
    EXPECT_EQ(asked, counted);
}

TEST_F(SearchCorrectionsTest, NothingToCorrectIsKeptToo)
{
    EXPECT_FALSE(corrections.correct({"kavarna"}, words, 1, count));
    const int counted = asked;
    EXPECT_FALSE(corrections.correct({"kavarna"}, words, 1, count));
    EXPECT_EQ(asked, counted);
}

TEST_F(SearchCorrectionsTest, OtherWordsAreOtherSearches)
{
    // The words are kept apart, not run together: "pek rna" is not "pekrna".
    EXPECT_EQ(textsOf(corrections.correct({"pekrna"}, words, 1, count)).size(), 2u);
    EXPECT_EQ(textsOf(corrections.correct({"pek", "rna"}, words, 1, count)),
              textsOf(SearchCorrector::correct({"pek", "rna"}, words, count)));
}

TEST_F(SearchCorrectionsTest, AChangedCatalogueIsAskedAgain)
{
    EXPECT_EQ(textsOf(corrections.correct({"pekrna"}, words, 1, count)).back(), "pekarna");
    // The bakeries are gone: at the next generation the word stands as typed.
    companies["pekarna"] = 0;
    companies["pekarstvi"] = 0;
    EXPECT_FALSE(corrections.correct({"pekrna"}, words, 2, count));
}

TEST_F(SearchCorrectionsTest, NewWordsAreLookedFor)
{
    EXPECT_FALSE(corrections.correct({"cukrarna"}, words, 1, count));
    // A company with a new word, at the same generation (the words move on their own).
    words.add({"cukrarny"});
    companies["cukrarny"] = 1;
    const auto corrected = textsOf(corrections.correct({"cukrarna"}, words, 1, count));
    EXPECT_EQ(corrected.size(), 2u);
    EXPECT_EQ(corrected, textsOf(SearchCorrector::correct({"cukrarna"}, words, count)));
}

} // namespace
