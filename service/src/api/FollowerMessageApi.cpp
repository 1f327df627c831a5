/*
 * Sends an owner's message to the followers of a company. The checks run from the request to the
 * store: parameters, ownership, active premium, and last the daily limit, which the store applies
 * while taking the message. Only when it answers Denied are the latest messages read, to tell the
 * app when to try again.
 */
#include "api/FollowerMessageApi.h"

#include "api/MySqlTime.h"
#include "api/OwnerRequest.h"
#include "encoding/UtcStamp.h"
#include "http/JsonWriter.h"
#include "store/Store.h"

#include <algorithm>
#include <ctime>
#include <limits>

namespace json = boost::json;

void FollowerMessageApi::install(Router& router)
{
    router.exact("/sendNotification.php", [this](Request& r) { return send(r); });
}

Reply FollowerMessageApi::dailyLimitReached(Store& store, std::int64_t companyId, std::int64_t now)
{
    // The limit frees up when the oldest of the last kMaxPerDay messages is a day old.
    const std::vector<News> latest = store.companyNews(companyId, kMaxPerDay);
    constexpr std::string_view error = "at most 10 messages a day";
    // Fewer messages than the limit leave no full set to count from, so the refusal goes out
    // without a retry time.
    if (latest.size() < static_cast<std::size_t>(kMaxPerDay))
        return OwnerRequest::refused(429, error, "daily_limit");
    // The last entry is taken as the oldest. If its window ends at 500 and `now` is 500 as well,
    // `freeAt` becomes 501, so Retry-After is at least 1.
    const std::int64_t freeAt = std::max(latest.back().createdAt + kWindowSeconds, now + 1);
    Reply reply = OwnerRequest::refused(429, error, "daily_limit", {{"retryAt", UtcStamp(freeAt).str()}});
    reply.headers.emplace_back("Retry-After", std::to_string(freeAt - now));
    return reply;
}

Reply FollowerMessageApi::send(const Request& request)
{
    ParamReader p(request.query);
    const auto companyId = p.integer("zaznam_id", 1, std::numeric_limits<std::int32_t>::max());
    const std::string message = OwnerRequest::text(p, "message", kMaxCharacters);
    const std::string token = OwnerRequest::token(p);
    // Tested only while the parameters are good, so an earlier error is not replaced by this one.
    if (p.ok() && message.empty())
        p.fail("message", "empty");
    if (!p.ok())
        return Reply::error(400, p.error());
    Store& store = m_context.store;
    if (auto refused = OwnerRequest::refusal(store, token, companyId))
        return std::move(*refused);
    // Read once, so the premium check, the start of the window and the retry time all use the same
    // instant.
    const std::int64_t now = std::time(nullptr);
    const auto company = store.company(companyId);
    const auto premiumEnd = company ? MySqlTime::parse(company->premiumEndDate) : std::nullopt;
    // A missing company or an end date that does not parse counts as no premium, and an end equal
    // to `now` is already over.
    if (!premiumEnd || *premiumEnd <= now)
        return OwnerRequest::refused(403, "premium is not active", "premium_inactive");

    // As the app's notification handler reads it: the text under "alert", the company id as a quoted "id".
    json::object payload;
    payload["alert"] = message;
    payload["id"] = std::to_string(companyId);
    const auto sent = store.sendToFollowers(companyId, message, JsonWriter::write(payload), now,
                                            now - kWindowSeconds, kMaxPerDay);
    // Denied is picked out before the general failure check, because here it means the daily limit
    // and gets its own 429.
    if (sent.result == StoreResult::Denied)
        return dailyLimitReached(store, companyId, now);
    if (auto failed = OwnerRequest::unstored(sent.result))
        return std::move(*failed);
    json::object reply;
    reply["success"] = true;
    reply["id"] = sent.newsId;
    reply["devices"] = sent.deliveries;
    return Reply::json(reply);
}
