/*
 * Reads an import document of categories, users and companies from JSON text into the catalogue's
 * vectors. The helpers at the top turn loosely typed fields into strings, numbers and flags, so an
 * id may come as 7 or as "7". Parsing checks the top-level value, then takes the categories, the
 * users and the companies in that order, and stops at the first entry that breaks a rule with a
 * message in the error argument. A user's password is hashed on the way, and a company is gathered
 * with its hours, news and ratings before it is added.
 */
#include "catalogue/JsonCatalogue.h"

#include "auth/Md5.h"
#include "auth/PasswordHasher.h"

#include <boost/json/parse.hpp>

namespace json = boost::json;

namespace {

// Absent, null and unsupported kinds (a bool, an array, an object) give an empty string, so
// callers test for a missing required field with empty(). A whole number becomes its digits: 12345
// gives "12345".
std::string text(const json::object& o, const char* key)
{
    const auto* v = o.if_contains(key);
    if (!v || v->is_null())
        return {};
    if (v->is_string())
        return std::string(v->as_string());
    if (v->is_int64())
        return std::to_string(v->as_int64());
    if (v->is_double())
        return std::to_string(v->as_double());
    return {};
}

// Keeps "no number" apart from 0, which a coordinate needs. Numeric text counts as well: "50.08"
// gives 50.08.
std::optional<double> number(const json::object& o, const char* key)
{
    const auto* v = o.if_contains(key);
    if (!v)
        return std::nullopt;
    if (v->is_double())
        return v->as_double();
    if (v->is_int64())
        return static_cast<double>(v->as_int64());
    if (v->is_string()) {
        // stod throws on text without a leading number and on one out of range; both count as no
        // number rather than ending the import.
        try {
            return std::stod(std::string(v->as_string()));
        } catch (...) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Goes through number(), so text is accepted, a fraction is cut toward zero (4.7 gives 4) and a
// missing value becomes 0. The checks on ids and ratings rely on that 0 being out of their range.
std::int64_t integer(const json::object& o, const char* key)
{
    return static_cast<std::int64_t>(number(o, key).value_or(0));
}

// The fallback is for an absent key only; a key that is present but null or holds other text gives
// false.
bool flag(const json::object& o, const char* key, bool fallback)
{
    const auto* v = o.if_contains(key);
    if (!v)
        return fallback;
    if (v->is_bool())
        return v->as_bool();
    // Going through text() lets the number 1 and the string "1" both count as set.
    const std::string t = text(o, key);
    return t == "1" || t == "true" || t == "visible";
}

} // namespace

bool JsonCatalogue::parse(const std::string& input, std::string& error)
{
    boost::system::error_code ec;
    // With an error code passed in, malformed JSON is reported through it instead of thrown.
    const json::value root = json::parse(input, ec);
    if (ec || !root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    const auto& top = root.as_object();
    // A section that is absent or not an array yields null and is skipped, so a document may carry
    // just some of the three.
    auto list = [&](const char* key) -> const json::array* {
        const auto* v = top.if_contains(key);
        return v && v->is_array() ? &v->as_array() : nullptr;
    };
    if (const auto* items = list("categories"))
        for (const auto& item : *items) {
            // The object test must come first, because as_object() throws on any other kind. A
            // missing id reads as 0 and is refused here too.
            if (!item.is_object() || integer(item.as_object(), "id") <= 0) {
                error = "a category needs an id";
                return false;
            }
            categories.push_back({integer(item.as_object(), "id"), text(item.as_object(), "nazev")});
        }
    if (const auto* items = list("users"))
        for (const auto& item : *items) {
            if (!item.is_object() || text(item.as_object(), "email").empty()) {
                error = "a user needs an email";
                return false;
            }
            const auto& o = item.as_object();
            User u{integer(o, "id"),
                   text(o, "email"),
                   text(o, "jmeno"),
                   text(o, "prijmeni"),
                   text(o, "ico"),
                   "",
                   ""};
            // A given digest wins over a plain password, which is turned into its MD5 digest
            // first. Both forms then pass the same check and the same hashing; a user with neither
            // is accepted and no hash is computed.
            std::string digest = text(o, "passwordDigest");
            if (digest.empty() && !text(o, "password").empty())
                digest = Md5::hex(text(o, "password"));
            if (!digest.empty()) {
                if (!PasswordHasher::isDigest(digest)) {
                    error = "passwordDigest of " + u.email + " is not an MD5 digest";
                    return false;
                }
                // What gets hashed is the digest, not the password itself, so a later check has to
                // start from the digest as well.
                u.passwordHash = PasswordHasher::hash(digest);
            }
            users.push_back(std::move(u));
        }
    if (const auto* items = list("companies"))
        for (const auto& item : *items) {
            if (!item.is_object() || text(item.as_object(), "nazev").empty()) {
                error = "a company needs a nazev";
                return false;
            }
            const auto& o = item.as_object();
            CompanyImport ci;
            Company& c = ci.company;
            c.id = integer(o, "id");
            c.nazev = text(o, "nazev");
            c.ico = text(o, "ico");
            c.categoryId = integer(o, "id_kategorie");
            c.telefon = text(o, "telefon");
            c.email = text(o, "email");
            c.www = text(o, "www");
            c.nabidkaText = text(o, "nabidkaText");
            c.nabidkaUrl = text(o, "nabidkaUrl");
            c.info = text(o, "info");
            c.urlImg = text(o, "url_img");
            // Coordinates stay empty when missing; integer() would turn them into 0, which is a
            // real place.
            c.lat = number(o, "gps_lat");
            c.lon = number(o, "gps_lon");
            c.ulice = text(o, "ulice");
            c.mesto = text(o, "mesto");
            c.psc = text(o, "psc");
            c.prace = flag(o, "prace", false);
            // A company without this key is visible, while one without the "prace" key has that
            // flag off.
            c.visible = flag(o, "stav", true);
            c.premiumEndDate = text(o, "premiumEndDate");
            c.offerDate = text(o, "offerDate");
            c.twitter = text(o, "twitter");
            c.facebook = text(o, "facebook");
            c.insta = text(o, "insta");
            c.ownerId = integer(o, "owner");
            if (const auto* hours = o.if_contains("hours"); hours && hours->is_array())
                for (const auto& day : hours->as_array())
                    if (day.is_object())
                        ci.hours.push_back({text(day.as_object(), "from"), text(day.as_object(), "until")});
            if (const auto* news = o.if_contains("news"); news && news->is_array())
                for (const auto& n : news->as_array())
                    if (n.is_object())
                        ci.news.push_back(
                            {0, 0, text(n.as_object(), "message"), integer(n.as_object(), "date")});
            if (const auto* ratings = o.if_contains("ratings"); ratings && ratings->is_array())
                for (const auto& r : ratings->as_array())
                    if (r.is_object()) {
                        // The range is tested after the fraction is cut: 5.5 becomes 5 and passes,
                        // while 0.9 or a missing value becomes 0 and fails the whole import.
                        const auto value = integer(r.as_object(), "value");
                        if (value < 1 || value > 5) {
                            error = "a rating of " + c.nazev + " is not 1 to 5";
                            return false;
                        }
                        ci.ratings.emplace_back(integer(r.as_object(), "user"), static_cast<int>(value));
                    }
            companies.push_back(std::move(ci));
        }
    return true;
}
