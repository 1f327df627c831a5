/*
 * Keeps the index's words sorted and distinct beside running totals of their companies, and finds
 * words by beginning or by edit distance. Loads and additions build new vectors and put both in
 * place under the exclusive lock, then move the version; lookups share the lock. Sorting is what
 * the lookups rest on: words with a common beginning form one run, which binary search can bound
 * and `Walk` can treat as a branch of a trie. `completions` falls back on `near` when no word has
 * the beginning.
 */
#include "store/SearchVocabulary.h"

#include <algorithm>
#include <mutex>

namespace {

// The bytes of the UTF-8 letter that `lead` begins; a stray byte is a letter of its own.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

char32_t letterOf(std::string_view bytes)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1)
        return lead;
    // Keeps the lead byte's payload: five bits of a two-byte letter, four of three, three of four.
    // C4 8D gives 0x04, then 0x04 << 6 | 0x0D = 0x10D.
    char32_t c = lead & (0x7F >> bytes.size());
    for (std::size_t i = 1; i < bytes.size(); ++i)
        c = (c << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    return c;
}

std::vector<char32_t> lettersOf(std::string_view utf8)
{
    std::vector<char32_t> out;
    for (std::size_t at = 0; at < utf8.size();) {
        // A sequence cut off by the end of the text becomes a shorter letter instead of reading
        // past it.
        const std::size_t length =
            std::min(sequenceLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
        out.push_back(letterOf(utf8.substr(at, length)));
        at += length;
    }
    return out;
}

// A walk of the sorted words as a trie, one row of the edit distance (with neighbours swapped as one
// edit) to the query per letter of the path.
class Walk {
public:
    Walk(const std::vector<std::string>& words, std::string_view query, bool prefix, int reach,
         std::vector<SearchVocabulary::Near>& out)
        : m_words(words)
        , m_queryText(query)
        , m_query(lettersOf(query))
        , m_prefix(prefix)
        , m_reach(reach)
        , m_out(out)
    {
    }

    void run()
    {
        // From an empty path, the first j letters of the query are j edits away.
        std::vector<int> root(m_query.size() + 1);
        for (std::size_t j = 0; j < root.size(); ++j)
            root[j] = static_cast<int>(j);
        descend(0, m_words.size(), 0, 0, root.data(), nullptr, 0);
    }

private:
    // Words [lo, hi) share the path's `depth` bytes; `row` is the path's distances to each beginning of
    // the query, `above` its parent's, `letter` the path's last letter.
    void descend(std::size_t lo, std::size_t hi, std::size_t depth, std::size_t level, const int* row,
                 const int* above, char32_t letter)
    {
        const std::size_t n = m_query.size();
        const bool ends = lo < hi && m_words[lo].size() == depth;
        // `row[n]` is the path's distance to the whole query. With reach 1 and the query
        // `pekarna`, a branch stops at `pekarn`, and that beginning stands for all the words below
        // it.
        if (m_prefix && depth > 0 && row[n] <= m_reach) {
            // The shortest beginning within reach: the words below it all begin with it.
            if (m_path != m_queryText)
                m_out.push_back({m_path, row[n], true});
            return;
        }
        if (!m_prefix && ends && row[n] <= m_reach && m_path != m_queryText)
            m_out.push_back({m_path, row[n], false});
        // The word that ends here sorts before its longer ones and, the words being distinct, is
        // the only one. It is stepped over because it has no byte at `depth` to branch on.
        if (ends)
            ++lo;
        // One row a level, made once: a child's branch only uses the levels below it. A row moves with its
        // level's vector, never out of its buffer.
        if (m_levels.size() <= level)
            m_levels.emplace_back(n + 1);
        int* next = m_levels[level].data();
        while (lo < hi) {
            const std::string& first = m_words[lo];
            const std::size_t length =
                std::min(sequenceLength(static_cast<unsigned char>(first[depth])), first.size() - depth);
            const std::string_view key = std::string_view(first).substr(depth, length);
            // The words that share this letter stand at the front of the range, so their end is
            // found by halving, not by reading each.
            const auto end = std::partition_point(
                m_words.begin() + static_cast<std::ptrdiff_t>(lo),
                m_words.begin() + static_cast<std::ptrdiff_t>(hi),
                [&](const std::string& w) { return std::string_view(w).substr(depth, length) == key; });
            const std::size_t mid = static_cast<std::size_t>(end - m_words.begin());
            const char32_t c = letterOf(key);
            next[0] = row[0] + 1;
            int best = next[0];
            for (std::size_t j = 1; j <= n; ++j) {
                // In turn: the path has a letter too many, it lacks one of the query's, or the two
                // letters match or differ.
                int v = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (m_query[j - 1] != c ? 1 : 0)});
                // Neighbours swapped: the path `ke` against the query `ek` costs 1 through the row
                // two letters up, where the three edits above would make it 2.
                if (above && j > 1 && m_query[j - 1] == letter && m_query[j - 2] == c)
                    v = std::min(v, above[j - 2] + 1);
                next[j] = v;
                best = std::min(best, v);
            }
            // Once the whole row is past reach, no longer path comes back: each step adds to a
            // value of this row, and a swap that skips it costs no less than the replacement
            // already counted in it.
            if (best <= m_reach) {
                m_path.append(key);
                descend(lo, mid, depth + length, level + 1, next, row, c);
                m_path.resize(m_path.size() - length);
            }
            lo = mid;
        }
    }

    const std::vector<std::string>& m_words;
    std::string_view m_queryText;
    std::vector<char32_t> m_query;
    bool m_prefix;
    int m_reach;
    std::vector<SearchVocabulary::Near>& m_out;
    std::string m_path;
    std::vector<std::vector<int>> m_levels;
};

} // namespace

void SearchVocabulary::replace(std::vector<std::string> words)
{
    std::vector<std::pair<std::string, std::size_t>> counted;
    counted.reserve(words.size());
    for (auto& word : words)
        counted.emplace_back(std::move(word), 1);
    replaceCounted(std::move(counted));
}

void SearchVocabulary::replaceCounted(std::vector<std::pair<std::string, std::size_t>> counted)
{
    std::sort(counted.begin(), counted.end());
    std::vector<std::string> words;
    std::vector<std::uint64_t> before{0};
    for (auto& [word, count] : counted) {
        if (word.empty())
            continue;
        // Equal words are neighbours after the sort, so their counts run into one entry. `pek` 1,
        // `pek` 2 and `sad` 4 give the totals 0, 3, 7, always one more than there are words.
        if (words.empty() || words.back() != word) {
            words.push_back(std::move(word));
            before.push_back(before.back());
        }
        before.back() += count;
    }
    words.shrink_to_fit();
    before.shrink_to_fit();
    // The building is done before the lock, so readers are not held up by the sort. Words and
    // totals change together, since a position in one is used as an index into the other.
    const std::unique_lock lock(m_mutex);
    m_words = std::move(words);
    m_countsBefore = std::move(before);
    ++m_version;
}

void SearchVocabulary::add(std::vector<std::string> words)
{
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    {
        // Most writes bring no new word: looked up without holding writers off.
        const std::shared_lock lock(m_mutex);
        words.erase(std::remove_if(words.begin(), words.end(),
                                   [this](const std::string& w) {
                                       return w.empty() ||
                                              std::binary_search(m_words.begin(), m_words.end(), w);
                                   }),
                    words.end());
    }
    if (words.empty())
        return;
    // Another writer may have come in between the two locks, so the merge compares with the words
    // held now, not with those looked up above.
    const std::unique_lock lock(m_mutex);
    std::vector<std::string> merged;
    std::vector<std::uint64_t> before{0};
    merged.reserve(m_words.size() + words.size());
    before.reserve(m_words.size() + words.size() + 1);
    std::size_t held = 0;
    for (auto& word : words) {
        for (; held < m_words.size() && m_words[held] < word; ++held) {
            // The difference of two totals is the word's own count, carried to its new place.
            // Adding `rak` between `pek` and `sad` turns 0, 3, 7 into 0, 3, 4, 8.
            before.push_back(before.back() + (m_countsBefore[held + 1] - m_countsBefore[held]));
            merged.push_back(std::move(m_words[held]));
        }
        if (held < m_words.size() && m_words[held] == word)
            continue; // added meanwhile
        merged.push_back(std::move(word));
        before.push_back(before.back() + 1);
    }
    for (; held < m_words.size(); ++held) {
        before.push_back(before.back() + (m_countsBefore[held + 1] - m_countsBefore[held]));
        merged.push_back(std::move(m_words[held]));
    }
    m_words = std::move(merged);
    m_countsBefore = std::move(before);
    ++m_version;
}

std::size_t SearchVocabulary::companiesBeginning(std::string_view folded) const
{
    const std::shared_lock lock(m_mutex);
    const auto less = [](const std::string& w, std::string_view v) { return w < v; };
    const auto first = std::lower_bound(m_words.begin(), m_words.end(), folded, less);
    const auto end = std::partition_point(first, m_words.end(),
                                          [&](const std::string& w) { return w.starts_with(folded); });
    // The total before the end of the run less the total before its start. A run that reaches the
    // last word uses the extra total at the end.
    return static_cast<std::size_t>(m_countsBefore[static_cast<std::size_t>(end - m_words.begin())] -
                                    m_countsBefore[static_cast<std::size_t>(first - m_words.begin())]);
}

std::size_t SearchVocabulary::size() const
{
    const std::shared_lock lock(m_mutex);
    return m_words.size();
}

std::size_t SearchVocabulary::bytes() const
{
    const std::shared_lock lock(m_mutex);
    std::size_t total =
        m_words.capacity() * sizeof(std::string) + m_countsBefore.capacity() * sizeof(std::uint64_t);
    // A short string lies inside its object, which is counted already; a longer one has a buffer
    // of its own, with a byte for the terminator.
    for (const auto& w : m_words)
        if (w.capacity() > std::string().capacity())
            total += w.capacity() + 1;
    return total;
}

std::vector<SearchVocabulary::Near> SearchVocabulary::near(std::string_view folded, bool prefix, int reach,
                                                           std::size_t most) const
{
    std::vector<Near> out;
    if (folded.empty() || reach <= 0 || most == 0)
        return out;
    {
        const std::shared_lock lock(m_mutex);
        Walk(m_words, folded, prefix, reach, out).run();
    }
    // The results are copies, so ordering them needs no lock.
    std::sort(out.begin(), out.end(), [](const Near& a, const Near& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.text < b.text);
    });
    if (out.size() > most)
        out.resize(most);
    return out;
}

std::vector<std::string> SearchVocabulary::completions(std::string_view folded, std::size_t most) const
{
    // Enough of the range to find the shortest among them; a beginning so short that more words have it
    // completes to the first of them in byte order.
    constexpr std::size_t kLooked = 256;
    std::vector<std::string> out;
    if (folded.empty() || most == 0)
        return out;
    {
        const std::shared_lock lock(m_mutex);
        for (auto it = std::lower_bound(m_words.begin(), m_words.end(), folded,
                                        [](const std::string&w, std::string_view v) { return w < v; });
             it != m_words.end() && it->starts_with(folded) && out.size() < kLooked; ++it)
            out.push_back(*it);
    }
    // The lock is released by now, as it must be: `near` takes it again, and one thread may not
    // lock a shared mutex twice.
    if (out.empty()) {
        for (auto& near : near(folded, true, reachFor(letters(folded)), most))
            out.push_back(std::move(near.text));
        return out;
    }
    // Stable, so words of equal length in bytes keep their byte order.
    std::stable_sort(out.begin(), out.end(),
                     [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    if (out.size() > most)
        out.resize(most);
    return out;
}

int SearchVocabulary::reachFor(std::size_t letters)
{
    if (letters < 4)
        return 0;
    return letters >= 8 ? 2 : 1;
}

std::size_t SearchVocabulary::letters(std::string_view utf8)
{
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
