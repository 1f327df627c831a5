#pragma once

#include "geo/TextFolding.h"
#include "store/SearchVocabulary.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// When a search walks the positions nearest first with its words as a filter instead of ranking every
// match. A walk reads and matches about companies / matches candidates per result, each costing some
// dozens of what a match in a match list costs, so it pays for a beginning that so many companies have
// (one letter, `pek` for a short page) that matches² ≥ kCost · results · companies. A match list is thus
// never longer than that bound; a rare word keeps its short list. And only where a result is expected
// within half the candidates a walk may look at (companies ≤ matches · kLookedPerResult / 2): one
// expected at the edge of that is as often not found, and the list is ranked after the walk.
class SearchWalk {
public:
    // What a walk's candidate costs in list entries (measured: bench-service-store).
    static constexpr std::uint64_t kCost = 64;
    // The candidates a walk may look at per result before it leaves the page to the match list: the
    // matches were close together only in the catalogue as a whole.
    static constexpr std::size_t kLookedPerResult = 16;

    // Whether the search of these words with this many results walks, by the vocabulary's counts.
    static bool pays(const std::vector<std::string>& words, const SearchVocabulary& vocabulary,
                     std::size_t companies, std::size_t results)
    {
        const std::uint64_t bound = kCost * results * companies;
        return !words.empty() && std::all_of(words.begin(), words.end(), [&](const std::string& w) {
            const std::uint64_t matches = vocabulary.companiesBeginning(TextFolding::fold(w));
            return matches * matches >= bound && 2 * companies <= matches * kLookedPerResult;
        });
    }
    static std::size_t looked(std::size_t limit) { return limit * kLookedPerResult; }
};
