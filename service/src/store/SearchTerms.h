#pragma once

#include <string>
#include <vector>

// What a search matches: every group, each by any one of its terms. A term is a word as typed (folded by
// the index as it folds its own words) or one of the index's words; a beginning of words or a whole word.
struct SearchTerm {
    std::string text;
    bool prefix = true;
};

struct SearchTerms {
    std::vector<std::vector<SearchTerm>> groups;

    // Every word as typed, each a beginning of some word: the search as it has always matched.
    static SearchTerms typed(const std::vector<std::string>& words)
    {
        SearchTerms terms;
        for (const auto& word : words)
            terms.groups.push_back({{word, true}});
        return terms;
    }
};
