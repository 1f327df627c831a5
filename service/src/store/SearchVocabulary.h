#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The folded words of the search index (lowercase, diacritics off), sorted, in memory, so that a
// mistyped word finds the words it was meant to be: those within a few edits of it, an edit being a
// letter wrong, missing, extra, or two neighbours swapped. The sorted words are walked as a trie with one
// row of the edit distance per letter, so only branches that can still come within reach are opened.
// Words are only added between loads: a word no company has any more matches nothing, which costs a
// correction nothing but a look in the index.
class SearchVocabulary {
public:
    struct Near {
        std::string text;
        int distance = 0;
        // A beginning of words (the last word of a search, still being typed), or a whole word.
        bool prefix = false;
    };

    // Replaces every word with these (in any order, repeats allowed), each as often as it is given.
    void replace(std::vector<std::string> words);
    // Replaces every word with these and the number of companies that have each (repeats add up).
    void replaceCounted(std::vector<std::pair<std::string, std::size_t>> counted);
    // Adds the words not held yet, each as one company's.
    void add(std::vector<std::string> words);
    // How many companies have a word that begins with `folded`, at most: a company with two such words
    // counts twice, and the counts are those of the last load, so this only tells a common beginning
    // from a rare one.
    std::size_t companiesBeginning(std::string_view folded) const;
    std::size_t size() const;
    // What the words take in memory, in bytes.
    std::size_t bytes() const;
    // Moves whenever the words change, so that what was worked out from them can tell it is out of date.
    std::uint64_t version() const { return m_version.load(); }

    // The words within `reach` edits of `folded` (whole words), or with a beginning within `reach` edits
    // of it (`prefix`: the shortest such beginning of each branch, a beginning of words itself), closest
    // first, then in byte order, at most `most`; `folded` itself is not among them.
    std::vector<Near> near(std::string_view folded, bool prefix, int reach, std::size_t most) const;

    // The words that begin with `folded`, shortest first, then in byte order, at most `most`; when none
    // does, the beginnings within reach of it (near) instead, so that a mistyped beginning completes too.
    std::vector<std::string> completions(std::string_view folded, std::size_t most) const;

    // The edits a word of `letters` letters may be away from what was meant: none below four letters
    // (one edit turns them into too many others), two from eight letters on, else one.
    static int reachFor(std::size_t letters);
    // The letters of UTF-8 text (a byte that continues a letter is not one).
    static std::size_t letters(std::string_view utf8);

private:
    mutable std::shared_mutex m_mutex;
    std::vector<std::string> m_words; // sorted by bytes, distinct
    // Beside m_words: the companies of the words before each, and of them all last.
    std::vector<std::uint64_t> m_countsBefore{0};
    std::atomic<std::uint64_t> m_version{0};
};
