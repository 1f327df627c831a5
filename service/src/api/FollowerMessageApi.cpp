#include "api/FollowerMessageApi.h"

#include "api/MySqlTime.h"
#include "api/OwnerRequest.h"
#include "http/JsonWriter.h"
#include "store/Store.h"

#include <ctime>
#include <limits>

namespace json = boost::json;

void FollowerMessageApi::install(Router& router)
{
    router.exact("/sendNotification.php", [this](Request& r) { return send(r); });
}

Reply FollowerMessageApi::send(const Request& request)
{
    ParamReader p(request.query);
    const auto companyId = p.integer("zaznam_id", 1, std::numeric_limits<std::int32_t>::max());
    const std::string message = OwnerRequest::text(p, "message", kMaxCharacters);
    const std::string token = OwnerRequest::token(p);
    if (p.ok() && message.empty())
        p.fail("message", "empty");
    if (!p.ok())
        return Reply::error(400, p.error());
    Store& store = m_context.store;
    if (auto refused = OwnerRequest::refusal(store, token, companyId))
        return std::move(*refused);
    const std::int64_t now = std::time(nullptr);
    const auto company = store.company(companyId);
    const auto premiumEnd = company ? MySqlTime::parse(company->premiumEndDate) : std::nullopt;
    if (!premiumEnd || *premiumEnd <= now)
        return Reply::error(403, "premium is not active");

    // As the app's notification handler reads it: the text under "alert", the company id as a quoted "id".
    json::object payload;
    payload["alert"] = message;
    payload["id"] = std::to_string(companyId);
    const auto sent = store.sendToFollowers(companyId, message, JsonWriter::write(payload), now, now - 86400,
                                            kMaxPerDay);
    if (sent.result == StoreResult::Denied)
        return Reply::error(429, "at most 10 messages a day");
    if (auto failed = OwnerRequest::unstored(sent.result))
        return std::move(*failed);
    json::object reply;
    reply["success"] = true;
    reply["id"] = sent.newsId;
    reply["devices"] = sent.deliveries;
    return Reply::json(reply);
}
