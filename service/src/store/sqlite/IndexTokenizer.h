#pragma once

#include <functional>
#include <sqlite3.h>
#include <string_view>

// The search index's own tokenizer (FTS5's unicode61 with the options of company_fts), so that a row's
// text can be matched as the index matches it without asking the index: FTS5 merges the whole doclist
// of a beginning of words before it answers for a single row.
class IndexTokenizer {
public:
    explicit IndexTokenizer(sqlite3* db);
    ~IndexTokenizer();
    IndexTokenizer(const IndexTokenizer&) = delete;
    IndexTokenizer& operator=(const IndexTokenizer&) = delete;

    // Whether the connection has the tokenizer.
    bool ok() const { return m_tokenizer != nullptr; }
    // Hands each token of `text` to `token`, as a document's (`query`: as a query's).
    void tokens(std::string_view text, bool query, const std::function<void(std::string_view)>& token) const;

private:
    fts5_tokenizer m_api{};
    Fts5Tokenizer* m_tokenizer = nullptr;
};
