// The catalogue: categories, nearest-first and search, company records, opening hours, sharing, ratings.
#include "geo/GeoMath.h"
#include "geo/TextFolding.h"
#include "log/ErrorLog.h"
#include "store/MatchRanking.h"
#include "store/RowOrder.h"
#include "store/SearchCorrector.h"
#include "store/SearchWalk.h"
#include "store/SearchWords.h"
#include "store/StoreError.h"
#include "store/sqlite/IndexTokenizer.h"
#include "store/sqlite/PlaceOrder.h"
#include "store/sqlite/SqliteStore.h"
#include "store/sqlite/Transaction.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

namespace {

// The reply's columns, the category's name between the two parts.
constexpr std::string_view kFieldsBeforeCategory = "SELECT c.id, c.ico, c.nazev, IFNULL(c.category_id, 0), ";
constexpr std::string_view kFieldsAfterCategory =
    ", c.telefon, c.email, c.www, c.nabidka_text, c.nabidka_url, c.info, c.url_img, c.gps_lat, c.gps_lon, "
    "c.ulice, c.mesto, c.psc, c.prace, IFNULL(c.owner_visible, c.visible), IFNULL(c.premium_end, ''), "
    "IFNULL(c.offer_date, ''), c.rating, c.twitter, c.facebook, c.insta, IFNULL(c.owner_id, 0), "
    "c.ratings_count, IFNULL(c.hidden_reason, '') ";
const std::string kCompanyColumns = std::string(kFieldsBeforeCategory) + "IFNULL(k.nazev, '')" +
                                    std::string(kFieldsAfterCategory) +
                                    "FROM company c LEFT JOIN category k ON k.id = c.category_id ";
// The rendered values from the copy in spatial order, for the places of a bound JSON array, in the
// array's order (its table is the outer loop). The category's name comes from memory (a join costed a
// tenth of the CPU of a nearest-first request).
constexpr std::string_view kRenderedByPlace =
    "SELECT c.id, IFNULL(c.category_id, 0), c.gps_lat, c.gps_lon, c.rendered "
    "FROM json_each(?1) j CROSS JOIN company_place c ON c.place = j.value";
const std::string kCompanyById = kCompanyColumns + "WHERE c.id = ?1";
// The listed companies whose values are not rendered yet (their own small index).
const std::string kUnrendered = std::string(kFieldsBeforeCategory) + "''" +
                                std::string(kFieldsAfterCategory) +
                                "FROM company_place p CROSS JOIN company c ON c.id = p.id "
                                "WHERE p.rendered IS NULL LIMIT ?1";
// A company's own writes render its values before they commit; a larger number left by writers beside
// the service is rendered in batches of this many by the sweep.
constexpr std::size_t kRenderedAtCommit = 1000;
constexpr std::size_t kRenderedBatch = 10000;

// The row's texts stay SQLite's own until the statement steps on.
CompanyView readView(const Statement& s)
{
    CompanyView c;
    c.id = s.integer(0);
    c.ico = s.view(1);
    c.nazev = s.view(2);
    c.categoryId = s.integer(3);
    c.kategorie = s.view(4);
    c.telefon = s.view(5);
    c.email = s.view(6);
    c.www = s.view(7);
    c.nabidkaText = s.view(8);
    c.nabidkaUrl = s.view(9);
    c.info = s.view(10);
    c.urlImg = s.view(11);
    c.lat = s.optionalReal(12);
    c.lon = s.optionalReal(13);
    c.ulice = s.view(14);
    c.mesto = s.view(15);
    c.psc = s.view(16);
    c.prace = s.integer(17) != 0;
    c.visible = s.integer(18) != 0;
    c.premiumEndDate = s.view(19);
    c.offerDate = s.view(20);
    c.hodnoceni = s.real(21);
    c.twitter = s.view(22);
    c.facebook = s.view(23);
    c.insta = s.view(24);
    c.ownerId = s.integer(25);
    c.ratingsCount = s.integer(26);
    c.hiddenReason = s.view(27);
    return c;
}

Company readCompany(const Statement& s)
{
    return toCompany(readView(s));
}

template <typename Text> bool hasPosition(const CompanyFields<Text>& c)
{
    return c.lat && c.lon && *c.lat != 0 && *c.lon != 0;
}

// The search terms as an FTS5 query: `"praha"* AND ("pekrna"* OR "pekarna")`. Every term is quoted, so no
// text can reach the FTS5 query syntax; the words hold no quote.
std::string ftsQuery(const SearchTerms& terms)
{
    // FTS5 takes no implicit AND beside a group in parentheses.
    const bool grouped = std::any_of(terms.groups.begin(), terms.groups.end(),
                                     [](const auto& group) { return group.size() > 1; });
    std::string query;
    for (const auto& group : terms.groups) {
        if (!query.empty())
            query += grouped ? " AND " : " ";
        if (group.size() > 1)
            query += '(';
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (i > 0)
                query += " OR ";
            query += '"' + group[i].text + (group[i].prefix ? "\"*" : "\"");
        }
        if (group.size() > 1)
            query += ')';
    }
    return query;
}

// The searchable texts of a batch of companies, for the ids of a bound JSON array.
constexpr std::string_view kSearchedTexts =
    "SELECT id, nazev, kategorie, info, nabidka, ulice, mesto FROM company_search "
    "WHERE id IN (SELECT value FROM json_each(?1))";

// The words of a company as the search index takes them from its fields (company_search).
std::vector<std::string> indexedWords(const Company& c)
{
    std::vector<std::string> words;
    for (const std::string* field : {&c.nazev, &c.kategorie, &c.info, &c.nabidkaText, &c.ulice, &c.mesto})
        for (auto& word : SearchWords::all(TextFolding::fold(*field)))
            words.push_back(std::move(word));
    return words;
}

} // namespace

std::vector<Category> SqliteStore::categories()
{
    std::vector<Category> out;
    readRows("SELECT id, nazev FROM category ORDER BY id", [&](const Statement& s) {
        out.push_back({s.integer(0), s.text(1)});
    });
    return out;
}

void SqliteStore::visitRows(const std::vector<Candidate>& ordered, std::size_t limit, const Box& box,
                            Rows rows, const CompanyVisit& visit)
{
    if (ordered.empty() || limit == 0)
        return;
    std::size_t visited = 0;
    const auto offer = [&](const CompanyView& company) {
        // Distances from the rows themselves, exact whatever the index held.
        if (!listed(company) || !hasPosition(company))
            return false;
        visit(company, GeoMath::distanceKm(box.centerLat, box.centerLon, *company.lat, *company.lon));
        return ++visited == limit;
    };
    std::size_t next = 0;
    // The candidates from `next` up to `id` (to the end for 0) read by their ids: for their fields, or
    // where a statement by place did not find them (changed since the index took them) or found them
    // without values, in the same read transaction as that statement.
    const auto readById = [&](std::size_t at) {
        auto one = bound(kCompanyById, ordered[at].id);
        return one.next() && offer(readView(one));
    };
    const auto byIdBefore = [&](std::int64_t id) {
        for (; next < ordered.size() && ordered[next].id != id; ++next)
            if (readById(next))
                return true;
        return false;
    };
    if (rows == Rows::Fields || !m_render) {
        byIdBefore(0);
        return;
    }
    // The candidates are in their final order (the index holds the rows' own positions), so each row is
    // handed on as it is read. One statement reads them all by their places (PlaceOrder.h), from the few
    // pages of the copy in spatial order that hold them; a statement run once per row would also free
    // and allocate its text registers for every row again.
    std::string places = "[";
    for (const auto& candidate : ordered) {
        if (places.size() > 1)
            places += ',';
        places += std::to_string(PlaceOrder::key(candidate.id, candidate.lat, candidate.lon).value_or(0));
    }
    places += ']';
    const auto names = m_categoryNames.at(m_generation.load(), [this] { return categories(); });
    auto s = bound(kRenderedByPlace, places);
    while (s.next()) {
        const std::int64_t id = s.integer(0);
        if (byIdBefore(id))
            return;
        const std::size_t at = next++;
        CompanyView company;
        company.rendered = s.view(4);
        if (company.rendered.empty()) {
            if (readById(at))
                return;
            continue;
        }
        company.id = id;
        company.categoryId = s.integer(1);
        company.kategorie = CategoryNames::of(*names, company.categoryId);
        company.lat = s.real(2);
        company.lon = s.real(3);
        if (offer(company))
            return;
    }
    byIdBefore(0);
}

void SqliteStore::visitNearest(const Box& box, std::size_t offset, std::size_t limit, Rows rows,
                               std::optional<int> openAt, const CompanyVisit& visit)
{
    Filter filter;
    if (openAt)
        filter.open = m_positions.openWeeks(*openAt);
    auto ids = m_positions.nearest(box, offset + limit, filter);
    if (offset >= ids.size())
        return;
    ids.erase(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(offset));
    visitRows(ids, limit, box, rows, visit);
}

SqliteStore::Matches SqliteStore::matches(const SearchTerms& terms)
{
    // The index gives the matching ids in ascending order; their ranking fields come from memory and
    // are kept with the terms, so a popular word's matches are read from one array.
    const std::string words = ftsQuery(terms);
    return m_matches.findOrMake(
        words, m_generation.load(),
        [&]() -> Matches {
            std::vector<std::int64_t> ids;
            readRows(
                "SELECT rowid FROM company_fts WHERE company_fts MATCH ?1",
                [&](const Statement& s) { ids.push_back(s.integer(0)); }, words);
            auto listed = std::make_shared<std::vector<PositionIndex::Listed>>();
            listed->reserve(ids.size());
            m_positions.forEach(ids, [&](const PositionIndex::Listed& e) { listed->push_back(e); });
            MatchRanking::inOrder(*listed);
            return listed;
        },
        [](const Matches&) { return true; });
}

void SqliteStore::visitSearch(const SearchQuery& query, Rows rows, const CompanyVisit& visit)
{
    Filter filter{query.jobsOnly, query.categoryId, {}};
    if (query.openAt)
        filter.open = m_positions.openWeeks(*query.openAt);
    const auto words = SearchWords::of(query.text);
    if (words.empty()) {
        visitRows(m_positions.nearest(query.box, query.limit, filter), query.limit, query.box, rows, visit);
        return;
    }
    if (query.limit == 0)
        return;
    if (SearchWalk::pays(words, m_words, m_positions.size(), query.limit)) {
        if (const auto page = walk(query, words, filter);
            page && (page->size() == query.limit || page->size() >= SearchCorrector::kRare)) {
            visitRows(*page, query.limit, query.box, rows, visit);
            return;
        }
        // So few in the box that a mistyped word may be meant, or too far apart: the match list decides.
    }
    const auto exact = matches(SearchTerms::typed(words));
    auto ordered = MatchRanking::nearest(*exact, query.box, filter, query.limit, m_positions);
    // Too few companies have the words as typed: what the mistyped ones were meant to be comes after them.
    if (ordered.size() < query.limit && exact->size() < SearchCorrector::kRare) {
        const auto corrected =
            m_corrections.correct(words, m_words, m_generation.load(),
                                  [this](const SearchTerms& terms) { return matches(terms)->size(); });
        if (corrected) {
            const auto after = MatchRanking::nearest(*matches(*corrected), query.box, filter,
                                                     query.limit - ordered.size(), m_positions,
                                                     MatchRanking::ids(*exact));
            ordered.insert(ordered.end(), after.begin(), after.end());
        }
    }
    visitRows(ordered, query.limit, query.box, rows, visit);
}

std::optional<std::vector<PositionIndex::Candidate>>
SqliteStore::walk(const SearchQuery& query, const std::vector<std::string>& words, const Filter& filter)
{
    // Each word as the index reads a query's: a beginning of one token, or the index's own phrase
    // matching, which only the match list has.
    const IndexTokenizer tokenizer(connection().handle());
    if (!tokenizer.ok())
        return std::nullopt;
    std::vector<std::string> beginnings;
    for (const auto& word : words) {
        std::size_t tokens = 0;
        tokenizer.tokens(word, true, [&](std::string_view t) {
            if (++tokens == 1)
                beginnings.emplace_back(t);
        });
        if (tokens != 1)
            return std::nullopt;
    }
    return m_positions.nearestMatching(
        query.box, query.limit, filter, SearchWalk::looked(query.limit), [&](const auto& batch) {
            std::string ids = "[";
            for (const auto& c : batch) {
                if (ids.size() > 1)
                    ids += ',';
                ids += std::to_string(c.id);
            }
            ids += ']';
            std::vector<std::int64_t> accepted;
            std::vector<bool> met(beginnings.size());
            readRows(
                kSearchedTexts,
                [&](const Statement& s) {
                    std::fill(met.begin(), met.end(), false);
                    for (int column = 1; column <= 6; ++column)
                        tokenizer.tokens(s.view(column), false, [&](std::string_view token) {
                            for (std::size_t i = 0; i < beginnings.size(); ++i)
                                met[i] = met[i] || token.starts_with(beginnings[i]);
                        });
                    if (std::all_of(met.begin(), met.end(), [](bool m) { return m; }))
                        accepted.push_back(s.integer(0));
                },
                ids);
            std::sort(accepted.begin(), accepted.end());
            return accepted;
        });
}

std::optional<Company> SqliteStore::company(std::int64_t id)
{
    return readRow(kCompanyById, readCompany, id);
}

std::vector<Company> SqliteStore::companies(const std::vector<std::int64_t>& ids)
{
    if (ids.empty())
        return {};
    // One statement reads them all, in one snapshot: the ids go in as a bound JSON array.
    std::string list = "[";
    for (const auto id : ids) {
        if (list.size() > 1)
            list += ',';
        list += std::to_string(id);
    }
    list += ']';
    std::unordered_map<std::int64_t, Company> byId;
    byId.reserve(ids.size());
    readRows(
        std::string(kCompanyColumns) + "WHERE c.id IN (SELECT value FROM json_each(?1))",
        [&](const Statement& s) {
            Company c = readCompany(s);
            const auto id = c.id;
            byId.emplace(id, std::move(c));
        },
        list);
    return RowOrder::asAsked(ids, byId);
}

std::vector<Company> SqliteStore::companiesOfOwner(std::int64_t userId)
{
    std::vector<Company> out;
    if (userId > 0)
        readRows(
            std::string(kCompanyColumns) + "WHERE c.owner_id = ?1 ORDER BY c.id",
            [&](const Statement& s) { out.push_back(readCompany(s)); }, userId);
    return out;
}

std::vector<std::int64_t> SqliteStore::companyIdsOfOwner(std::int64_t userId)
{
    std::vector<std::int64_t> out;
    readRows(
        "SELECT id FROM company WHERE owner_id = ?1 ORDER BY id",
        [&](const Statement& s) { out.push_back(s.integer(0)); }, userId);
    return out;
}

void SqliteStore::indexCompany(const Company& c, bool fresh)
{
    // The search index follows the rows by itself (triggers of the schema); the positions are in memory.
    ++m_generation;
    if (fresh)
        return;
    m_positions.erase(c.id);
    if (listed(c) && hasPosition(c)) {
        const auto hours = openingHours(c.id);
        const auto week = m_positions.weekNumber(hours ? OpeningWeek::of(*hours) : std::nullopt);
        m_positions.put({c.id, *c.lat, *c.lon, static_cast<std::int32_t>(c.categoryId), c.prace, week});
        m_words.add(indexedWords(c));
    }
}

bool SqliteStore::loadSearchWords(SqliteConnection& db)
{
    std::vector<std::pair<std::string, std::size_t>> words;
    auto s = db.prepare("SELECT term, doc FROM company_fts_vocab");
    while (s.step())
        words.emplace_back(s.text(0), static_cast<std::size_t>(s.integer(1)));
    if (s.failed())
        return false;
    m_words.replaceCounted(std::move(words));
    ErrorLog::info("search: " + std::to_string(m_words.size()) + " words of the index in memory (" +
                   std::to_string(m_words.bytes() / 1024) + " KiB)");
    return true;
}

bool SqliteStore::setMissingPosition(std::int64_t id, double lat, double lon)
{
    auto* d = db();
    if (!d)
        return false;
    Transaction tx(*d);
    if (!tx.active())
        return false;
    auto s =
        d->prepare("UPDATE company SET gps_lat = ?2, gps_lon = ?3, updated_at = unixepoch() "
                   "WHERE id = ?1 AND (gps_lat IS NULL OR gps_lon IS NULL OR gps_lat = 0 OR gps_lon = 0)");
    if (!s.bind(1, id).bind(2, lat).bind(3, lon).run() || d->changes() == 0)
        return false;
    const auto c = company(id);
    if (!c)
        return false;
    indexCompany(*c, false);
    return tx.commit();
}

std::optional<std::vector<OpeningDay>> SqliteStore::openingHours(std::int64_t companyId)
{
    if (!exists("SELECT 1 FROM company WHERE id = ?1", companyId))
        return std::nullopt;
    std::vector<OpeningDay> week;
    readRows(
        "SELECT from_text, until_text FROM opening_hours WHERE company_id = ?1 ORDER BY day",
        [&](const Statement& s) {
            week.push_back({s.text(0), s.text(1)});
        },
        companyId);
    return week;
}

StoreResult SqliteStore::saveOpeningHours(std::int64_t companyId, const std::vector<OpeningDay>& week)
{
    auto* d = db();
    if (!d)
        return StoreResult::Failed;
    Transaction tx(*d);
    if (!tx.active())
        return StoreResult::Failed;
    if (!exists("SELECT 1 FROM company WHERE id = ?1", companyId))
        return StoreResult::NotFound;
    auto clear = d->prepare("DELETE FROM opening_hours WHERE company_id = ?1");
    if (!clear.bind(1, companyId).run())
        return StoreResult::Failed;
    for (std::size_t day = 0; day < week.size() && day < 7; ++day) {
        auto s = d->prepare("INSERT INTO opening_hours (company_id, day, from_text, until_text) "
                            "VALUES (?1, ?2, ?3, ?4)");
        s.bind(1, companyId).bind(2, static_cast<std::int64_t>(day)).bind(3, week[day].from);
        if (!s.bind(4, week[day].until).run())
            return StoreResult::Failed;
    }
    if (!tx.commit())
        return StoreResult::Failed;
    // The open-now lists follow at once.
    m_positions.setWeek(companyId, m_positions.weekNumber(OpeningWeek::of(week)));
    ++m_generation;
    return StoreResult::Ok;
}

std::string SqliteStore::shareHash(std::int64_t companyId, const std::string& fresh)
{
    // A hash that could not be stored is no answer: the write fails the request as a read would.
    bound("UPDATE company SET share_hash = ?2 WHERE id = ?1 AND share_hash IS NULL", companyId, fresh).next();
    return readRow(
               "SELECT share_hash FROM company WHERE id = ?1", [](const Statement& s) { return s.text(0); },
               companyId)
        .value_or(std::string{});
}

std::optional<std::int64_t> SqliteStore::companyByShareHash(const std::string& hash)
{
    return readRow(
        "SELECT id FROM company WHERE share_hash = ?1", [](const Statement& s) { return s.integer(0); },
        hash);
}

std::optional<double> SqliteStore::rate(std::int64_t userId, std::int64_t companyId, int value)
{
    auto* d = db();
    if (!d)
        return std::nullopt;
    Transaction tx(*d);
    if (!tx.active())
        return std::nullopt;
    auto upsert = d->prepare("INSERT INTO rating (user_id, company_id, value) "
                             "SELECT u.id, c.id, ?3 FROM user u, company c WHERE u.id = ?1 AND c.id = ?2 "
                             "ON CONFLICT (user_id, company_id) DO UPDATE SET value = excluded.value, "
                             "rated_at = unixepoch()");
    if (!upsert.bind(1, userId).bind(2, companyId).bind(3, value).run() || d->changes() == 0)
        return std::nullopt;
    auto mean =
        d->prepare("UPDATE company SET rating = (SELECT AVG(value) FROM rating WHERE company_id = ?1) "
                   "WHERE id = ?1 RETURNING rating");
    mean.bind(1, companyId);
    if (!mean.step())
        return std::nullopt;
    const double result = mean.real(0);
    mean.run();
    if (!tx.commit())
        return std::nullopt;
    ++m_generation;
    return result;
}

void SqliteStore::keepRendered(Renderer render, int format)
{
    {
        const std::lock_guard lock(m_mutex);
        m_render = std::move(render);
        for (auto& c : m_connections)
            renderBeforeCommit(*c);
    }
    // Values kept in another form would be written as they are: they go now. What has no values is
    // rendered by the sweep, and read by its id until then.
    try {
        auto& db = connection();
        Transaction tx(db);
        const auto kept =
            readRow("SELECT version FROM rendered_format", [](const Statement& s) { return s.integer(0); });
        if (kept != format &&
            (!tx.active() ||
             !db.exec("UPDATE company_place SET rendered = NULL WHERE rendered IS NOT NULL") ||
             !bound("UPDATE rendered_format SET version = ?1", static_cast<std::int64_t>(format)).run() ||
             !tx.commit()))
            ErrorLog::write("sqlite: cannot set the rendered form: " + db.lastError());
    } catch (const StoreError& e) {
        ErrorLog::write(e.what());
    }
}

void SqliteStore::renderBeforeCommit(SqliteConnection& db)
{
    db.setBeforeCommit(
        [this](SqliteConnection& c) { return renderPending(c, kRenderedAtCommit).has_value(); });
}

std::optional<std::size_t> SqliteStore::renderPending(SqliteConnection& db, std::size_t limit)
{
    std::vector<std::pair<std::int64_t, std::string>> rendered;
    {
        auto s = db.prepare(kUnrendered);
        s.bind(1, static_cast<std::int64_t>(limit));
        while (s.step()) {
            std::string values;
            m_render(readView(s), values);
            rendered.emplace_back(s.integer(0), std::move(values));
        }
        if (s.failed())
            return std::nullopt;
    }
    for (const auto& [id, values] : rendered)
        if (!db.prepare("UPDATE company_place SET rendered = ?2 WHERE id = ?1")
                 .bind(1, id)
                 .bindBlob(2, values)
                 .run())
            return std::nullopt;
    return rendered.size();
}

std::optional<bool> SqliteStore::renderBatches(SqliteConnection& db, std::chrono::milliseconds budget)
{
    const auto until = std::chrono::steady_clock::now() + budget;
    for (;;) {
        Transaction tx(db);
        const auto done = tx.active() ? renderPending(db, kRenderedBatch) : std::nullopt;
        if (!done || !tx.commit())
            return std::nullopt;
        if (*done < kRenderedBatch)
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
    }
}

void SqliteStore::renderLeftOver(SqliteConnection& db)
{
    if (!exists("SELECT 1 FROM company_place WHERE rendered IS NULL"))
        return;
    // A million take seconds (after an import, or at the first start on an older file): said when it
    // begins and when it ends.
    if (m_rendering.total == 0) {
        const auto pending =
            readRow("SELECT COUNT(*) FROM company_place WHERE rendered IS NULL", [](const Statement& s) {
                return s.integer(0);
            }).value_or(0);
        if (pending >= 10000) {
            ErrorLog::info("rendering the values of " + std::to_string(pending) + " listed companies");
            m_rendering = {pending, std::chrono::steady_clock::now()};
        }
    }
    // Half a second a sweep at most, so that a stop never waits long for it.
    const auto done = renderBatches(db, std::chrono::milliseconds(500));
    if (!done) {
        ErrorLog::write("sqlite: cannot render the listed companies: " + db.lastError());
    } else if (*done && m_rendering.total > 0) {
        char line[96];
        std::snprintf(
            line, sizeof line, "rendered the values of %lld listed companies in %.1f s",
            static_cast<long long>(m_rendering.total),
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_rendering.started).count());
        ErrorLog::info(line);
        m_rendering = {};
    }
}

std::size_t SqliteStore::sweepCaches()
{
    try {
        if (auto* d = db()) {
            followOperator(*d);
            if (m_render)
                renderLeftOver(*d);
        }
    } catch (const StoreError& e) {
        ErrorLog::write(e.what());
    }
    return m_matches.sweep();
}
