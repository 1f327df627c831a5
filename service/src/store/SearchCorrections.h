#pragma once

#include "cache/GenerationCache.h"
#include "store/SearchCorrector.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The corrections of recent searches (SearchCorrector's decision), by their words, so that a mistyped
// word asked again and again looks for its neighbours in the vocabulary and counts their companies once.
// Valid while the store's generation and the vocabulary's version stand, and for `lifetime` at most.
class SearchCorrections {
public:
    explicit SearchCorrections(std::chrono::milliseconds lifetime);

    std::optional<SearchTerms> correct(const std::vector<std::string>& words,
                                       const SearchVocabulary& vocabulary, std::uint64_t generation,
                                       const SearchCorrector::Count& count);

private:
    GenerationCache<std::optional<SearchTerms>> m_cache;
};
