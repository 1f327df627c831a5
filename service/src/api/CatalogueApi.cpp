#include "api/CatalogueApi.h"

#include "api/CompanyJson.h"
#include "auth/OwnerCheck.h"
#include "config/Settings.h"
#include "geo/Gazetteer.h"
#include "geo/GeoMath.h"
#include "geo/TextFolding.h"
#include "http/JsonWriter.h"
#include "http/ParamReader.h"
#include "http/PublicUrl.h"
#include "log/ErrorLog.h"
#include "store/SearchWords.h"
#include "store/Store.h"

#include <algorithm>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <cmath>
#include <ctime>
#include <limits>
#include <unordered_set>

namespace json = boost::json;

namespace {

constexpr std::int64_t kMaxId = std::numeric_limits<std::int32_t>::max();
// Longer than any login token the service gives.
constexpr std::size_t kMaxTokenLength = 128;

// Box from the split position (`gps_lat_a`, `gps_lat_b`, ...) and `square`, half the side in km.
Box readBox(ParamReader& p, std::int64_t maxSquare)
{
    Box box;
    box.centerLat = p.splitCoordinate("gps_lat_a", "gps_lat_b", 90);
    box.centerLon = p.splitCoordinate("gps_lon_a", "gps_lon_b", 180);
    box.halfSideKm = static_cast<double>(p.integer("square", 1, maxSquare));
    return box;
}

// The reply's {"kovalith":[...]} written company by company, the rest of the reply left to the caller.
class CompanyList {
public:
    // Room for the companies and the categories after them, so that the reply is never copied to grow.
    explicit CompanyList(std::size_t expected)
    {
        m_body.reserve(4096 + expected * 1024);
        m_body += "{\"kovalith\":[";
    }
    template <typename Text>
    void add(const CompanyFields<Text>& company, std::optional<double> km, const std::string& base)
    {
        if (m_body.back() != '[')
            m_body += ',';
        CompanyJson::write(company, km, base, m_body);
    }
    std::string finish()
    {
        m_body += ']';
        return std::move(m_body);
    }

private:
    std::string m_body;
};

} // namespace

CatalogueApi::CatalogueApi(ServiceContext& context)
    : m_context(context)
    , m_cache(std::size_t(context.settings.replyCacheMiB) * 1024 * 1024, std::chrono::seconds(2),
              [](const Reply& reply) { return reply.size(); })
{
    // The pages' companies are mostly values written once, copied between the keys.
    context.store.keepRendered(&CompanyJson::render, CompanyJson::kRenderedFormat);
    m_hoursZone = TimeZone::named(context.settings.hoursTimeZone);
    if (!m_hoursZone)
        ErrorLog::write("cannot read the time zone " + context.settings.hoursTimeZone +
                        ": the open-now lists answer 503");
}

CatalogueApi::OpenNow CatalogueApi::openNow(ParamReader& p) const
{
    const auto value = p.optionalText("otevreno", 1);
    if (!value || *value == "0")
        return {};
    if (*value != "1") {
        p.fail("otevreno", "not 1 or 0");
        return {};
    }
    if (!m_hoursZone)
        return {true, std::nullopt};
    return {true, m_hoursZone->minuteOfWeek(static_cast<std::int64_t>(std::time(nullptr)))};
}

void CatalogueApi::install(Router& router)
{
    router.exact("/json.2.0.5.php", [this](Request& r) { return catalogue(r); });
    router.exact("/search.2.0.5.php", [this](Request& r) { return search(r); });
    router.exact("/api/suggestions", [this](Request& r) { return suggestions(r); });
    router.exact("/json_detail.2.0.1.php", [this](Request& r) { return detail(r); });
    router.exact("/mobileLocalize.php", [this](Request& r) { return localize(r); });
}

Reply CatalogueApi::catalogue(const Request& request)
{
    // The same request gives the same reply until the catalogue changes: many devices at one place,
    // and every refresh of one device, ask exactly this. A reply is kept from its second asking on.
    const std::uint64_t generation = m_context.store.catalogueGeneration();
    std::string key = PublicUrl::base(request, m_context.settings) + request.target;
    // Who is open changes with the minute.
    ParamReader open(request.query);
    if (const auto now = openNow(open); now.minute)
        key += "#" + std::to_string(*now.minute);
    // An owner's list with their login token is theirs alone, and good only while the token is.
    if (open.optionalText("token", kMaxTokenLength))
        return computeCatalogue(request);
    if (auto cached = m_cache.find(key, generation))
        return std::move(*cached);
    Reply reply = computeCatalogue(request);
    if (reply.status == 200 && m_asked.askedBefore(key))
        m_cache.put(key, generation, reply);
    return reply;
}

Reply CatalogueApi::computeCatalogue(const Request& request)
{
    ParamReader p(request.query);
    const Box box = readBox(p, 2000);
    const auto beginWith = p.integer("beginWith", 0, 100000);
    const auto showCount = p.integer("showCount", 0, kMaxShowCount);
    const auto favs = p.integers("favs[]", 1, kMaxId, 500);
    const auto userId = p.optionalInteger("userId", 1, kMaxId);
    const auto token = p.optionalText("token", kMaxTokenLength);
    const OpenNow open = openNow(p);
    if (!p.ok())
        return Reply::error(400, p.error());
    if (open.asked && !open.minute)
        return Reply::error(503, "the time zone of the opening hours cannot be read");

    Store& store = m_context.store;
    const std::string base = PublicUrl::base(request, m_context.settings);

    // Followed companies and the user's own come along wherever they are, nearest first among the page's
    // companies, and those without a position last. Only those everybody may see, except for the owner
    // who proves it with their login token: they get their hidden ones too, with the operator's reason.
    struct Extra {
        Company company;
        double km;
    };
    std::vector<Extra> extras;
    const auto addExtra = [&](Company&& c) {
        const bool located = c.lat && c.lon && *c.lat != 0 && *c.lon != 0;
        const double km = located ? GeoMath::distanceKm(box.centerLat, box.centerLon, *c.lat, *c.lon)
                                  : std::numeric_limits<double>::infinity();
        extras.push_back({std::move(c), km});
    };
    for (auto& c : store.companies(favs))
        if (listed(c))
            addExtra(std::move(c));
    if (userId) {
        const bool owner = token && OwnerCheck::userOf(store, *token) == userId;
        for (auto& c : store.companiesOfOwner(*userId))
            if (owner || listed(c))
                addExtra(std::move(c));
    }
    std::stable_sort(extras.begin(), extras.end(),
                     [](const Extra& a, const Extra& b) { return a.km < b.km; });

    // The page comes nearest first and is written as it is read; an extra goes in before the first of the
    // page's companies that is farther, once, unless the page has it.
    CompanyList list(static_cast<std::size_t>(showCount) + extras.size());
    // Only an extra can repeat a company: the page's own are distinct.
    std::unordered_set<std::int64_t> listed;
    const auto firstTime = [&](std::int64_t id) { return extras.empty() || listed.insert(id).second; };
    std::size_t next = 0;
    const auto extrasCloserThan = [&](double km) {
        for (; next < extras.size() && extras[next].km < km; ++next) {
            const Company& c = extras[next].company;
            if (firstTime(c.id))
                list.add(c, extras[next].km, base);
        }
    };
    store.visitNearest(box, static_cast<std::size_t>(beginWith), static_cast<std::size_t>(showCount),
                       Store::Rows::Rendered, open.minute, [&](const CompanyView& c, double km) {
                           extrasCloserThan(km);
                           if (firstTime(c.id))
                               list.add(c, km, base);
                       });
    extrasCloserThan(std::numeric_limits<double>::infinity());
    for (; next < extras.size(); ++next)
        if (firstTime(extras[next].company.id))
            list.add(extras[next].company, std::nullopt, base);

    std::string body = list.finish();
    body += ",\"kategorie\":";
    body += categories()->json;
    body += '}';
    return Reply::jsonBody(std::move(body));
}

std::shared_ptr<const CatalogueApi::Categories> CatalogueApi::categories()
{
    // The categories change only with an import, which moves the generation.
    return m_categories.at(m_context.store.catalogueGeneration(), [this] {
        auto made = std::make_shared<Categories>();
        made->list = m_context.store.categories();
        std::string& out = made->json;
        out = "[";
        for (const auto& k : made->list) {
            if (out.back() != '[')
                out += ',';
            out += "{\"id\":";
            JsonWriter::number(k.id, out);
            out += ",\"nazev\":";
            JsonWriter::string(k.nazev, out);
            out += '}';
        }
        out += ']';
        return made;
    });
}

Reply CatalogueApi::search(const Request& request)
{
    ParamReader p(request.query);
    SearchQuery query;
    query.text = p.text("fulltext", 200);
    query.box = readBox(p, 2000);
    const std::string prace = p.optionalText("prace", 5).value_or("false");
    query.categoryId = p.optionalInteger("cat", 0, kMaxId);
    if (prace != "true" && prace != "false")
        p.fail("prace", "not true or false");
    const OpenNow open = openNow(p);
    if (!p.ok())
        return Reply::error(400, p.error());
    if (open.asked && !open.minute)
        return Reply::error(503, "the time zone of the opening hours cannot be read");
    query.openAt = open.minute;
    query.jobsOnly = prace == "true";
    query.limit = kSearchLimit;

    const std::string base = PublicUrl::base(request, m_context.settings);
    CompanyList list(query.limit);
    m_context.store.visitSearch(query, Store::Rows::Rendered,
                                [&](const CompanyView& c, double km) { list.add(c, km, base); });
    std::string body = list.finish();
    body += '}';
    return Reply::jsonBody(std::move(body));
}

Reply CatalogueApi::suggestions(const Request& request)
{
    ParamReader p(request.query);
    SearchQuery query;
    query.text = p.text("fulltext", 200);
    query.box = readBox(p, 2000);
    if (!p.ok())
        return Reply::error(400, p.error());
    json::array out;
    const auto words = SearchWords::of(query.text);
    if (!words.empty()) {
        // A company's name when the search finds it nearby (mistyped words as well), at most half the
        // list, each name once; then the categories and the words the last word begins, or was meant to.
        Store& store = m_context.store;
        query.limit = kSuggestions;
        std::unordered_set<std::string> names;
        store.visitSearch(query, Store::Rows::Fields, [&](const CompanyView& c, double km) {
            if (out.size() >= kSuggestions / 2 || !names.insert(std::string(c.nazev)).second)
                return;
            json::object company;
            company["text"] = c.nazev;
            company["kind"] = "company";
            company["id"] = c.id;
            company["distance"] = std::round(km * 1000) / 1000;
            out.push_back(std::move(company));
        });
        const std::string last = TextFolding::fold(words.back());
        const auto beginnings = store.searchWordsBeginning(last, kSuggestions);
        const auto begins = [&](const std::string& word) {
            return word.starts_with(last) || std::any_of(beginnings.begin(), beginnings.end(),
                                                         [&](const auto& b) { return word.starts_with(b); });
        };
        for (const auto& k : categories()->list) {
            const auto folded = SearchWords::all(TextFolding::fold(k.nazev));
            if (out.size() < kSuggestions && std::any_of(folded.begin(), folded.end(), begins)) {
                json::object category;
                category["text"] = k.nazev;
                category["kind"] = "category";
                category["id"] = k.id;
                out.push_back(std::move(category));
            }
        }
        for (const auto& word : beginnings) {
            if (out.size() >= kSuggestions)
                break;
            json::object item;
            item["text"] = word;
            item["kind"] = "word";
            out.push_back(std::move(item));
        }
    }
    json::object reply;
    reply["suggestions"] = std::move(out);
    return Reply::json(reply);
}

Reply CatalogueApi::detail(const Request& request)
{
    ParamReader p(request.query);
    const auto id = p.integer("id", 1, kMaxId);
    const auto token = p.optionalText("token", kMaxTokenLength);
    if (!p.ok())
        return Reply::error(400, p.error());
    // Hidden companies too: their owners load them here to edit them. One the operator hid is its
    // owner's alone, who says so with their login token.
    CompanyList list(1);
    const auto c = m_context.store.company(id);
    if (c && (c->hiddenReason.empty() ||
              (token && OwnerCheck::check(m_context.store, *token, id) == StoreResult::Ok)))
        list.add(*c, std::nullopt, PublicUrl::base(request, m_context.settings));
    std::string body = list.finish();
    body += '}';
    return Reply::jsonBody(std::move(body));
}

Reply CatalogueApi::localize(const Request& request)
{
    ParamReader p(request.query);
    const auto id = p.integer("id", 1, kMaxId);
    if (!p.ok())
        return Reply::error(400, p.error());
    Store& store = m_context.store;
    const auto c = store.company(id);
    if (!c)
        return Reply::error(404, "no such company");
    json::object reply;
    if (c->lat && c->lon && *c->lat != 0 && *c->lon != 0) {
        reply["success"] = true;
        reply["gps_lat"] = *c->lat;
        reply["gps_lon"] = *c->lon;
        return Reply::json(reply);
    }
    // Unknown towns stay without a position: a wrong pin is worse than none.
    const auto town = m_context.towns.find(c->mesto);
    if (!town || !store.setMissingPosition(id, town->lat, town->lon)) {
        reply["success"] = false;
        return Reply::json(reply);
    }
    reply["success"] = true;
    reply["gps_lat"] = town->lat;
    reply["gps_lon"] = town->lon;
    return Reply::json(reply);
}
