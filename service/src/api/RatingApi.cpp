/*
 * Takes one rating request through checks in a fixed order: parameters (400), the shared rating
 * token (403), the login token (403), the company (404). Only a request that passes them all
 * reaches the store, which returns the company's mean or nothing when it could not rate (503).
 */
#include "api/RatingApi.h"

#include "auth/OwnerCheck.h"
#include "config/Settings.h"
#include "http/ParamReader.h"
#include "store/Store.h"

#include <cmath>
#include <limits>
#include <sodium.h>

namespace json = boost::json;

namespace {

// sodium_memcmp takes the same time wherever the bytes differ, but it needs equal lengths, so the
// sizes are compared first.
bool sameSecret(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

void RatingApi::install(Router& router)
{
    router.exact("/hodnoceni.php", [this](Request& r) { return rate(r); });
}

Reply RatingApi::rate(const Request& request)
{
    constexpr std::int64_t kMaxId = std::numeric_limits<std::int32_t>::max();
    ParamReader p(request.query);
    const auto userId = p.integer("id_uzivatele", 1, kMaxId);
    const auto companyId = p.integer("id_zaznamu", 1, kMaxId);
    const auto value = p.integer("hodnoceni", 1, 5);
    const std::string token = p.text("token", 64);
    const std::string userToken = p.text("userToken", 256);
    // One test after all five reads, before any of the values is used.
    if (!p.ok())
        return Reply::error(400, p.error());
    if (!sameSecret(token, m_context.settings.ratingToken))
        return Reply::error(403, "bad token");
    // The user id alone proves nothing: the login token must be that user's.
    Store& store = m_context.store;
    const auto tokenUser = OwnerCheck::userOf(store, userToken);
    // No user comes back for an empty, overlong or unknown token, so those end here as well.
    if (!tokenUser || *tokenUser != userId)
        return Reply::error(403, "not logged in");
    if (!store.company(companyId))
        return Reply::error(404, "no such company");
    const auto mean = store.rate(userId, companyId, static_cast<int>(value));
    if (!mean)
        return Reply::error(503, "try again");
    json::object reply;
    reply["success"] = true;
    // Two decimals: a mean of 3.6667 becomes 366.67, rounds to 367 and goes out as 3.67.
    reply["hodnoceni"] = std::round(*mean * 100) / 100;
    return Reply::json(reply);
}
