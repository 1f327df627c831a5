#pragma once

#include "cache/CacheStats.h"
#include "store/PushDelivery.h"
#include "store/Records.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Everything the endpoints keep and ask for: SQLite for one instance, PostgreSQL for several. A write
// says how it went (StoreResult::Failed, or no answer where it gives one); a read whose statement fails
// throws StoreError, since its empty answer would pass for a real one ("no such company", "no news").
class Store {
public:
    // How long a login token lives: unused, and at most.
    struct TokenLimits {
        std::int64_t idleSeconds = 30 * 24 * 3600;
        std::int64_t lifetimeSeconds = 180 * 24 * 3600;
    };

    virtual ~Store() = default;
    void setTokenLimits(TokenLimits limits) { m_tokenLimits = limits; }
    // Frees what the store's caches hold past its time; the number freed.
    virtual std::size_t sweepCaches() { return 0; }

    // For the metrics, read when they are scraped: the cache of search-word matches, the connections in
    // use of a pool (PostgreSQL's; nothing for a store without one), the push outbox's rows.
    virtual CacheStats searchCacheStats() = 0;
    struct PoolUse {
        std::size_t inUse = 0;
        std::size_t size = 0;
    };
    virtual std::optional<PoolUse> poolUse() { return std::nullopt; }
    // The listed companies' reply values a store keeps in memory (PostgreSQL's; nothing for a store that
    // keeps them in its file).
    virtual std::optional<CacheStats> rowCacheStats() { return std::nullopt; }
    struct PushOutboxCounts {
        // Every state, the empty ones too.
        std::vector<std::pair<std::string, std::int64_t>> rowsByState = {
            {"pending", 0}, {"sending", 0}, {"sent", 0}, {"failed", 0}};
        std::optional<std::int64_t> oldestPendingCreatedAt; // Unix seconds

        // One row of `SELECT state, count(*), min(created_at of the pending ones) ... GROUP BY state`.
        void add(const std::string& state, std::int64_t rows, std::optional<std::int64_t> oldestPending)
        {
            for (auto& [name, n] : rowsByState)
                if (name == state)
                    n = rows;
            if (oldestPending)
                oldestPendingCreatedAt = oldestPending;
        }
    };
    // Nothing when the store cannot be read.
    virtual std::optional<PushOutboxCounts> pushOutboxCounts() = 0;

    // Whether the calling thread can use the store now (a connection is open), without a round trip:
    // asked before every request, which is answered 503 when not.
    virtual bool reachable() = 0;

    // Catalogue.
    virtual std::vector<Category> categories() = 0;
    // Hands each company found to `visit`, nearest first, with its distance in km; the view lives for
    // that call only, so a reply is written straight from the store's rows.
    using CompanyVisit = std::function<void(const CompanyView& company, double distanceKm)>;
    // What a visit takes: every field, or, for a company the store keeps rendered (keepRendered), its
    // rendered values (CompanyView::rendered).
    enum class Rows { Fields, Rendered };
    // Visible companies in the box, nearest first, from `offset`, at most `limit`; with `openAt` (a minute
    // of the week, 0: Monday 0:00, in the time zone of the hours) only those whose opening hours say they
    // are open then.
    virtual void visitNearest(const Box& box, std::size_t offset, std::size_t limit, Rows rows,
                              std::optional<int> openAt, const CompanyVisit& visit) = 0;
    void visitNearest(const Box& box, std::size_t offset, std::size_t limit, Rows rows,
                      const CompanyVisit& visit)
    {
        visitNearest(box, offset, limit, rows, std::nullopt, visit);
    }
    // Visible companies in the box matching every word of the text as a prefix (all of them for an
    // empty text) and the filters, nearest first, at most `query.limit`.
    virtual void visitSearch(const SearchQuery& query, Rows rows, const CompanyVisit& visit) = 0;
    // The words of the search index that begin with the folded text, or, when none does, the beginnings
    // within reach of it (SearchVocabulary::completions): what a search being typed may go on with.
    virtual std::vector<std::string> searchWordsBeginning(const std::string& folded, std::size_t most) = 0;
    // Keeps the reply values of the companies the visits list, rendered by `render` now and again after
    // every change, where reading them back is cheaper than reading the fields (a store that would not
    // gain ignores it). `format` names their form: values kept in another form are rendered again.
    using Renderer = std::function<void(const CompanyView& company, std::string& out)>;
    virtual void keepRendered(Renderer, int) {}
    // The same as records.
    std::vector<CompanyHit> nearest(const Box& box, std::size_t offset, std::size_t limit);
    std::vector<CompanyHit> search(const SearchQuery& query);
    virtual std::optional<Company> company(std::int64_t id) = 0;
    virtual std::vector<Company> companies(const std::vector<std::int64_t>& ids) = 0;
    virtual std::vector<Company> companiesOfOwner(std::int64_t userId) = 0;
    virtual std::vector<std::int64_t> companyIdsOfOwner(std::int64_t userId) = 0;
    // Sets the position of a company that has none; false when it has one or does not exist.
    virtual bool setMissingPosition(std::int64_t id, double lat, double lon) = 0;

    // Opening hours, share hashes, news.
    virtual std::optional<std::vector<OpeningDay>> openingHours(std::int64_t companyId) = 0;
    virtual StoreResult saveOpeningHours(std::int64_t companyId, const std::vector<OpeningDay>& week) = 0;
    // The company's hash; `fresh` is stored when it has none yet. Empty for an unknown company.
    virtual std::string shareHash(std::int64_t companyId, const std::string& fresh) = 0;
    virtual std::optional<std::int64_t> companyByShareHash(const std::string& hash) = 0;
    virtual std::vector<News> companyNews(std::int64_t companyId, std::size_t limit) = 0;

    // Devices and following. A device is its push token with its system name.
    virtual StoreResult follow(const std::string& token, const std::string& os,
                               const std::vector<std::int64_t>& companyIds) = 0;
    virtual StoreResult unfollow(const std::string& token, const std::string& os,
                                 const std::vector<std::int64_t>& companyIds) = 0;
    // Makes the device follow exactly these companies.
    virtual StoreResult syncFollows(const std::string& token, const std::string& os,
                                    const std::vector<std::int64_t>& companyIds) = 0;
    virtual std::vector<std::int64_t> followedBy(const std::string& token) = 0;
    virtual StoreResult registerDevice(const std::string& token, const std::string& platform,
                                       std::int64_t userId) = 0;
    virtual std::vector<News> unreadNews(const std::string& token) = 0;
    virtual StoreResult markRead(const std::string& token, std::int64_t newsId) = 0;
    virtual StoreResult markCompanyRead(const std::string& token, std::int64_t companyId) = 0;
    // Keeps a news item of the company and makes it unread on every device that follows it.
    virtual std::optional<std::int64_t> addNews(std::int64_t companyId, const std::string& message,
                                                std::int64_t at) = 0;

    // Users and sessions. Login tokens are kept as their SHA-256 only.
    virtual std::optional<User> userByEmail(const std::string& email) = 0;
    virtual std::optional<User> user(std::int64_t id) = 0;
    virtual std::optional<std::int64_t> createUser(const User& user) = 0;
    // A new password ends every login of the user: their tokens are revoked with it.
    virtual StoreResult setPasswordHash(std::int64_t userId, const std::string& hash) = 0;
    // A user keeps at most this many live logins: a new one revokes the oldest beyond it.
    static constexpr int kLoginTokensPerUser = 10;
    virtual StoreResult addLoginToken(std::int64_t userId, const std::string& tokenHash) = 0;
    // The user of a live token (within the store's idle and absolute limits); a use keeps it alive.
    virtual std::optional<std::int64_t> userByLoginToken(const std::string& tokenHash) = 0;
    virtual bool ownsCompany(std::int64_t userId, std::int64_t companyId) = 0;
    virtual StoreResult addResetToken(std::int64_t userId, const std::string& tokenHash,
                                      std::int64_t expiresAt) = 0;
    // The user of a reset token that has not expired at `now`; the token is spent by this call.
    virtual std::optional<std::int64_t> takeResetToken(const std::string& tokenHash, std::int64_t now) = 0;

    // Owner accounts made from the app: Facebook links, and undoing a registration whose mail could not
    // be queued.
    virtual std::optional<User> userByFacebookId(const std::string& facebookId) = 0;
    // Links the Facebook id to the user; Denied when another user has it already.
    virtual StoreResult setFacebookId(std::int64_t userId, const std::string& facebookId) = 0;
    virtual StoreResult removeUser(std::int64_t userId) = 0;
    // The owners of the companies registered under this company number (0 for one without an owner);
    // empty when no company has it.
    virtual std::vector<std::int64_t> ownersByIco(const std::string& ico) = 0;

    // Ratings: one per user and company, the latest wins. Gives the company's new mean.
    virtual std::optional<double> rate(std::int64_t userId, std::int64_t companyId, int value) = 0;

    virtual StoreResult recordEvents(const std::vector<AnalyticsEvent>& events) = 0;

    // Loading a catalogue: categories, users and companies in one transaction.
    virtual StoreResult importCatalogue(const std::vector<Category>& categories,
                                        const std::vector<User>& users,
                                        const std::function<bool(CompanyImport&)>& nextCompany,
                                        const std::function<void(std::size_t)>& progress) = 0;
    virtual std::int64_t companyCount() = 0;
    // Moves whenever something a catalogue reply shows may have changed through this store.
    virtual std::uint64_t catalogueGeneration() const = 0;

    // Owner writes: company save and creation, pictures, premium, messages to followers.

    // Rewrites the company's editable fields (name, address, contacts, description, offer text, position,
    // social links), the optional parts `write` names, and stores its pictures, in one transaction with
    // the search and position indexes. NotFound for an unknown company.
    virtual StoreResult saveCompany(const Company& company, const CompanyWrite& write) = 0;
    // A new company with name, number, description, jobs, visibility and owner; its id.
    virtual std::optional<std::int64_t> createCompany(const Company& company) = 0;
    virtual std::optional<Picture> picture(const std::string& hash) = 0;
    // Records a premium request by `userId`; the first request of a company also sets its premium end
    // to `freeEnd`. Gives whether it did, or nothing when the request could not be kept.
    virtual std::optional<bool> requestPremium(std::int64_t companyId, std::int64_t userId,
                                               const std::string& freeEnd) = 0;
    // Keeps `message` as company news, unread on every follower device, and queues one delivery with
    // `payload` per follower device, all in one transaction; Denied when the company already sent
    // `maxMessages` since `since`.
    virtual SentMessage sendToFollowers(std::int64_t companyId, const std::string& message,
                                        const std::string& payload, std::int64_t at, std::int64_t since,
                                        std::int64_t maxMessages) = 0;

    // Housekeeping: removes, `retentionSeconds` after they stopped being of use at `now`, login tokens
    // past their limits, reset links past their hour, delivered pushes, and pictures no company names
    // (as `picturePrefix` + hash + `pictureSuffix`, its logo or offer). A save that names a picture
    // stores it anew or makes it fresh again in its own transaction, so no picture an owner can see goes.
    // Small transactions, each whole: it may be stopped anywhere. What it removed.
    struct SweepRules {
        std::int64_t now = 0;
        std::int64_t retentionSeconds = 0;
        std::string picturePrefix;
        std::string pictureSuffix;
    };
    struct Swept {
        std::size_t tokens = 0;
        std::size_t resetLinks = 0;
        std::size_t deliveries = 0;
        std::size_t pictures = 0;
    };
    virtual std::optional<Swept> sweepExpired(const SweepRules& rules) = 0;

    // Push delivery (the delivery worker). Takes up to `limit` queued deliveries of `platform` that are due
    // at `now`, those whose earlier claim ran out included, and marks them in flight until `leaseUntil`.
    virtual std::vector<PushDelivery> claimPushDeliveries(const std::string& platform, std::int64_t now,
                                                          std::int64_t leaseUntil, std::size_t limit) = 0;
    // Writes what became of claimed deliveries, all in one transaction.
    virtual StoreResult finishPushDeliveries(const std::vector<PushDeliveryOutcome>& outcomes,
                                             std::int64_t now) = 0;
    // Called, on whichever thread saw it, once deliveries were queued: after this instance's commit, and
    // on a shared database after another instance's (its notification). The delivery worker wakes on it.
    void setPushQueued(std::function<void()> listener)
    {
        const std::lock_guard lock(m_pushQueuedMutex);
        m_pushQueued = std::move(listener);
    }

    // The operator's actions (`velmora-service admin`). Each writes `audit` in the same transaction as its
    // change; NotFound, and nothing written, when its target does not exist.
    // Hides the company from everybody but its owner (`reason` given), or shows it again as its owner's
    // switch says (none).
    virtual StoreResult setOperatorHidden(std::int64_t companyId, const std::optional<std::string>& reason,
                                          const AuditEntry& audit) = 0;
    virtual StoreResult deleteNews(std::int64_t newsId, const AuditEntry& audit) = 0;
    // A disabled user cannot log in (addLoginToken is Denied) and loses every login token at once.
    virtual StoreResult setUserDisabled(std::int64_t userId, bool disabled, const AuditEntry& audit) = 0;
    // The premium end (empty: none, premium ends now).
    virtual StoreResult setPremiumEnd(std::int64_t companyId, const std::string& end,
                                      const AuditEntry& audit) = 0;
    // Lets the company send messages beyond its limit until `until`.
    virtual StoreResult liftMessageLimit(std::int64_t companyId, std::int64_t until,
                                         const AuditEntry& audit) = 0;
    // The outbox rows in `state` (every state when empty), newest first, at most `limit`.
    virtual std::vector<PushOutboxRow> pushOutbox(const std::string& state, std::size_t limit) = 0;
    // Queues a failed delivery again, due at `now` with its attempts counted anew.
    virtual StoreResult retryPushDelivery(std::int64_t id, std::int64_t now, const AuditEntry& audit) = 0;
    // Deletes the sent and failed rows created before `before`; how many.
    virtual std::optional<std::int64_t> purgePushOutbox(std::int64_t before, const AuditEntry& audit) = 0;
    // Removes the user with their login and reset tokens and their ratings (the companies' means counted
    // again), unlinks their devices and premium requests, and deletes their companies or leaves them to the
    // operator, without an owner (`deleteCompanies` false); each company gets its own audit row. NotFound
    // for an unknown user.
    virtual StoreResult deleteAccount(std::int64_t userId, bool deleteCompanies, const AuditEntry& audit) = 0;
    // An action with no row of its own to change (the mail outbox's files).
    virtual StoreResult recordAudit(const AuditEntry& audit) = 0;
    // The audit, newest first, at most `limit`.
    virtual std::vector<AuditEntry> audit(std::size_t limit) = 0;

protected:
    void pushQueued()
    {
        const std::lock_guard lock(m_pushQueuedMutex);
        if (m_pushQueued)
            m_pushQueued();
    }

    TokenLimits m_tokenLimits;

private:
    std::mutex m_pushQueuedMutex;
    std::function<void()> m_pushQueued;
};
