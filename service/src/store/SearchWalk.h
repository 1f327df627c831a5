#pragma once

#include "geo/TextFolding.h"
#include "store/SearchVocabulary.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// When a search walks the positions nearest first with its words as a filter instead of ranking every
// match: when each word begins the words of so many companies that the walk meets a match within a few
// dozen candidates. A common beginning (one letter, `pek`) then costs a page, where its match list would
// cost and hold one entry per match; a rare word keeps its short match list.
class SearchWalk {
public:
    // One company in this many at least has a word with each beginning.
    static constexpr std::size_t kShare = 32;
    // The candidates a walk may look at per result before it leaves the page to the match list: the
    // matches were close together only in the catalogue as a whole.
    static constexpr std::size_t kLookedPerResult = 16;

    static bool pays(const std::vector<std::string>& words, const SearchVocabulary& vocabulary,
                     std::size_t companies)
    {
        return !words.empty() && std::all_of(words.begin(), words.end(), [&](const std::string& w) {
            return vocabulary.companiesBeginning(TextFolding::fold(w)) * kShare >= companies;
        });
    }
    static std::size_t looked(std::size_t limit) { return limit * kLookedPerResult; }
};
