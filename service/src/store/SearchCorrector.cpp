/*
 * Judges each word of a search by itself and puts likely meant words beside those that look
 * mistyped. The cheap tests come first, the word's length and its own count; only then does the
 * vocabulary offer neighbours, each of which costs another count. The typed term stays in its
 * group, so a correction only widens what the search matches.
 */
#include "store/SearchCorrector.h"

#include "geo/TextFolding.h"

#include <algorithm>

std::optional<SearchTerms> SearchCorrector::correct(const std::vector<std::string>& words,
                                                    const SearchVocabulary& vocabulary, const Count& count)
{
    const auto countOf = [&](const std::string& text, bool prefix) {
        SearchTerms one;
        one.groups.push_back({{text, prefix}});
        return count(one);
    };
    SearchTerms terms = SearchTerms::typed(words);
    bool corrected = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string folded = TextFolding::fold(words[i]);
        const int reach = SearchVocabulary::reachFor(SearchVocabulary::letters(folded));
        if (reach == 0)
            continue;
        const std::size_t typed = countOf(words[i], true);
        if (typed >= kRare)
            continue;
        struct Found {
            SearchVocabulary::Near near;
            std::size_t companies;
        };
        std::vector<Found> found;
        const bool last = i + 1 == words.size();
        for (auto& near : vocabulary.near(folded, last, reach, kCandidates)) {
            const std::size_t companies = countOf(near.text, near.prefix);
            if (companies > 0)
                found.push_back({std::move(near), companies});
        }
        if (found.empty())
            continue;
        // Taken after the neighbours without companies are dropped: one at distance 1 that nobody
        // has must not shut out one at distance 2 that 30 companies have.
        const int closest = std::min_element(found.begin(), found.end(), [](const Found& a, const Found& b) {
                                return a.near.distance < b.near.distance;
                            })->near.distance;
        std::erase_if(found, [closest](const Found& f) { return f.near.distance != closest; });
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
            return a.companies > b.companies || (a.companies == b.companies && a.near.text < b.near.text);
        });
        // The sort has put the most common first. A word typed as 3 companies have it needs a
        // neighbour with at least 30.
        if (typed > 0 && found.front().companies < kCommonFactor * typed)
            continue;
        if (found.size() > kAlternatives)
            found.resize(kAlternatives);
        // `typed` made one group per word in the same order, so `i` fits both.
        for (const Found& f : found)
            terms.groups[i].push_back({f.near.text, f.near.prefix});
        corrected = true;
    }
    if (!corrected)
        return std::nullopt;
    return terms;
}
