#pragma once

#include "store/SearchTerms.h"
#include "store/SearchVocabulary.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Which words of a search were mistyped, and what each was meant to be: the same decision in every store,
// from the words of its index and its own counts, so that both answer a mistyped search alike.
//
// A word is taken as mistyped when fewer than `kRare` companies have it (as typed: a beginning of one of
// their words) and the index has words within reach of it (SearchVocabulary::reachFor) that companies do
// have: at least `kCommonFactor` times as many, or any at all when none has the typed word. The last word
// is still being typed, so what it is matched with are beginnings of words; the others are whole words.
// Of the words within reach, the closest that match anything stand in beside the typed word, the most
// common first, at most `kAlternatives`.
class SearchCorrector {
public:
    static constexpr std::size_t kRare = 5;
    static constexpr std::size_t kCommonFactor = 10;
    static constexpr std::size_t kCandidates = 8;
    static constexpr std::size_t kAlternatives = 4;

    // The number of searchable companies the terms match anywhere (as many as it likes above kRare
    // times kCommonFactor when it cannot tell exactly).
    using Count = std::function<std::size_t(const SearchTerms& terms)>;

    // The terms of the corrected search: each word with what stands in for it; none when no word was
    // mistyped.
    static std::optional<SearchTerms> correct(const std::vector<std::string>& words,
                                              const SearchVocabulary& vocabulary, const Count& count);
};
