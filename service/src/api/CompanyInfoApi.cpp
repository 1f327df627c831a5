/*
 * Answers requests about one company: each handler checks its input, asks the store and turns the
 * result into a reply. The hours and news handlers share one reply helper, while the share hash
 * goes out as a form and its errors through Reply::error. Reading needs no login; replacing the
 * week of hours needs the token of the company's owner, checked after the input and before the
 * write.
 */
#include "api/CompanyInfoApi.h"

#include "auth/OwnerCheck.h"
#include "api/OwnerRequest.h"
#include "auth/Tokens.h"
#include "http/ParamReader.h"
#include "store/Store.h"

#include <boost/json/array.hpp>
#include <limits>

namespace json = boost::json;

namespace {

constexpr std::int64_t kMaxId = std::numeric_limits<std::int32_t>::max();

// These endpoints answer "true" and "false" as texts.
Reply answer(bool ok, int status = 200, json::array data = {}, bool withData = false)
{
    // With `withData` the key is there even when nothing was found: a 404 for the hours reads
    // {"success":"false","data":[]}, so a reader of `data` gets an array on failure too.
    json::object o;
    o["success"] = ok ? "true" : "false";
    if (withData)
        o["data"] = std::move(data);
    return Reply::json(o, status);
}

// Bounds the id before it reaches the store: 0 and 2147483648 both give nothing, which the callers
// answer with 400.
std::optional<std::int64_t> idFromPath(const std::string& rest)
{
    const auto id = ParamReader::parseInteger(rest);
    if (!id || *id < 1 || *id > kMaxId)
        return std::nullopt;
    return id;
}

} // namespace

void CompanyInfoApi::install(Router& router)
{
    router.prefix("/api/get/opening-hours/", [this](Request& r) { return openingHours(r); });
    router.prefix(
        "/api/set/opening-hours/", [this](Request& r) { return saveOpeningHours(r); },
        Router::Form::PathPairs);
    router.exact("/shareHash.php", [this](Request& r) { return shareHash(r); });
    router.prefix("/api/get/record-all-notifications/", [this](Request& r) { return news(r); });
}

Reply CompanyInfoApi::openingHours(const Request& request)
{
    const auto id = idFromPath(request.rest);
    if (!id)
        return answer(false, 400, {}, true);
    const auto week = m_context.store.openingHours(*id);
    if (!week)
        return answer(false, 404, {}, true);
    // The entries carry no day number, so their order, taken over from the store's week, is all
    // that tells the days apart.
    json::array data;
    for (const auto& day : *week) {
        json::object o;
        o["from"] = day.from;
        o["until"] = day.until;
        data.push_back(std::move(o));
    }
    return answer(true, 200, std::move(data), true);
}

Reply CompanyInfoApi::saveOpeningHours(const Request& request)
{
    ParamReader p(request.query);
    const std::string token = OwnerRequest::token(p);
    const auto companyId = p.integer("zaznam", 1, kMaxId);
    // The week is saved whole, always as seven days. Day 0 comes from `data[0][from]` and
    // `data[0][until]`, and one bad value among the fourteen refuses the save before the store is
    // asked.
    std::vector<OpeningDay> week(7);
    for (int day = 0; day < 7; ++day) {
        const std::string prefix = "data[" + std::to_string(day) + "]";
        week[day].from = OwnerRequest::text(p, prefix + "[from]", kMaxTimeCharacters);
        week[day].until = OwnerRequest::text(p, prefix + "[until]", kMaxTimeCharacters);
    }
    if (!p.ok())
        return answer(false, 400);
    Store& store = m_context.store;
    switch (OwnerCheck::check(store, token, companyId)) {
    case StoreResult::Ok:
        break;
    case StoreResult::NotFound:
        return answer(false, 404);
    // Any result besides Ok and NotFound ends here, so nothing is written unless the check said
    // Ok.
    default:
        return answer(false, 403);
    }
    const auto result = store.saveOpeningHours(companyId, week);
    return answer(result == StoreResult::Ok, result == StoreResult::Ok ? 200 : 503);
}

Reply CompanyInfoApi::shareHash(const Request& request)
{
    ParamReader p(request.query);
    const auto id = p.integer("id", 1, kMaxId);
    if (!p.ok())
        return Reply::error(400, p.error());
    // Random, so profile addresses cannot be walked; kept, so a shared link stays valid.
    const std::string hash = m_context.store.shareHash(id, Tokens::newShortToken());
    // An empty hash is how the store says that it has no such company.
    if (hash.empty())
        return Reply::error(404, "no such company");
    return Reply::form({{"hash", hash}});
}

Reply CompanyInfoApi::news(const Request& request)
{
    const auto id = idFromPath(request.rest);
    if (!id)
        return answer(false, 400, {}, true);
    Store& store = m_context.store;
    // Looked up first to tell two cases apart: an unknown company gets 404, one without news gets
    // 200 and an empty array.
    if (!store.company(*id))
        return answer(false, 404, {}, true);
    json::array data;
    for (const auto& n : store.companyNews(*id, kNewsLimit)) {
        json::object o;
        o["id"] = n.id;
        o["date"] = n.createdAt;
        o["message"] = n.message;
        data.push_back(std::move(o));
    }
    return answer(true, 200, std::move(data), true);
}
