/*
 * Answers requests for HTML pages and pictures: maps, company profiles, the password reset, the
 * terms and static files. install() ties each path to a handler, which parses its input, refuses
 * bad input itself, and otherwise passes store data to a renderer. The password reset spans two
 * visits: the first mails a link and stores its token in another form, the second trades that
 * token for the user and stores a new password hash. Leaflet's files are kept in memory behind a
 * mutex, as requests may come on several threads.
 */
#include "api/PagesApi.h"

#include "auth/LoginLimiter.h"
#include "auth/Md5.h"
#include "auth/PasswordHasher.h"
#include "auth/Tokens.h"
#include "config/Settings.h"
#include "geo/GeoMath.h"
#include "http/ParamReader.h"
#include "http/PublicUrl.h"
#include "mail/Outbox.h"
#include "pages/DemoPictures.h"
#include "pages/Html.h"
#include "pages/MapPage.h"
#include "pages/MapZoom.h"
#include "pages/ProfilePage.h"
#include "pages/ResetPasswordPage.h"
#include "pages/StaticMapRenderer.h"
#include "store/Store.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>

// The extern matters: a const at namespace scope would otherwise be local to this file and not
// refer to the definition elsewhere.
extern const std::string_view kTermsPdf;

namespace {

// Ids and picture seeds stay within a signed 32-bit range, so demoPicture() loses nothing when it
// narrows the seed to std::uint32_t.
constexpr std::int64_t kMaxId = std::numeric_limits<std::int32_t>::max();
// The reset mail states this hour in words, so a change here needs a change of that text too.
constexpr std::int64_t kResetLinkSeconds = 3600;
// The reset form: an e-mail, or a link code and a new password twice.
constexpr std::size_t kResetFormBody = 4 * 1024;
// The reach of the second search in mapPage(), made when the asked square holds too few companies.
constexpr double kNearestReachKm = 300;
// mapSite() reads nothing but `q` from its query, so its zoom, square and number of pins are fixed
// here.
constexpr int kPlaceZoom = 17;
constexpr double kPlaceSquareKm = 2;
constexpr std::size_t kPlacePins = 200;

// Reads the whole text as a number from -limit to limit; null, empty or over 32 bytes gives
// nothing. With a limit of 90, "50.08" is read, while "50.08N", "+50" and "91" are refused.
std::optional<double> decimal(const std::string* text, double limit)
{
    if (!text || text->empty() || text->size() > 32)
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars succeeds even when it stops early, so the end is compared to catch trailing
    // characters. It also accepts "nan", which the comparison with `limit` would let through,
    // hence isfinite.
    if (ec != std::errc() || end != text->data() + text->size() || !std::isfinite(value) ||
        std::abs(value) > limit)
        return std::nullopt;
    return value;
}

} // namespace

// The handlers capture `this`, so this object must live as long as the router may call them.
void PagesApi::install(Router& router)
{
    // One read, not only a look at the connection: "ok" says the store answers.
    router.exact("/health", [this](Request&) {
        m_context.store.categories();
        return Reply::text("ok");
    });
    router.exact("/gm/index.2.0.4.php", [this](Request& r) { return mapPage(r); });
    router.prefix("/gm/detail/", [this](Request& r) { return mapDetail(r); });
    router.exact("/profile/index.php", [this](Request& r) { return profile(r); });
    router.exact(
        "/resetPass.php", [this](Request& r) { return resetPassword(r); }, kResetFormBody);
    router.exact("/Velmora_VOP.pdf",
                 [](Request&) { return Reply::bytes(std::string(kTermsPdf), "application/pdf"); });
    router.exact("/maps", [this](Request& r) { return mapSite(r); });
    router.exact("/maps/api/staticmap", [this](Request& r) { return staticMap(r); });
    router.prefix("/media/demo/", [this](Request& r) { return demoPicture(r); });
    router.prefix("/static/leaflet/", [this](Request& r) { return leaflet(r); });
}

// The split coordinates decide which companies are fetched, while myLat and myLon only move the
// centre of the view. An unreadable myLat or myLon is therefore ignored and not answered with a
// 400, unlike the other parameters.
Reply PagesApi::mapPage(const Request& request)
{
    ParamReader p(request.query);
    const double splitLat = p.splitCoordinate("gps_lat_a", "gps_lat_b", 90);
    const double splitLon = p.splitCoordinate("gps_lon_a", "gps_lon_b", 180);
    const auto zoom = p.optionalInteger("zoom", 1, 19).value_or(16);
    const auto showCount = p.optionalInteger("showCount", 0, 1000).value_or(500);
    const auto square = p.optionalInteger("square", 1, 2000).value_or(10);
    const auto myLat = decimal(request.query.one("myLat"), 90);
    const auto myLon = decimal(request.query.one("myLon"), 180);
    // `pins=favs`: the pins are the followed companies that `favs[]` names, wherever they lie, instead of
    // the nearest ones.
    const auto pins = p.optionalText("pins", 8);
    const auto favs = p.integers("favs[]", 1, kMaxId, 500);
    const bool followedOnly = pins == "favs";
    if (pins && !followedOnly)
        p.fail("pins", "is not favs");
    // One check covers all the reads through `p` above, and the refusal of an unknown `pins`
    // value.
    if (!p.ok())
        return Reply::error(400, p.error());
    // The device's own position if it came readable, else the split one.
    MapPage::View view;
    view.lat = myLat.value_or(splitLat);
    view.lon = myLon.value_or(splitLon);
    view.zoom = static_cast<int>(zoom);
    view.tileUrl = m_context.settings.tileUrl;
    view.tileAttribution = m_context.settings.tileAttribution;
    const Box box{splitLat, splitLon, static_cast<double>(square)};
    auto companies = followedOnly ? followedCompanies(favs, splitLat, splitLon)
                                  : m_context.store.nearest(box, 0, static_cast<std::size_t>(showCount));
    // In a quiet area the nearest companies lie outside the asked square: fetch them from further away,
    // so the zoom-out below has something to show.
    if (!followedOnly && companies.size() < static_cast<std::size_t>(MapZoom::kWanted) && showCount > 0)
        companies = m_context.store.nearest(Box{splitLat, splitLon, kNearestReachKm}, 0,
                                            std::max<std::size_t>(showCount, MapZoom::kWanted));
    // A company without both coordinates has no say in the zoom, though it is still passed to the
    // renderer.
    std::vector<MapZoom::Point> points;
    for (const auto& hit : companies) {
        if (hit.company.lat && hit.company.lon)
            points.push_back({*hit.company.lat, *hit.company.lon});
    }
    // Saved before the next line overwrites it, so the renderer knows both the asked zoom and the
    // chosen one.
    view.askedZoom = view.zoom;
    view.zoom = MapZoom::startZoom({view.lat, view.lon}, view.zoom, points);
    return Reply::html(MapPage::render(view, companies));
}

// An id whose company is unlisted or lacks a coordinate is dropped without an error, so the result
// may be shorter than `ids`, or empty.
std::vector<CompanyHit> PagesApi::followedCompanies(const std::vector<std::int64_t>& ids, double lat,
                                                    double lon)
{
    std::vector<CompanyHit> hits;
    for (auto& c : m_context.store.companies(ids)) {
        if (!listed(c) || !c.lat || !c.lon)
            continue;
        const double km = GeoMath::distanceKm(lat, lon, *c.lat, *c.lon);
        hits.push_back({std::move(c), km});
    }
    // The stable sort leaves companies at equal distance, such as two at one address, in the order
    // the store gave them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const CompanyHit& a, const CompanyHit& b) { return a.distanceKm < b.distanceKm; });
    return hits;
}

Reply PagesApi::mapSite(const Request& request)
{
    // The map site's place form, "LAT LON", as the detail's map pin opens it: the companies around the
    // place, with the place marked in the middle.
    const std::string* q = request.query.one("q");
    std::optional<double> lat;
    std::optional<double> lon;
    if (q) {
        std::string text = *q;
        // Commas and pluses become spaces, so "50.08,14.42" and "50.08+14.42" read alike.
        for (char& c : text) {
            if (c == ',' || c == '+')
                c = ' ';
        }
        // The first space ends the latitude, and the whole run of spaces is skipped before the
        // longitude. "50.08, 14.42" has become "50.08" and "14.42" with two spaces between, and
        // gives just those two. Text after the longitude stays in `second`, where decimal()
        // refuses it.
        const auto space = text.find(' ');
        if (space != std::string::npos) {
            const std::string first = text.substr(0, space);
            const auto rest = text.find_first_not_of(' ', space);
            const std::string second = rest == std::string::npos ? std::string() : text.substr(rest);
            lat = decimal(&first, 90);
            lon = decimal(&second, 180);
        }
    }
    // A missing `q`, a text without a separator and an unreadable number all end here, as each
    // leaves at least one coordinate empty.
    if (!lat || !lon)
        return Reply::html(
            Html::page("Velmora", "",
                       "<main><h1>Místo nenalezeno · Place not found</h1><p>Zadejte polohu "
                       "jako „šířka délka“. / Give the place as “latitude longitude”.</p></main>"),
            400);
    MapPage::View view;
    view.lat = *lat;
    view.lon = *lon;
    view.zoom = kPlaceZoom;
    view.centre = MapPage::Centre::Place;
    view.tileUrl = m_context.settings.tileUrl;
    view.tileAttribution = m_context.settings.tileAttribution;
    const auto companies = m_context.store.nearest(Box{*lat, *lon, kPlaceSquareKm}, 0, kPlacePins);
    return Reply::html(MapPage::render(view, companies));
}

Reply PagesApi::mapDetail(const Request& request)
{
    // The app takes over when the map navigates here; a browser gets a plain page.
    const auto id = ParamReader::parseInteger(request.rest);
    // An unreadable id, or one below 1, is not looked up; it gets the same 404 page as an unknown
    // or unlisted company.
    const auto c = id && *id > 0 ? m_context.store.company(*id) : std::nullopt;
    if (!c || !listed(*c))
        return Reply::html(ProfilePage::notFound(), 404);
    return Reply::html(Html::page(c->nazev, "",
                                  "<main><h1>" + Html::escape(c->nazev) + "</h1><p>" +
                                      Html::escape(c->ulice) + ", " + Html::escape(c->mesto) +
                                      "</p></main>"));
}

// The hash leads to an id and the id to the company. A bad `h` is a 400; an unknown hash and an
// unlisted company are both a 404, with the same page, so the answer does not tell them apart.
Reply PagesApi::profile(const Request& request)
{
    ParamReader p(request.query);
    const std::string hash = p.text("h", 64);
    if (!p.ok())
        return Reply::html(ProfilePage::notFound(), 400);
    Store& store = m_context.store;
    const auto id = store.companyByShareHash(hash);
    const auto c = id ? store.company(*id) : std::nullopt;
    if (!c || !listed(*c))
        return Reply::html(ProfilePage::notFound(), 404);
    const std::string base = PublicUrl::base(request, m_context.settings);
    // A company without stored opening hours still gets its page, with an empty week.
    const auto week = store.openingHours(c->id).value_or(std::vector<OpeningDay>{});
    return Reply::html(ProfilePage::render(*c, week, base, base + "/profile/index.php?h=" + hash));
}

// One path serves the whole reset. A POST with `t` in the form sets the password, and one without
// it asks for a link; any other method shows the matching form, depending on `t` in the query.
Reply PagesApi::resetPassword(const Request& request)
{
    if (request.method == "POST")
        return request.form.has("t") ? setNewPassword(request) : requestResetLink(request);
    const std::string* token = request.query.one("t");
    // The token is only carried into the form here; setNewPassword() is what looks it up, so a
    // stale link still shows the form.
    if (token)
        return Reply::html(ResetPasswordPage::newPassword(*token));
    return Reply::html(ResetPasswordPage::askEmail());
}

Reply PagesApi::requestResetLink(const Request& request)
{
    ParamReader p(request.form);
    const std::string email = p.text("email", 254);
    if (!p.ok() || email.find('@') == std::string::npos)
        return Reply::html(ResetPasswordPage::askEmail("Zadejte platný e-mail. / Enter a valid e-mail."),
                           400);
    // Each request counts against the limits, so nobody floods a mailbox through us.
    const std::string key = "reset:" + email;
    LoginLimiter& limiter = m_context.limiter;
    // A limited request gets the same page as a sent link, with only the status 429 to tell them
    // apart.
    if (!limiter.allowed(key, request.peer))
        return Reply::html(ResetPasswordPage::linkSent(), 429);
    // Called for every request let through, whether or not the address has an account: this is
    // what makes the limit advance.
    limiter.failed(key, request.peer);
    Store& store = m_context.store;
    // An unknown address skips the block and gets the same linkSent() page, so that page does not
    // reveal that no account has it.
    if (const auto user = store.userByEmail(email)) {
        // The token itself goes only into the mailed link; the store is given its stored form.
        const std::string token = Tokens::newToken();
        const std::string link = m_context.mailLinkBase + "/resetPass.php?t=" + token;
        // The mail is written before its link is stored and posted after: either failing is the answer,
        // and a link stored without its mail is known to nobody.
        auto mail = m_context.outbox.write(
            m_context.settings.mailFrom, user->email, "Velmora: nové heslo",
            "Dobrý den,\n\nnové heslo k účtu Velmora si nastavíte na této adrese (platí jednu "
            "hodinu):\n\n" +
                link +
                "\n\nPokud jste o nové heslo nežádali, tento e-mail smažte; vaše heslo zůstává "
                "beze změny.\n\nTým Velmora\n");
        // The conditions run from left to right and stop at the first failure: without a written
        // mail no token is stored, and without a stored token nothing is posted.
        if (!mail ||
            store.addResetToken(user->id, Tokens::storedForm(token),
                                std::time(nullptr) + kResetLinkSeconds) != StoreResult::Ok ||
            mail->post().empty())
            return Reply::html(
                ResetPasswordPage::askEmail("E-mail se teď nepodařilo odeslat, zkuste to později. / "
                                            "The mail could not be sent now; try again later."),
                503);
    }
    return Reply::html(ResetPasswordPage::linkSent());
}

Reply PagesApi::setNewPassword(const Request& request)
{
    ParamReader p(request.form);
    const std::string token = p.text("t", 128);
    const std::string password = p.text("password", 200);
    const std::string again = p.text("password2", 200);
    if (!p.ok())
        return Reply::html(ResetPasswordPage::invalidLink(), 400);
    // Checked before the token is taken to the store, so a mistyped pair gets the form back with
    // the same token, ready for another try.
    if (password.size() < 6 || password != again)
        return Reply::html(
            ResetPasswordPage::newPassword(token, "Hesla se neshodují nebo jsou kratší než 6 znaků. / "
                                                  "The passwords differ or are shorter than 6."),
            400);
    Store& store = m_context.store;
    // The lookup needs the same stored form that requestResetLink() saved, and the current time to
    // hold against the expiry saved with it.
    const auto userId = store.takeResetToken(Tokens::storedForm(token), std::time(nullptr));
    if (!userId)
        return Reply::html(ResetPasswordPage::invalidLink(), 400);
    // Stored as the app will send it at login: argon2id of the password's MD5 digest.
    const std::string hash = PasswordHasher::hash(Md5::hex(password));
    // An empty hash counts as a failure and is not written, so it cannot replace the user's
    // present one.
    if (hash.empty() || store.setPasswordHash(*userId, hash) != StoreResult::Ok)
        return Reply::error(503, "try again");
    return Reply::html(ResetPasswordPage::changed());
}

Reply PagesApi::staticMap(const Request& request)
{
    ParamReader p(request.query);
    const std::string center = p.text("center", 64);
    const auto zoom = p.optionalInteger("zoom", 1, 20).value_or(18);
    const std::string size = p.optionalText("size", 16).value_or("640x355");
    if (!p.ok())
        return Reply::error(400, p.error());
    const std::size_t comma = center.find(',');
    const std::size_t x = size.find('x');
    if (comma == std::string::npos || x == std::string::npos)
        return Reply::error(400, "center is LAT,LON and size WIDTHxHEIGHT");
    // Both values split at their first separator: "50.08,14.42" and "640x355" give 50.08, 14.42,
    // 640 and 355. A second comma stays in the longitude text, which decimal() then refuses.
    const std::string latText = center.substr(0, comma), lonText = center.substr(comma + 1);
    // Latitude is held to 85 here, while the map pages take up to 90.
    const auto lat = decimal(&latText, 85);
    const auto lon = decimal(&lonText, 180);
    const auto width = ParamReader::parseInteger(size.substr(0, x));
    const auto height = ParamReader::parseInteger(size.substr(x + 1));
    // Both sides are held to 1..kMaxSide before they are cast to int, which also bounds the
    // picture one request can ask for.
    if (!lat || !lon || !width || !height || *width < 1 || *height < 1 ||
        *width > StaticMapRenderer::kMaxSide || *height > StaticMapRenderer::kMaxSide)
        return Reply::error(400, "bad center or size");
    return Reply::bytes(StaticMapRenderer::png(*lat, *lon, static_cast<int>(zoom), static_cast<int>(*width),
                                               static_cast<int>(*height)),
                        "image/png");
}

Reply PagesApi::demoPicture(const Request& request)
{
    // logo/N.png or offer/N.png, or with the kind of business first: logo/K-N.png
    const std::string& rest = request.rest;
    const std::size_t slash = rest.find('/');
    if (slash == std::string::npos || !rest.ends_with(".png"))
        return Reply::error(404, "no such picture");
    const std::string kind = rest.substr(0, slash);
    // The 5 stands for the slash and ".png": "logo/3-17.png" has 13 characters with the slash at
    // 4, so 13 - 4 - 5 = 4 are taken, "3-17". It cannot drop below zero, because the slash must
    // come before the final ".png".
    std::string number = rest.substr(slash + 1, rest.size() - slash - 5);
    std::optional<int> business;
    // "3-17" gives business 3 and leaves "17" as the seed; a plain "17" leaves `business` empty.
    // The kind must lie below kKinds, or the picture is a 404.
    if (const std::size_t dash = number.find('-'); dash != std::string::npos) {
        const auto k = ParamReader::parseInteger(number.substr(0, dash));
        if (!k || *k < 0 || *k >= DemoPictures::kKinds)
            return Reply::error(404, "no such picture");
        business = static_cast<int>(*k);
        number = number.substr(dash + 1);
    }
    const auto seed = ParamReader::parseInteger(number);
    // Other kinds are refused here, so the choice below may take whatever is not a logo for an
    // offer.
    if (!seed || *seed < 0 || *seed > kMaxId || (kind != "logo" && kind != "offer"))
        return Reply::error(404, "no such picture");
    const auto n = static_cast<std::uint32_t>(*seed);
    return Reply::bytes(kind == "logo" ? DemoPictures::logo(n, business) : DemoPictures::offer(n, business),
                        "image/png");
}

Reply PagesApi::leaflet(const Request& request)
{
    // Only Leaflet's own files: nothing from the request reaches a path beyond this list.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kFiles = {{
        {"leaflet.js", "application/javascript"},
        {"leaflet.css", "text/css"},
        // Package libjs-leaflet.markercluster, installed beside Leaflet.
        {"leaflet.markercluster.js", "application/javascript"},
        {"MarkerCluster.css", "text/css"},
        {"images/layers.png", "image/png"},
        {"images/layers-2x.png", "image/png"},
        {"images/marker-icon.png", "image/png"},
        {"images/marker-icon-2x.png", "image/png"},
        {"images/marker-shadow.png", "image/png"},
    }};
    for (const auto& [name, type] : kFiles) {
        if (request.rest != name)
            continue;
        // Held over the lookup, the read and the insertion, so two first requests for a file do
        // not both read it. Requests for the other files wait meanwhile.
        const std::lock_guard lock(m_filesMutex);
        auto it = m_files.find(request.rest);
        if (it == m_files.end()) {
            std::ifstream in(m_context.settings.leafletDir + "/" + std::string(name), std::ios::binary);
            // A file that cannot be opened is not remembered, so a later request tries the disk
            // again.
            if (!in)
                return Reply::error(404, "leaflet is not installed");
            std::ostringstream bytes;
            bytes << in.rdbuf();
            // From here on the file is served from memory; a change on disk shows only with a new
            // PagesApi.
            it = m_files.emplace(request.rest, bytes.str()).first;
        }
        return Reply::bytes(it->second, std::string(type));
    }
    return Reply::error(404, "no such file");
}
