// The catalogue: categories, nearest-first and search, company records, opening hours, sharing, ratings.
#include "geo/GeoMath.h"
#include "log/ErrorLog.h"
#include "store/MatchRanking.h"
#include "store/RowOrder.h"
#include "store/SearchCorrector.h"
#include "store/SearchWalk.h"
#include "store/SearchWords.h"
#include "store/StoreError.h"
#include "store/StoredWeek.h"
#include "store/postgres/PgCompanyRows.h"
#include "store/postgres/PgStore.h"
#include "store/postgres/PgTransaction.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <unordered_map>

namespace {

// Nearest first by the GiST index with the search words ($10), within the square around the centre ($1
// lat, $2 lon; $3..$6 its sides), optionally jobs only ($7) and one category ($8), the first $9 rows.
// Ordered by the distance alone, so the index walk gives the order and nothing is sorted in the
// database. The square as an envelope lets the same walk skip what lies outside, whatever the plan
// cached for the statement.
constexpr std::string_view kWithin =
    "WHERE c.geog IS NOT NULL AND c.gps_lat BETWEEN $3 AND $4 AND c.gps_lon BETWEEN $5 AND $6 "
    "AND ($7 = 0 OR c.prace = 1) AND ($8::bigint IS NULL OR c.category_id = $8) ";
constexpr std::string_view kInEnvelope = "AND c.geog && ST_MakeEnvelope($5, $3, $6, $4, 4326)::geography ";
constexpr std::string_view kNearestFirst =
    "ORDER BY c.geog <-> ST_SetSRID(ST_MakePoint($2, $1), 4326)::geography LIMIT $9";
// Each search word ($N) a prefix of one of the company's words, folded as the index folds its words.
std::string matching(int words)
{
    return "search @@ (SELECT string_agg(quote_literal(velmora_fold(w)) || ':*', ' & ')::tsquery FROM "
           "unnest($" +
           std::to_string(words) + "::text[]) AS w) ";
}
// The ids of the first $2 companies with the words $1: what the ranking needs of them, their positions
// and filter fields, the instance holds.
const std::string kMatches = "SELECT id FROM company WHERE " + matching(1) + "LIMIT $2";
// Each group of search terms matched by one of its terms ($N their texts, $N+1 each one's group, $N+2
// whether it is a beginning of words), folded as the index folds its words.
std::string matchingTerms(int first)
{
    const auto at = [first](int k) { return "$" + std::to_string(first + k); };
    return "search @@ (SELECT string_agg('(' || a || ')', ' & ')::tsquery FROM (SELECT string_agg("
           "quote_literal(velmora_fold(w)) || CASE WHEN p THEN ':*' ELSE '' END, ' | ') AS a FROM unnest(" +
           at(0) + "::text[], " + at(1) + "::int[], " + at(2) + "::bool[]) AS t(w, g, p) GROUP BY g) AS s) ";
}
const std::string kTermMatches = "SELECT id FROM company WHERE " + matchingTerms(1) + "LIMIT $4";

// Whether the square makes a valid envelope: inside the latitudes, less than half way round.
bool enveloped(const Box& box)
{
    const double dLat = GeoMath::latitudeSpan(box.halfSideKm);
    const double dLon = GeoMath::longitudeSpan(box.halfSideKm, box.centerLat);
    return box.centerLat - dLat > -90 && box.centerLat + dLat < 90 && box.centerLon - dLon > -180 &&
           box.centerLon + dLon < 180 && dLon < 90;
}

// The statement of a nearest-first list with search words (or, `terms`, groups of search terms), with or
// without the envelope.
const std::string& nearestQuery(bool envelope, bool terms = false)
{
    static const auto make = [](bool e, bool t) {
        return std::string(PgCompanyRows::kSelect) + std::string(kWithin) +
               (e ? std::string(kInEnvelope) : "") + "AND c." + (t ? matchingTerms(10) : matching(10)) +
               std::string(kNearestFirst);
    };
    static const std::string queries[4] = {make(false, false), make(true, false), make(false, true),
                                           make(true, true)};
    return queries[(envelope ? 1 : 0) + (terms ? 2 : 0)];
}

// The searchable companies as the positions keep them, with their opening hours (StoredWeek.h); the
// generated point exists for exactly those. All of them with the hours of all grouped once, a few with
// theirs read by key.
constexpr std::string_view kPositionColumns =
    "SELECT c.id, c.gps_lat, c.gps_lon, COALESCE(c.category_id, 0), c.prace, h.week FROM company c ";
constexpr std::string_view kWeekOfDays =
    "string_agg(day || chr(31) || from_text || chr(31) || until_text, chr(30)) AS week FROM opening_hours ";
const std::string kPositions = std::string(kPositionColumns) + "LEFT JOIN (SELECT company_id, " +
                               std::string(kWeekOfDays) +
                               "GROUP BY company_id) h ON h.company_id = c.id WHERE c.geog IS NOT NULL";
const std::string kPositionsOf =
    std::string(kPositionColumns) + "LEFT JOIN LATERAL (SELECT " + std::string(kWeekOfDays) +
    "WHERE company_id = c.id) h ON true WHERE c.geog IS NOT NULL AND c.id = ANY($1::bigint[])";

// The words of the searchable companies' index; with the number of companies that have each.
constexpr std::string_view kSearchWords =
    "SELECT DISTINCT w FROM company, unnest(tsvector_to_array(search)) AS w WHERE search IS NOT NULL";
constexpr std::string_view kCountedSearchWords =
    "SELECT w, count(*) FROM company, unnest(tsvector_to_array(search)) AS w WHERE search IS NOT NULL "
    "GROUP BY w";

std::vector<std::string> wordsOf(const PgResult& r)
{
    std::vector<std::string> words;
    words.reserve(static_cast<std::size_t>(r.rows()));
    for (int i = 0; i < r.rows(); ++i)
        words.push_back(r.text(i, 0));
    return words;
}

PositionIndex::Entry positionEntry(const PgResult& r, int row, PositionIndex& index)
{
    const auto week = r.isNull(row, 5) ? std::nullopt : OpeningWeek::of(StoredWeek::days(r.view(row, 5)));
    return {r.integer(row, 0),      r.real(row, 1),
            r.real(row, 2),         static_cast<std::int32_t>(r.integer(row, 3)),
            r.integer(row, 4) != 0, index.weekNumber(week)};
}

template <typename Text> bool hasPosition(const CompanyFields<Text>& c)
{
    return c.lat && c.lon && *c.lat != 0 && *c.lon != 0;
}

// An entry of a list being ranked: where it stands in that list, and its distance.
struct Ranked {
    std::size_t at;
    double distanceKm;
};

// Nearer first, ties by the company's id, as the SQLite store orders them.
template <typename IdOf> auto byDistance(IdOf idOf)
{
    return [idOf](const Ranked& a, const Ranked& b) {
        return a.distanceKm < b.distanceKm || (a.distanceKm == b.distanceKm && idOf(a.at) < idOf(b.at));
    };
}

PgParams boxParams(const Box& box, bool jobsOnly, std::optional<std::int64_t> categoryId, std::size_t rows)
{
    const double dLat = GeoMath::latitudeSpan(box.halfSideKm);
    const double dLon = GeoMath::longitudeSpan(box.halfSideKm, box.centerLat);
    PgParams p;
    p.add(box.centerLat).add(box.centerLon);
    p.add(box.centerLat - dLat).add(box.centerLat + dLat).add(box.centerLon - dLon).add(box.centerLon + dLon);
    p.add(jobsOnly).add(categoryId).add(rows);
    return p;
}

// A text[] literal: every element quoted, quotes and backslashes escaped.
std::string textArray(const std::vector<std::string>& items)
{
    std::string out = "{";
    for (const auto& item : items) {
        if (out.size() > 1)
            out += ',';
        out += '"';
        for (const char c : item) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

// The terms as the three arrays of matchingTerms.
struct TermArrays {
    std::string texts;
    std::string groups;
    std::string prefixes;
    // Every group one beginning of words: the search as typed, asked by its own statement.
    bool typed = true;

    explicit TermArrays(const SearchTerms& terms)
    {
        std::vector<std::string> all;
        groups = "{";
        prefixes = "{";
        for (std::size_t g = 0; g < terms.groups.size(); ++g) {
            typed = typed && terms.groups[g].size() == 1 && terms.groups[g][0].prefix;
            for (const auto& term : terms.groups[g]) {
                all.push_back(term.text);
                if (groups.size() > 1) {
                    groups += ',';
                    prefixes += ',';
                }
                groups += std::to_string(g);
                prefixes += term.prefix ? 't' : 'f';
            }
        }
        groups += '}';
        prefixes += '}';
        texts = textArray(all);
    }
};

// The page's rows by key, their category names from memory.
const std::string kRowsByKey = PgCompanyRows::kSelectWithoutCategoryName + "WHERE c.id = ANY($1::bigint[])";

std::string idArray(const std::vector<std::int64_t>& ids)
{
    std::string out = "{";
    for (const auto id : ids) {
        if (out.size() > 1)
            out += ',';
        out += std::to_string(id);
    }
    return out + "}";
}

} // namespace

std::vector<Category> PgStore::categories()
{
    std::vector<Category> out;
    const auto r = read("SELECT id, nazev FROM category ORDER BY id");
    for (int i = 0; i < r.rows(); ++i)
        out.push_back({r.integer(i, 0), r.text(i, 1)});
    return out;
}

bool PgStore::visitNearestFirst(const PgResult& rows, const Box& box, std::size_t offset, std::size_t limit,
                                const CompanyVisit& visit, std::size_t walked, const Keep& keep)
{
    // The same distances and ties as the SQLite store's: the database's own only chose the rows.
    std::vector<CompanyView> views;
    std::vector<Ranked> order;
    views.reserve(static_cast<std::size_t>(rows.rows()));
    order.reserve(views.capacity());
    double lastKm = 0; // of the walk's last row
    for (int i = 0; i < rows.rows(); ++i) {
        const CompanyView c = PgCompanyRows::view(rows, i);
        if (!listed(c) || !hasPosition(c))
            continue;
        lastKm = GeoMath::distanceKm(box.centerLat, box.centerLon, *c.lat, *c.lon);
        if (keep && !keep(c.id))
            continue;
        order.push_back({views.size(), lastKm});
        views.push_back(c);
    }
    std::sort(order.begin(), order.end(), byDistance([&](std::size_t at) { return views[at].id; }));
    const std::size_t end = offset + limit;
    if (walked && static_cast<std::size_t>(rows.rows()) == walked &&
        (order.size() < end || lastKm <= order[end - 1].distanceKm * (1 + 1e-9)))
        return false;
    for (std::size_t i = offset; i < order.size() && i < end; ++i)
        visit(views[order[i].at], order[i].distanceKm);
    return true;
}

template <typename Params>
void PgStore::walkNearest(const std::string& sql, Params params, const Box& box, std::size_t offset,
                          std::size_t limit, const CompanyVisit& visit, const Keep& keep)
{
    for (std::size_t rows = offset + limit + 1;; rows *= 2)
        if (visitNearestFirst(read(sql, params(rows)), box, offset, limit, visit, rows, keep))
            return;
}

PgStore::Keep PgStore::openAt(const PositionIndex::OpenWeeks& open) const
{
    return [this, open](std::int64_t id) {
        const auto week = m_positions.weekOf(id);
        return week && *week != 0 && *week < open->size() && (*open)[*week];
    };
}

void PgStore::visitRows(const std::vector<PositionIndex::Candidate>& ordered, std::size_t limit,
                        const Box& box, Rows rows, const CompanyVisit& visit)
{
    if (ordered.empty() || limit == 0)
        return;
    if (rows == Rows::Rendered && m_render) {
        visitRenderedRows(ordered, limit, box, visit);
        return;
    }
    // The candidates are in their final order (the index holds the rows' own positions): one statement
    // reads their rows by key, handed on in that order.
    std::vector<std::int64_t> ids;
    ids.reserve(ordered.size());
    for (const auto& candidate : ordered)
        ids.push_back(candidate.id);
    const auto names = m_categoryNames.at(m_generation.load(), [this] { return categories(); });
    const auto found = read(kRowsByKey, PgParams().add(idArray(ids)));
    std::unordered_map<std::int64_t, int> rowOf;
    rowOf.reserve(static_cast<std::size_t>(found.rows()));
    for (int i = 0; i < found.rows(); ++i)
        rowOf.emplace(found.integer(i, 0), i);
    std::size_t visited = 0;
    for (const auto& candidate : ordered) {
        const auto at = rowOf.find(candidate.id);
        if (at == rowOf.end())
            continue;
        CompanyView company = PgCompanyRows::view(found, at->second);
        // Distances from the rows themselves, exact whatever the index held.
        if (!listed(company) || !hasPosition(company))
            continue;
        company.kategorie = CategoryNames::of(*names, company.categoryId);
        visit(company, GeoMath::distanceKm(box.centerLat, box.centerLon, *company.lat, *company.lon));
        if (++visited == limit)
            return;
    }
}

void PgStore::visitRenderedRows(const std::vector<PositionIndex::Candidate>& ordered, std::size_t limit,
                                const Box& box, const CompanyVisit& visit)
{
    // Each row's values, from memory or rendered from the database's row, one after the other in one
    // buffer; where each lies in it.
    struct Found {
        std::size_t at = 0;
        std::size_t size = 0;
        std::optional<RenderedRowCache::Row> row;
    };
    thread_local std::string values;
    values.clear();
    std::vector<Found> page(ordered.size());
    std::vector<std::int64_t> missing;
    std::unordered_map<std::int64_t, std::size_t> placeOf;
    // Taken before the rows are read: a change heard meanwhile keeps them out of memory.
    const auto ticket = m_rows.ticket();
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        page[i].at = values.size();
        page[i].row = m_rows.find(ordered[i].id, values);
        page[i].size = values.size() - page[i].at;
        if (!page[i].row) {
            missing.push_back(ordered[i].id);
            placeOf.emplace(ordered[i].id, i);
        }
    }
    if (!missing.empty()) {
        const auto found = read(kRowsByKey, PgParams().add(idArray(missing)));
        for (int r = 0; r < found.rows(); ++r) {
            const CompanyView company = PgCompanyRows::view(found, r);
            // Only what everybody may see is kept, as a file keeps its listed rows.
            if (!listed(company) || !hasPosition(company))
                continue;
            RenderedRowCache::Row row{company.categoryId, *company.lat, *company.lon, {}};
            Found& f = page[placeOf.at(company.id)];
            f.row = row;
            m_render(company, row.rendered);
            f.at = values.size();
            f.size = row.rendered.size();
            values.append(row.rendered);
            m_rows.put(ticket, company.id, std::move(row));
        }
    }
    const auto names = m_categoryNames.at(m_generation.load(), [this] { return categories(); });
    std::size_t visited = 0;
    for (const Found& f : page) {
        if (!f.row)
            continue;
        CompanyView company;
        company.id = ordered[static_cast<std::size_t>(&f - page.data())].id;
        company.categoryId = f.row->categoryId;
        company.kategorie = CategoryNames::of(*names, company.categoryId);
        company.lat = f.row->lat;
        company.lon = f.row->lon;
        company.rendered = std::string_view(values).substr(f.at, f.size);
        visit(company, GeoMath::distanceKm(box.centerLat, box.centerLon, f.row->lat, f.row->lon));
        if (++visited == limit)
            return;
    }
}

void PgStore::visitNearest(const Box& box, std::size_t offset, std::size_t limit, Rows rows,
                           std::optional<int> openAt, const CompanyVisit& visit)
{
    PositionIndex::Filter filter;
    if (openAt)
        filter.open = m_positions.openWeeks(*openAt);
    auto ids = m_positions.nearest(box, offset + limit, filter);
    if (offset >= ids.size())
        return;
    ids.erase(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(offset));
    visitRows(ids, limit, box, rows, visit);
}

void PgStore::loadPositions(PgConnection& db)
{
    const std::lock_guard reading(m_positionReads);
    const auto started = std::chrono::steady_clock::now();
    const auto r = db.read(kPositions);
    m_positions.load([this, &r](const auto& add) {
        for (int i = 0; i < r.rows(); ++i)
            add(positionEntry(r, i, m_positions));
        return true;
    });
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    char line[96];
    std::snprintf(line, sizeof line, "postgresql: the positions of %d companies read in %.2f s", r.rows(),
                  took.count());
    ErrorLog::info(line);
}

void PgStore::refreshPositions(PgConnection& db, const std::vector<std::int64_t>& ids)
{
    const std::lock_guard reading(m_positionReads);
    const auto r = db.read(kPositionsOf, PgParams().add(idArray(ids)));
    std::vector<std::int64_t> searchable;
    searchable.reserve(static_cast<std::size_t>(r.rows()));
    for (int i = 0; i < r.rows(); ++i) {
        const auto entry = positionEntry(r, i, m_positions);
        m_positions.put(entry);
        searchable.push_back(entry.id);
    }
    std::sort(searchable.begin(), searchable.end());
    for (const auto id : ids)
        if (!std::binary_search(searchable.begin(), searchable.end(), id))
            m_positions.erase(id);
}

void PgStore::loadSearchWords(PgConnection& db)
{
    const auto r = db.read(kCountedSearchWords);
    std::vector<std::pair<std::string, std::size_t>> counted;
    counted.reserve(static_cast<std::size_t>(r.rows()));
    for (int i = 0; i < r.rows(); ++i)
        counted.emplace_back(r.text(i, 0), static_cast<std::size_t>(r.integer(i, 1)));
    m_words.replaceCounted(std::move(counted));
    ErrorLog::info("search: " + std::to_string(m_words.size()) + " words of the index in memory (" +
                   std::to_string(m_words.bytes() / 1024) + " KiB)");
}

void PgStore::refreshSearchWords(PgConnection& db, const std::vector<std::int64_t>& ids)
{
    static const std::string sql = std::string(kSearchWords) + " AND id = ANY($1::bigint[])";
    m_words.add(wordsOf(db.read(sql, PgParams().add(idArray(ids)))));
}

void PgStore::companiesWritten(PgConnection& db, std::optional<std::int64_t> id)
{
    try {
        if (id) {
            refreshPositions(db, {*id});
            refreshSearchWords(db, {*id});
        } else {
            loadPositions(db);
            loadSearchWords(db);
        }
    } catch (const StoreError& e) {
        // The write stands; the notification it sent brings the positions in when the listener hears it.
        ErrorLog::write(e.what());
    }
    if (id)
        m_rows.invalidate({*id});
    else
        m_rows.clear();
    ++m_generation;
}

PgStore::Matches PgStore::matches(const SearchTerms& terms)
{
    const TermArrays arrays(terms);
    const std::string key = arrays.typed ? arrays.texts : arrays.texts + arrays.groups + arrays.prefixes;
    // The generation read first: matches read while a change lands are kept under the older one.
    return m_matches.findOrMake(
        key, m_generation.load(),
        [&]() -> Matches {
            const std::size_t most = m_matches.largestValue() / sizeof(PositionIndex::Listed);
            const auto r = arrays.typed ? read(kMatches, PgParams().add(arrays.texts).add(most + 1))
                                        : read(kTermMatches, PgParams()
                                                                 .add(arrays.texts)
                                                                 .add(arrays.groups)
                                                                 .add(arrays.prefixes)
                                                                 .add(most + 1));
            if (static_cast<std::size_t>(r.rows()) > most)
                return nullptr;
            std::vector<std::int64_t> ids;
            ids.reserve(static_cast<std::size_t>(r.rows()));
            for (int i = 0; i < r.rows(); ++i)
                ids.push_back(r.integer(i, 0));
            std::sort(ids.begin(), ids.end());
            // The searchable ones, with the fields the positions hold of them, as the SQLite store takes
            // its own.
            auto found = std::make_shared<std::vector<PositionIndex::Listed>>();
            found->reserve(ids.size());
            m_positions.forEach(ids, [&](const PositionIndex::Listed& e) { found->push_back(e); });
            MatchRanking::inOrder(*found);
            return found;
        },
        // Too many to keep: the caller walks the index instead.
        [](const Matches& m) { return m != nullptr; });
}

void PgStore::visitSearch(const SearchQuery& query, Rows rows, const CompanyVisit& visit)
{
    if (query.limit == 0 || query.box.halfSideKm <= 0)
        return;
    PositionIndex::Filter filter{query.jobsOnly, query.categoryId, {}};
    if (query.openAt)
        filter.open = m_positions.openWeeks(*query.openAt);
    const auto words = SearchWords::of(query.text);
    if (words.empty()) {
        visitRows(m_positions.nearest(query.box, query.limit, filter), query.limit, query.box, rows, visit);
        return;
    }
    if (filter.open && filter.open->empty())
        return;
    if (SearchWalk::pays(words, m_words, m_positions.size(), query.limit)) {
        // Which of a batch of candidates have the words, from their rows' own index entries.
        static const std::string sql =
            "SELECT id FROM company WHERE id = ANY($1::bigint[]) AND " + matching(2);
        const std::string texts = textArray(words);
        const auto page = m_positions.nearestMatching(
            query.box, query.limit, filter, SearchWalk::looked(query.limit), [&](const auto& batch) {
                std::vector<std::int64_t> ids;
                ids.reserve(batch.size());
                for (const auto& c : batch)
                    ids.push_back(c.id);
                const auto r = read(sql, PgParams().add(idArray(ids)).add(texts));
                std::vector<std::int64_t> accepted;
                accepted.reserve(static_cast<std::size_t>(r.rows()));
                for (int i = 0; i < r.rows(); ++i)
                    accepted.push_back(r.integer(i, 0));
                std::sort(accepted.begin(), accepted.end());
                return accepted;
            });
        // So few in the box that a mistyped word may be meant: the match list decides.
        if (page && (page->size() == query.limit || page->size() >= SearchCorrector::kRare)) {
            visitRows(*page, query.limit, query.box, rows, visit);
            return;
        }
    }
    const Keep keep = filter.open ? openAt(filter.open) : Keep{};
    const auto exact = matches(SearchTerms::typed(words));
    if (!exact) {
        // So common a word that most companies around have it: the index walk nearest first meets the
        // matches at once, and reads no more than the rows kept.
        walkNearest(
            nearestQuery(enveloped(query.box)),
            [&](std::size_t rows) {
                return boxParams(query.box, query.jobsOnly, query.categoryId, rows).add(textArray(words));
            },
            query.box, 0, query.limit, visit, keep);
        return;
    }
    // Ranked here from the positions held in memory, as the SQLite store ranks; only the rows of those
    // kept are read, in one statement.
    auto ordered = MatchRanking::nearest(*exact, query.box, filter, query.limit, m_positions);
    // Too few companies have the words as typed: what the mistyped ones were meant to be comes after them.
    if (ordered.size() < query.limit && exact->size() < SearchCorrector::kRare) {
        const auto corrected = m_corrections.correct(words, m_words, m_generation.load(),
                                                     [this](const SearchTerms& terms) {
            const auto m = matches(terms);
            return m ? m->size() : std::numeric_limits<std::size_t>::max();
        });
        const auto more = corrected ? matches(*corrected) : Matches{};
        if (corrected && !more) {
            std::size_t visited = 0;
            visitRows(ordered, query.limit, query.box, rows, [&](const CompanyView& c, double km) {
                ++visited;
                visit(c, km);
            });
            const auto exactIds = MatchRanking::ids(*exact);
            const auto isExact = [&](std::int64_t id) {
                return std::binary_search(exactIds.begin(), exactIds.end(), id);
            };
            std::size_t added = 0;
            const TermArrays arrays(*corrected);
            walkNearest(
                nearestQuery(enveloped(query.box), true),
                [&](std::size_t rows) {
                    return boxParams(query.box, query.jobsOnly, query.categoryId, rows)
                        .add(arrays.texts)
                        .add(arrays.groups)
                        .add(arrays.prefixes);
                },
                query.box, 0, query.limit - visited + exact->size(),
                [&](const CompanyView& c, double km) {
                    if (added < query.limit - visited && !isExact(c.id)) {
                        ++added;
                        visit(c, km);
                    }
                },
                keep);
            return;
        }
        if (more) {
            const auto after = MatchRanking::nearest(*more, query.box, filter, query.limit - ordered.size(),
                                                     m_positions, MatchRanking::ids(*exact));
            ordered.insert(ordered.end(), after.begin(), after.end());
        }
    }
    visitRows(ordered, query.limit, query.box, rows, visit);
}

std::optional<Company> PgStore::companyOn(PgConnection& db, std::int64_t id)
{
    static const std::string sql = std::string(PgCompanyRows::kSelect) + "WHERE c.id = $1";
    const auto r = db.read(sql, PgParams().add(id));
    if (r.empty())
        return std::nullopt;
    return PgCompanyRows::read(r, 0);
}

std::optional<Company> PgStore::company(std::int64_t id)
{
    return companyOn(*connection(), id);
}

std::vector<Company> PgStore::companies(const std::vector<std::int64_t>& ids)
{
    if (ids.empty())
        return {};
    static const std::string sql = std::string(PgCompanyRows::kSelect) + "WHERE c.id = ANY($1::bigint[])";
    const auto r = read(sql, PgParams().add(idArray(ids)));
    std::unordered_map<std::int64_t, Company> byId;
    byId.reserve(static_cast<std::size_t>(r.rows()));
    for (int i = 0; i < r.rows(); ++i) {
        Company c = PgCompanyRows::read(r, i);
        const auto id = c.id;
        byId.emplace(id, std::move(c));
    }
    return RowOrder::asAsked(ids, byId);
}

std::vector<Company> PgStore::companiesOfOwner(std::int64_t userId)
{
    std::vector<Company> out;
    if (userId <= 0)
        return out;
    static const std::string sql =
        std::string(PgCompanyRows::kSelect) + "WHERE c.owner_id = $1 ORDER BY c.id";
    const auto r = read(sql, PgParams().add(userId));
    for (int i = 0; i < r.rows(); ++i)
        out.push_back(PgCompanyRows::read(r, i));
    return out;
}

std::vector<std::int64_t> PgStore::companyIdsOfOwner(std::int64_t userId)
{
    std::vector<std::int64_t> out;
    const auto r = read("SELECT id FROM company WHERE owner_id = $1 ORDER BY id", PgParams().add(userId));
    for (int i = 0; i < r.rows(); ++i)
        out.push_back(r.integer(i, 0));
    return out;
}

bool PgStore::setMissingPosition(std::int64_t id, double lat, double lon)
{
    auto db = m_pool.acquire();
    if (!db)
        return false;
    const auto r =
        db->query("UPDATE company SET gps_lat = $2, gps_lon = $3, updated_at = unixepoch() WHERE id = $1 "
                  "AND (gps_lat IS NULL OR gps_lon IS NULL OR gps_lat = 0 OR gps_lon = 0)",
                  PgParams().add(id).add(lat).add(lon));
    if (!r.ok() || r.affected() == 0)
        return false;
    companiesWritten(*db, id);
    return true;
}

std::optional<std::vector<OpeningDay>> PgStore::openingHours(std::int64_t companyId)
{
    auto db = connection();
    if (db->read("SELECT 1 FROM company WHERE id = $1", PgParams().add(companyId)).empty())
        return std::nullopt;
    std::vector<OpeningDay> week;
    const auto r =
        db->read("SELECT from_text, until_text FROM opening_hours WHERE company_id = $1 ORDER BY day",
                 PgParams().add(companyId));
    for (int i = 0; i < r.rows(); ++i)
        week.push_back({r.text(i, 0), r.text(i, 1)});
    return week;
}

StoreResult PgStore::saveOpeningHours(std::int64_t companyId, const std::vector<OpeningDay>& week)
{
    auto db = m_pool.acquire();
    if (!db)
        return StoreResult::Failed;
    PgTransaction tx(*db);
    if (!tx.active())
        return StoreResult::Failed;
    // The company's row locked: two saves of one week follow each other instead of mixing.
    if (db->read("SELECT 1 FROM company WHERE id = $1 FOR UPDATE", PgParams().add(companyId)).empty())
        return StoreResult::NotFound;
    if (!db->query("DELETE FROM opening_hours WHERE company_id = $1", PgParams().add(companyId)).ok())
        return StoreResult::Failed;
    for (std::size_t day = 0; day < week.size() && day < 7; ++day) {
        const auto r = db->query(
            "INSERT INTO opening_hours (company_id, day, from_text, until_text) VALUES ($1, $2, $3, $4)",
            PgParams().add(companyId).add(day).add(week[day].from).add(week[day].until));
        if (!r.ok())
            return StoreResult::Failed;
    }
    if (!tx.commit())
        return StoreResult::Failed;
    // The open-now lists follow at once; other instances hear of it from the hours' trigger.
    companiesWritten(*db, companyId);
    return StoreResult::Ok;
}

std::string PgStore::shareHash(std::int64_t companyId, const std::string& fresh)
{
    // A hash that could not be stored is no answer: the write fails the request as a read would.
    auto db = connection();
    db->read("UPDATE company SET share_hash = $2 WHERE id = $1 AND share_hash IS NULL",
             PgParams().add(companyId).add(fresh));
    const auto r = db->read("SELECT share_hash FROM company WHERE id = $1", PgParams().add(companyId));
    return r.empty() || r.isNull(0, 0) ? std::string{} : r.text(0, 0);
}

std::optional<std::int64_t> PgStore::companyByShareHash(const std::string& hash)
{
    return readRow("SELECT id FROM company WHERE share_hash = $1", PgParams().add(hash),
                   [](const PgResult& r, int row) { return r.integer(row, 0); });
}

std::optional<double> PgStore::rate(std::int64_t userId, std::int64_t companyId, int value)
{
    auto db = m_pool.acquire();
    if (!db)
        return std::nullopt;
    PgTransaction tx(*db);
    if (!tx.active())
        return std::nullopt;
    // The company's row locked first, so each mean counts every rating committed before it.
    if (db->query("SELECT 1 FROM company WHERE id = $1 FOR UPDATE", PgParams().add(companyId)).empty())
        return std::nullopt;
    const auto upsert =
        db->query("INSERT INTO rating (user_id, company_id, value) "
                  "SELECT u.id, c.id, $3 FROM \"user\" u, company c WHERE u.id = $1 AND c.id = $2 "
                  "ON CONFLICT (user_id, company_id) DO UPDATE SET value = excluded.value, "
                  "rated_at = unixepoch()",
                  PgParams().add(userId).add(companyId).add(value));
    if (!upsert.ok() || upsert.affected() == 0)
        return std::nullopt;
    const auto mean =
        db->query("UPDATE company SET rating = (SELECT AVG(value::float8) FROM rating WHERE company_id = $1) "
                  "WHERE id = $1 RETURNING rating",
                  PgParams().add(companyId));
    if (mean.empty() || !tx.commit())
        return std::nullopt;
    m_rows.invalidate({companyId});
    ++m_generation;
    return mean.real(0, 0);
}
