#include "api/CompanyEditApi.h"

#include "api/MySqlTime.h"
#include "api/OwnerRequest.h"
#include "auth/OwnerCheck.h"
#include "config/Settings.h"
#include "http/PublicUrl.h"
#include "pictures/UploadedPicture.h"
#include "store/Store.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

namespace json = boost::json;

namespace {

constexpr std::int64_t kMaxId = std::numeric_limits<std::int32_t>::max();

// A coordinate as the app sends it: the record's number, or what the owner typed (spaces around it and
// a decimal comma are taken as meant). Nothing for anything else.
std::optional<double> coordinate(std::string text, double limit)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos || text.size() - start > 32)
        return std::nullopt;
    text.erase(0, start);
    if (const std::size_t comma = text.find(',');
        comma != std::string::npos && text.find('.') == std::string::npos)
        text[comma] = '.';
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        std::abs(value) > limit)
        return std::nullopt;
    return value;
}

// The app writes "+" in a phone number as this marker, which no form decoding can turn into a space.
std::string phoneText(std::string phone)
{
    constexpr std::string_view kMarker = "[!PLUS!]";
    for (std::size_t at = phone.find(kMarker); at != std::string::npos; at = phone.find(kMarker, at + 1))
        phone.replace(at, kMarker.size(), "+");
    return phone;
}

std::optional<bool> choice(ParamReader& p, std::string_view key, std::string_view yes, std::string_view no)
{
    const std::string value = p.text(key, 16);
    if (!p.ok())
        return std::nullopt;
    if (value != yes && value != no) {
        p.fail(key, "not " + std::string(yes) + " or " + std::string(no));
        return std::nullopt;
    }
    return value == yes;
}

Reply notCreated(int status)
{
    Reply reply = Reply::form({{"ulozeno", "0"}});
    reply.status = status;
    return reply;
}

} // namespace

void CompanyEditApi::install(Router& router)
{
    // The saves carry a picture in their form body; a larger one is refused with 413 from the headers,
    // and one from anyone but the company's owner before it is read; one that comes is decoded on the
    // picture pool.
    constexpr std::size_t kBody = UploadedPicture::kMaxBytes;
    const auto owner = [this](const Request& r) { return ownerOnly(r); };
    HandlerPool* pool = m_context.picturePool;
    router.exact(
        "/mobileEdit2.0.4.php", [this](Request& r) { return save(r, Variant::Plain); }, kBody, owner, pool);
    router.exact(
        "/mobileEdit2.0.5.php", [this](Request& r) { return save(r, Variant::WithVisibility); }, kBody,
        owner, pool);
    router.exact(
        "/mobileEdit2.0.7.php", [this](Request& r) { return save(r, Variant::Offer); }, kBody, owner, pool);
    router.exact("/mobileUpload2.0.2.php", [this](Request& r) { return create(r); });
}

std::optional<Reply> CompanyEditApi::ownerOnly(const Request& request)
{
    // The save reads the same keys from the query and refuses the same way; the body is not needed for it.
    ParamReader p(request.query);
    const std::int64_t id = p.integer("itemId", 1, kMaxId);
    const std::string token = OwnerRequest::token(p);
    if (!p.ok())
        return Reply::error(400, p.error());
    return OwnerRequest::refusal(m_context.store, token, id);
}

Reply CompanyEditApi::save(const Request& request, Variant variant)
{
    // The record is rewritten whole: every key is read, and any bad one refuses the save before anything
    // is written.
    ParamReader p(request.query);
    Company c;
    CompanyWrite write;
    c.id = p.integer("itemId", 1, kMaxId);
    c.nazev = OwnerRequest::text(p, "nazev", kShortText);
    c.ulice = OwnerRequest::text(p, "ulice", kShortText);
    c.mesto = OwnerRequest::text(p, "mesto", kShortText);
    c.psc = OwnerRequest::text(p, "psc", kCodeText);
    c.ico = OwnerRequest::text(p, "ico", kCodeText);
    c.telefon = phoneText(OwnerRequest::text(p, "telefon", kShortText));
    c.email = OwnerRequest::text(p, "email", kShortText);
    c.www = OwnerRequest::text(p, "www", kShortText);
    c.info = OwnerRequest::text(p, "popis", kLongText);
    c.nabidkaText = OwnerRequest::text(p, "nabidka-text", kLongText);
    const std::string lat = p.text("gps_lat", 64);
    const std::string lon = p.text("gps_lon", 64);
    c.facebook = OwnerRequest::text(p, "facebook", kShortText);
    c.insta = OwnerRequest::text(p, "instagram", kShortText);
    c.twitter = OwnerRequest::text(p, "twitter", kShortText);
    if (variant == Variant::WithVisibility) {
        c.prace = choice(p, "prace", "1", "0").value_or(false);
        c.visible = choice(p, "state", "visible", "invisible").value_or(true);
        write.jobs = write.visibility = true;
    }
    const std::string token = OwnerRequest::token(p);
    const bool stampOffer = p.optionalText("date", 8).value_or("") == "1";
    if (!p.ok())
        return Reply::error(400, p.error());

    // A position that is no position leaves the company to the position fix-up, the rest is saved.
    c.lat = coordinate(lat, 90);
    c.lon = coordinate(lon, 180);
    if (!c.lat || !c.lon || (*c.lat == 0 && *c.lon == 0))
        c.lat = c.lon = std::nullopt;

    Store& store = m_context.store;
    if (auto refused = OwnerRequest::refusal(store, token, c.id))
        return std::move(*refused);

    if (request.method == "POST") {
        const std::string* logo = request.form.one("img");
        const std::string* offer = request.form.one("imgNabidka");
        if (!logo && !offer)
            return Reply::error(400, "no picture in the form: img or imgNabidka");
        for (const auto& [text, slot, address] :
             {std::tuple{logo, &write.logo, &c.urlImg}, std::tuple{offer, &write.offer, &c.nabidkaUrl}}) {
            if (!text)
                continue;
            auto uploaded = UploadedPicture::read(*text);
            if (!uploaded.picture)
                return Reply::error(400, uploaded.why);
            *address = UploadedPicture::path(uploaded.picture->hash);
            *slot = std::move(uploaded.picture);
        }
    }
    if (stampOffer)
        write.offerDate = MySqlTime::format(std::time(nullptr));

    if (auto failed = OwnerRequest::unstored(store.saveCompany(c, write)))
        return std::move(*failed);
    json::object reply;
    reply["success"] = true;
    const std::string base = PublicUrl::base(request, m_context.settings);
    if (write.logo)
        reply["url_img"] = PublicUrl::absolute(c.urlImg, base);
    if (write.offer)
        reply["nabidkaUrl"] = PublicUrl::absolute(c.nabidkaUrl, base);
    return Reply::json(reply);
}

Reply CompanyEditApi::create(const Request& request)
{
    ParamReader p(request.query);
    Company c;
    c.nazev = OwnerRequest::text(p, "nazev", kShortText);
    c.ico = OwnerRequest::text(p, "ico", kCodeText);
    c.info = OwnerRequest::text(p, "popis", kLongText);
    c.prace = choice(p, "prace", "1", "0").value_or(false);
    const auto userId = p.integer("userId", 1, kMaxId);
    const std::string token = OwnerRequest::token(p);
    if (p.ok() && c.nazev.find_first_not_of(' ') == std::string::npos)
        p.fail("nazev", "empty");
    if (!p.ok())
        return notCreated(400);
    const auto tokenUser = OwnerCheck::userOf(m_context.store, token);
    if (!tokenUser || *tokenUser != userId)
        return OwnerRequest::notTheOwner();
    // Visible from the start, as the app offers no visibility here: it appears in the lists once the
    // address editor has given it a position, and the owner can hide it in the basic editor.
    c.visible = true;
    c.ownerId = userId;
    const auto id = m_context.store.createCompany(c);
    if (!id)
        return Reply::error(503, "try again");
    return Reply::form({{"ulozeno", "1"}, {"id", std::to_string(*id)}});
}
