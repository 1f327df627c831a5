#pragma once

#include "cache/GenerationCache.h"
#include "store/CategoryNames.h"
#include "store/PositionIndex.h"
#include "store/SearchCorrections.h"
#include "store/SearchTerms.h"
#include "store/SearchVocabulary.h"
#include "store/Store.h"
#include "store/sqlite/SqliteConnection.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

// The store on one SQLite file: one connection per thread, all opened on the same file in WAL mode.
class SqliteStore : public Store {
public:
    void setSearchCacheLimit(std::size_t bytes) { m_matches.setLimit(bytes); }
    // Frees the search matches past their time, and renders what writers beside the service left
    // without its values.
    std::size_t sweepCaches() override;
    CacheStats searchCacheStats() override { return m_matches.stats(); }
    std::optional<PushOutboxCounts> pushOutboxCounts() override;

    // Opens the file and brings its schema up to date; false with `error` set when it cannot.
    bool open(const std::string& path, std::string& error);
    // The page cache of each connection opened from now on (SQLite's own default without a call).
    void setPageCacheKiB(std::size_t kib) { m_pageCacheKiB = kib; }
    // Reads of the file's first `bytes` through a shared memory map instead of copies (0: none). The
    // mapped pages are the system's file cache, but they count in the process's resident memory.
    void setMemoryMapBytes(std::uint64_t bytes) { m_mmapBytes = bytes; }

    bool reachable() override { return db() != nullptr; }

    std::vector<Category> categories() override;
    using Store::visitNearest;
    void visitNearest(const Box& box, std::size_t offset, std::size_t limit, Rows rows,
                      std::optional<int> openAt, const CompanyVisit& visit) override;
    void visitSearch(const SearchQuery& query, Rows rows, const CompanyVisit& visit) override;
    std::vector<std::string> searchWordsBeginning(const std::string& folded, std::size_t most) override
    {
        return m_words.completions(folded, most);
    }
    // The listed companies' values live in the copy in spatial order.
    void keepRendered(Renderer render, int format) override;
    // Renders at once every listed company without values, which the service leaves to its sweep (the
    // setup of a benchmark); false when a batch failed.
    bool renderAll()
    {
        return m_render && renderBatches(connection(), std::chrono::hours(1)).value_or(false);
    }
    std::optional<Company> company(std::int64_t id) override;
    std::vector<Company> companies(const std::vector<std::int64_t>& ids) override;
    std::vector<Company> companiesOfOwner(std::int64_t userId) override;
    std::vector<std::int64_t> companyIdsOfOwner(std::int64_t userId) override;
    bool setMissingPosition(std::int64_t id, double lat, double lon) override;

    std::optional<std::vector<OpeningDay>> openingHours(std::int64_t companyId) override;
    StoreResult saveOpeningHours(std::int64_t companyId, const std::vector<OpeningDay>& week) override;
    std::string shareHash(std::int64_t companyId, const std::string& fresh) override;
    std::optional<std::int64_t> companyByShareHash(const std::string& hash) override;
    std::vector<News> companyNews(std::int64_t companyId, std::size_t limit) override;

    StoreResult follow(const std::string& token, const std::string& os,
                       const std::vector<std::int64_t>& companyIds) override;
    StoreResult unfollow(const std::string& token, const std::string& os,
                         const std::vector<std::int64_t>& companyIds) override;
    StoreResult syncFollows(const std::string& token, const std::string& os,
                            const std::vector<std::int64_t>& companyIds) override;
    std::vector<std::int64_t> followedBy(const std::string& token) override;
    StoreResult registerDevice(const std::string& token, const std::string& platform,
                               std::int64_t userId) override;
    std::vector<News> unreadNews(const std::string& token) override;
    StoreResult markRead(const std::string& token, std::int64_t newsId) override;
    StoreResult markCompanyRead(const std::string& token, std::int64_t companyId) override;
    std::optional<std::int64_t> addNews(std::int64_t companyId, const std::string& message,
                                        std::int64_t at) override;

    std::optional<User> userByEmail(const std::string& email) override;
    std::optional<User> user(std::int64_t id) override;
    std::optional<std::int64_t> createUser(const User& user) override;
    std::optional<User> userByFacebookId(const std::string& facebookId) override;
    StoreResult setFacebookId(std::int64_t userId, const std::string& facebookId) override;
    StoreResult removeUser(std::int64_t userId) override;
    std::vector<std::int64_t> ownersByIco(const std::string& ico) override;
    StoreResult setPasswordHash(std::int64_t userId, const std::string& hash) override;
    StoreResult addLoginToken(std::int64_t userId, const std::string& tokenHash) override;
    std::optional<std::int64_t> userByLoginToken(const std::string& tokenHash) override;
    bool ownsCompany(std::int64_t userId, std::int64_t companyId) override;
    StoreResult addResetToken(std::int64_t userId, const std::string& tokenHash,
                              std::int64_t expiresAt) override;
    std::optional<std::int64_t> takeResetToken(const std::string& tokenHash, std::int64_t now) override;

    std::optional<double> rate(std::int64_t userId, std::int64_t companyId, int value) override;
    StoreResult recordEvents(const std::vector<AnalyticsEvent>& events) override;

    StoreResult importCatalogue(const std::vector<Category>& categories, const std::vector<User>& users,
                                const std::function<bool(CompanyImport&)>& nextCompany,
                                const std::function<void(std::size_t)>& progress) override;
    std::int64_t companyCount() override;
    std::uint64_t catalogueGeneration() const override { return m_generation.load(); }

    // Owner writes (SqliteOwnerWrites.cpp).
    StoreResult saveCompany(const Company& company, const CompanyWrite& write) override;
    std::optional<std::int64_t> createCompany(const Company& company) override;
    std::optional<bool> requestPremium(std::int64_t companyId, std::int64_t userId,
                                       const std::string& freeEnd) override;
    SentMessage sendToFollowers(std::int64_t companyId, const std::string& message,
                                const std::string& payload, std::int64_t at, std::int64_t since,
                                std::int64_t maxMessages) override;

    // Pictures (SqlitePictures.cpp).
    std::optional<Picture> picture(const std::string& hash) override;
    // Housekeeping (SqliteSweep.cpp).
    std::optional<Swept> sweepExpired(const SweepRules& rules) override;

    // Push delivery (SqlitePushDeliveries.cpp).
    std::vector<PushDelivery> claimPushDeliveries(const std::string& platform, std::int64_t now,
                                                  std::int64_t leaseUntil, std::size_t limit) override;
    StoreResult finishPushDeliveries(const std::vector<PushDeliveryOutcome>& outcomes,
                                     std::int64_t now) override;

    // The operator's actions (SqliteAdministration.cpp).
    StoreResult setOperatorHidden(std::int64_t companyId, const std::optional<std::string>& reason,
                                  const AuditEntry& audit) override;
    StoreResult deleteNews(std::int64_t newsId, const AuditEntry& audit) override;
    StoreResult setUserDisabled(std::int64_t userId, bool disabled, const AuditEntry& audit) override;
    StoreResult setPremiumEnd(std::int64_t companyId, const std::string& end,
                              const AuditEntry& audit) override;
    StoreResult liftMessageLimit(std::int64_t companyId, std::int64_t until,
                                 const AuditEntry& audit) override;
    std::vector<PushOutboxRow> pushOutbox(const std::string& state, std::size_t limit) override;
    StoreResult retryPushDelivery(std::int64_t id, std::int64_t now, const AuditEntry& audit) override;
    std::optional<std::int64_t> purgePushOutbox(std::int64_t before, const AuditEntry& audit) override;
    StoreResult deleteAccount(std::int64_t userId, bool deleteCompanies, const AuditEntry& audit) override;
    StoreResult recordAudit(const AuditEntry& audit) override;
    std::vector<AuditEntry> audit(std::size_t limit) override;

private:
    using Candidate = PositionIndex::Candidate;
    using Filter = PositionIndex::Filter;

    SqliteConnection* db();
    // This thread's connection; none throws StoreError.
    SqliteConnection& connection();
    // The reads: `sql` with `values` bound to ?1, ?2, … in order, on this thread's connection; a
    // statement that fails throws StoreError. `make` turns the first row into the answer (none without
    // a row); `visit` is handed every row.
    template <typename... Values> Statement bound(std::string_view sql, const Values&... values)
    {
        auto s = connection().prepare(sql);
        int index = 0;
        (s.bind(++index, values), ...);
        return s;
    }
    template <typename Make, typename... Values>
    std::optional<std::invoke_result_t<Make, const Statement&>> readRow(std::string_view sql, Make make,
                                                                        const Values&... values)
    {
        auto s = bound(sql, values...);
        if (!s.next())
            return std::nullopt;
        return make(s);
    }
    template <typename Visit, typename... Values>
    void readRows(std::string_view sql, Visit visit, const Values&... values)
    {
        auto s = bound(sql, values...);
        while (s.next())
            visit(s);
    }
    template <typename... Values> bool exists(std::string_view sql, const Values&... values)
    {
        return bound(sql, values...).next();
    }
    // The page of a search whose words many companies have, from a walk of the positions nearest first
    // with the words as a filter; none when the walk does not pay (SearchWalk, PositionIndex).
    std::optional<std::vector<Candidate>> walk(const SearchQuery& query,
                                               const std::vector<std::string>& words, const Filter& filter);
    // Reads the rows of the candidates in their order and visits the first `limit` still visible ones.
    void visitRows(const std::vector<Candidate>& ordered, std::size_t limit, const Box& box, Rows rows,
                   const CompanyVisit& visit);
    // Renders the values of at most `limit` listed companies that lack them, in the open transaction;
    // how many, none when a statement failed.
    std::optional<std::size_t> renderPending(SqliteConnection& db, std::size_t limit);
    // Renders those that lack their values, a batch a transaction, until none is left (true) or
    // `budget` has passed (false); none when a batch failed.
    std::optional<bool> renderBatches(SqliteConnection& db, std::chrono::milliseconds budget);
    // The sweep's part: renders for a while what writers left without values, saying so when it is much.
    void renderLeftOver(SqliteConnection& db);
    // Has the connection's transactions render what they leave without values before they commit.
    void renderBeforeCommit(SqliteConnection& db);
    std::optional<std::int64_t> deviceId(const std::string& token, const std::string& os, bool create);
    StoreResult changeFollows(const std::string& token, const std::string& os,
                              const std::vector<std::int64_t>& companyIds, bool newDevice, const char* sql);
    // Brings the in-memory positions in step with the company and moves the catalogue generation.
    // `fresh`: a company new to an import, whose position is loaded once the import commits.
    void indexCompany(const Company& company, bool fresh);
    // Fills the in-memory positions from the file's searchable companies.
    bool loadPositions(SqliteConnection& db);
    // Fills the in-memory vocabulary from the search index's words.
    bool loadSearchWords(SqliteConnection& db);
    bool insertCompany(CompanyImport& item);
    // Runs `change` and writes `audit` in one transaction, then follows the company the audit names.
    StoreResult administer(const AuditEntry& audit,
                           const std::function<StoreResult(SqliteConnection&)>& change);
    // Brings the positions and the generation in step with the company as the file has it now.
    void followCompany(std::int64_t id);
    // The sweep's part: follows the companies of the audit rows another process wrote.
    void followOperator(SqliteConnection& db);
    bool storePicture(const Picture& picture);

    std::string m_path;
    std::uint64_t m_serial = 0;
    std::size_t m_pageCacheKiB = 0;
    std::uint64_t m_mmapBytes = 0;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<SqliteConnection>> m_connections;
    PositionIndex m_positions;
    Renderer m_render; // set once, before the threads serve
    struct Rendering {
        std::int64_t total = 0; // announced on the standard error; 0: none
        std::chrono::steady_clock::time_point started;
    } m_rendering; // the sweep's alone
    std::atomic<std::uint64_t> m_generation{0};
    std::atomic<std::int64_t> m_auditSeen{0}; // the last audit row followed
    // The matches of recent search words with their ranking fields: popular words are asked from many
    // places.
    using Matches = std::shared_ptr<const std::vector<PositionIndex::Listed>>;
    // The searchable companies the terms match, in the ranking's order (MatchRanking), from the cache
    // while the catalogue is unchanged.
    Matches matches(const SearchTerms& terms);
    SearchVocabulary m_words;
    // Read again when the catalogue generation moves (an import) and after two seconds (a write beside
    // the service).
    CategoryNames m_categoryNames{std::chrono::seconds(2)};
    GenerationCache<Matches> m_matches{
        std::size_t(32) * 1024 * 1024, std::chrono::seconds(2),
        [](const Matches& matches) { return matches->size() * sizeof(PositionIndex::Listed); }};
    SearchCorrections m_corrections{std::chrono::seconds(2)};
};
