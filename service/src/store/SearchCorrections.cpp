#include "store/SearchCorrections.h"

namespace {

// Plenty for the mistyped words people ask at once; a correction takes some dozens of bytes.
constexpr std::size_t kBytes = std::size_t(1) << 20;

std::size_t bytesOf(const std::optional<SearchTerms>& terms)
{
    std::size_t bytes = sizeof(terms);
    if (terms)
        for (const auto& group : terms->groups)
            for (const auto& term : group)
                bytes += sizeof(term) + term.text.size();
    return bytes;
}

} // namespace

SearchCorrections::SearchCorrections(std::chrono::milliseconds lifetime)
    : m_cache(kBytes, lifetime, bytesOf)
{
}

std::optional<SearchTerms> SearchCorrections::correct(const std::vector<std::string>& words,
                                                      const SearchVocabulary& vocabulary,
                                                      std::uint64_t generation,
                                                      const SearchCorrector::Count& count)
{
    // The vocabulary's version in the key: words added between generations are looked for too. A unit
    // separator between the words, which a search's words never hold.
    std::string key = std::to_string(vocabulary.version());
    for (const auto& word : words)
        key += '\x1f' + word;
    return m_cache.findOrMake(
        key, generation, [&] { return SearchCorrector::correct(words, vocabulary, count); },
        [](const std::optional<SearchTerms>&) { return true; });
}
