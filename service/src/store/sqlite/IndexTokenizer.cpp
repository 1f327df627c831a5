/*
 * Borrows FTS5's built-in tokenizer through the extension's C API and runs it on text outside any
 * query. The constructor looks the tokenizer up and creates one instance, which the destructor
 * frees.
 */
#include "store/sqlite/IndexTokenizer.h"

namespace {

fts5_api* fts5Of(sqlite3* db)
{
    fts5_api* api = nullptr;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &s, nullptr) == SQLITE_OK) {
        // `fts5(?1)` writes the API pointer through this bound address when stepped, and only if
        // the type name matches exactly; otherwise `api` stays null.
        sqlite3_bind_pointer(s, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
        sqlite3_step(s);
    }
    sqlite3_finalize(s);
    return api;
}

} // namespace

IndexTokenizer::IndexTokenizer(sqlite3* db)
{
    fts5_api* api = fts5Of(db);
    void* context = nullptr;
    if (!api || api->xFindTokenizer(api, "unicode61", &context, &m_api) != SQLITE_OK)
        return;
    // As company_fts is made (Migrations.cpp).
    const char* options[] = {"remove_diacritics", "2"};
    if (m_api.xCreate(context, options, 2, &m_tokenizer) != SQLITE_OK)
        m_tokenizer = nullptr;
}

IndexTokenizer::~IndexTokenizer()
{
    // `xDelete` is filled in only when the lookup succeeded, which a non-null tokenizer implies.
    if (m_tokenizer)
        m_api.xDelete(m_tokenizer);
}

void IndexTokenizer::tokens(std::string_view text, bool query,
                            const std::function<void(std::string_view)>& token) const
{
    if (!m_tokenizer || text.empty())
        return;
    // Captures nothing, so it converts to the C callback; the caller's function travels as the
    // context pointer.
    const auto each = [](void* context, int, const char* bytes, int size, int, int) {
        (*static_cast<const std::function<void(std::string_view)>*>(context))(
            std::string_view(bytes, static_cast<std::size_t>(size)));
        return SQLITE_OK;
    };
    m_api.xTokenize(m_tokenizer, const_cast<std::function<void(std::string_view)>*>(&token),
                    query ? FTS5_TOKENIZE_QUERY | FTS5_TOKENIZE_PREFIX : FTS5_TOKENIZE_DOCUMENT, text.data(),
                    static_cast<int>(text.size()), each);
}
