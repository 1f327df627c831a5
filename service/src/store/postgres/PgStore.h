#pragma once

#include "cache/GenerationCache.h"
#include "cache/RenderedRowCache.h"
#include "store/CategoryNames.h"
#include "store/PositionIndex.h"
#include "store/SearchCorrections.h"
#include "store/SearchTerms.h"
#include "store/SearchVocabulary.h"
#include "store/Store.h"
#include "store/postgres/PgPool.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <unordered_map>

// The store on a PostgreSQL database that several instances share. Search words are a tsvector with a
// GIN index; positions a PostGIS column with a GiST index, and in each instance an in-memory index of the
// searchable companies that nearest-first walks before it reads the rows it kept by their keys.
// The database sends a notification after each change of a company, naming those whose position or
// filter fields changed; the instance reads their rows into its index, then moves the catalogue
// generation. Its own writes do both at once. What an instance keeps of the catalogue (the positions, a
// search word's matches) is therefore as fresh as the notifications, and kept under that generation;
// while the listening connection is down nothing is heard, so each new one reads all positions again.
// The listed companies' reply values are kept too (RenderedRowCache), dropped by the companies another
// notification names, and all of them while nobody listens.
class PgStore : public Store {
public:
    PgStore() = default;
    ~PgStore() override;
    PgStore(const PgStore&) = delete;
    PgStore& operator=(const PgStore&) = delete;

    // Connects with at most `connections` connections, brings the schema up to date and starts
    // listening for other instances' changes; false with `error` set when it cannot.
    bool open(const std::string& uri, std::size_t connections, std::string& error);

    bool reachable() override;
    void setSearchCacheLimit(std::size_t bytes) { m_matches.setLimit(bytes); }
    void setRowCacheLimit(std::size_t bytes) { m_rows.setLimit(bytes); }
    std::optional<CacheStats> rowCacheStats() override { return m_rows.stats(); }
    std::size_t sweepCaches() override { return m_matches.sweep(); }
    CacheStats searchCacheStats() override { return m_matches.stats(); }
    std::optional<PushOutboxCounts> pushOutboxCounts() override;
    std::optional<PoolUse> poolUse() override;
    // The connections, for what keeps its own rows beside the store (the shared login limiter).
    PgPool& pool() { return m_pool; }

    std::vector<Category> categories() override;
    // The values are kept in memory only: nothing in the database is in any form of them.
    void keepRendered(Renderer render, int) override { m_render = std::move(render); }
    using Store::visitNearest;
    void visitNearest(const Box& box, std::size_t offset, std::size_t limit, Rows rows,
                      std::optional<int> openAt, const CompanyVisit& visit) override;
    void visitSearch(const SearchQuery& query, Rows rows, const CompanyVisit& visit) override;
    std::vector<std::string> searchWordsBeginning(const std::string& folded, std::size_t most) override
    {
        return m_words.completions(folded, most);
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
    std::optional<double> rate(std::int64_t userId, std::int64_t companyId, int value) override;

    // Following and news (PgFollowing.cpp).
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

    // Accounts (PgAccounts.cpp).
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

    StoreResult recordEvents(const std::vector<AnalyticsEvent>& events) override;

    // Import (PgImport.cpp).
    StoreResult importCatalogue(const std::vector<Category>& categories, const std::vector<User>& users,
                                const std::function<bool(CompanyImport&)>& nextCompany,
                                const std::function<void(std::size_t)>& progress) override;
    std::int64_t companyCount() override;
    std::uint64_t catalogueGeneration() const override { return m_generation.load(); }

    // Owner writes (PgOwnerWrites.cpp).
    StoreResult saveCompany(const Company& company, const CompanyWrite& write) override;
    std::optional<std::int64_t> createCompany(const Company& company) override;
    std::optional<bool> requestPremium(std::int64_t companyId, std::int64_t userId,
                                       const std::string& freeEnd) override;
    SentMessage sendToFollowers(std::int64_t companyId, const std::string& message,
                                const std::string& payload, std::int64_t at, std::int64_t since,
                                std::int64_t maxMessages) override;

    // Pictures (PgPictures.cpp).
    std::optional<Picture> picture(const std::string& hash) override;
    // Housekeeping (PgSweep.cpp).
    std::optional<Swept> sweepExpired(const SweepRules& rules) override;

    // Push delivery (PgPushDeliveries.cpp).
    std::vector<PushDelivery> claimPushDeliveries(const std::string& platform, std::int64_t now,
                                                  std::int64_t leaseUntil, std::size_t limit) override;
    StoreResult finishPushDeliveries(const std::vector<PushDeliveryOutcome>& outcomes,
                                     std::int64_t now) override;

    // The operator's actions (PgAdministration.cpp).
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
    // A connection of the pool; none throws StoreError.
    PgPool::Lease connection();
    // A read on a connection of the pool (a failure throws StoreError), and its first row made into the
    // answer by `make(result, row)`, none without a row.
    PgResult read(std::string_view sql, const PgParams& params = {});
    template <typename Make>
    auto readRow(std::string_view sql, const PgParams& params, Make make)
        -> std::optional<std::invoke_result_t<Make, const PgResult&, int>>
    {
        const auto r = read(sql, params);
        if (r.empty())
            return std::nullopt;
        return make(r, 0);
    }

    // The searchable companies the terms match, in the ranking's order (MatchRanking), with the fields the
    // positions hold of them (their hours' number too, so an open-now search filters them as it filters the
    // jobs); from the cache while the catalogue is unchanged, none when there are more than the cache could
    // keep.
    using Matches = std::shared_ptr<const std::vector<PositionIndex::Listed>>;
    Matches matches(const SearchTerms& terms);
    // Hands on the page [offset, offset + limit) of the visible rows with a position, nearest first, ties
    // by id, each as it stands in the result. Rows of an index walk asked for `walked` rows: false, and
    // nothing handed on, when they all came and the last is as far as the page's last, so that a row the
    // walk did not reach could belong in the page. Only the rows `keep` takes count, when it is given.
    using Keep = std::function<bool(std::int64_t id)>;
    static bool visitNearestFirst(const PgResult& rows, const Box& box, std::size_t offset, std::size_t limit,
                                  const CompanyVisit& visit, std::size_t walked = 0, const Keep& keep = {});
    // The page of the index walk `sql` (`params(rows)` its values), read with one row past the page, and
    // again with more while the page's edge ties.
    template <typename Params>
    void walkNearest(const std::string& sql, Params params, const Box& box, std::size_t offset,
                     std::size_t limit, const CompanyVisit& visit, const Keep& keep = {});
    // Whether the company is open at the minute of the week the weeks were asked for.
    Keep openAt(const PositionIndex::OpenWeeks& open) const;
    // Hands on the rows of the candidates in their order, the first `limit` still visible with a position;
    // as kept rendered values where the visit takes them, the rows not kept read and kept.
    void visitRows(const std::vector<PositionIndex::Candidate>& ordered, std::size_t limit, const Box& box,
                   Rows rows, const CompanyVisit& visit);
    void visitRenderedRows(const std::vector<PositionIndex::Candidate>& ordered, std::size_t limit,
                           const Box& box, const CompanyVisit& visit);
    // Reads every searchable company into the positions (the count and time go to the log), or those of
    // `ids` alone. One reading at a time, so that an older row never overwrites a newer one; a failed
    // read throws StoreError.
    void loadPositions(PgConnection& db);
    void refreshPositions(PgConnection& db, const std::vector<std::int64_t>& ids);
    // The same for the words of the search index, which only grow between two readings of them all.
    void loadSearchWords(PgConnection& db);
    void refreshSearchWords(PgConnection& db, const std::vector<std::int64_t>& ids);
    // After this instance's write of the company `id`, or of many: their positions at once, then the
    // generation.
    void companiesWritten(PgConnection& db, std::optional<std::int64_t> id);
    std::optional<Company> companyOn(PgConnection& db, std::int64_t id);
    bool insertCompany(PgConnection& db, CompanyImport& item);
    // Runs `change` and writes `audit` in one transaction, then follows the company the audit names.
    StoreResult administer(const AuditEntry& audit, const std::function<StoreResult(PgConnection&)>& change);
    std::optional<std::int64_t> insertUser(PgConnection& db, const User& user);
    bool storePicture(PgConnection& db, const Picture& picture);
    std::optional<std::int64_t> deviceId(PgConnection& db, const std::string& token, const std::string& os,
                                         bool create);
    StoreResult changeFollows(const std::string& token, const std::string& os,
                              const std::vector<std::int64_t>& companyIds, bool newDevice, const char* sql);
    void listen(std::stop_token stop, std::unique_ptr<PgConnection> connection);

    std::string m_uri;
    PgPool m_pool;
    std::atomic<std::uint64_t> m_generation{0};
    PositionIndex m_positions;
    std::mutex m_positionReads;
    SearchVocabulary m_words;
    // Every change moves the generation; the time only bounds what a lost notification could leave.
    CategoryNames m_categoryNames{std::chrono::seconds(60)};
    // Every instance's change moves the generation (the notification), so time only bounds what a lost
    // notification could leave: a common word's matches cost a tenth of a second to read again.
    GenerationCache<Matches> m_matches{
        std::size_t(32) * 1024 * 1024, std::chrono::seconds(60),
        [](const Matches& m) { return m->size() * sizeof(PositionIndex::Listed); }};
    SearchCorrections m_corrections{std::chrono::seconds(60)};
    // The listed companies' reply values, when the catalogue asked for them (keepRendered).
    Renderer m_render;
    RenderedRowCache m_rows{std::size_t(192) * 1024 * 1024};
    std::jthread m_listener;
};
