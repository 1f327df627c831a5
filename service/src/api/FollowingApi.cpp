/*
 * Keeps the link between app devices and companies: following, unread news and push registration.
 * Devices are named by their push token alone; no handler here asks for a login. Handlers read and
 * check their keys, stop early for a device without a token, and pass the rest to the store. A
 * failed store call becomes 503.
 */
#include "api/FollowingApi.h"

#include "api/MySqlTime.h"
#include "http/ParamReader.h"
#include "http/QueryParser.h"
#include "push/MqttTransport.h"
#include "store/Store.h"

#include <boost/json/array.hpp>
#include <limits>

namespace json = boost::json;

namespace {

constexpr std::int64_t kMaxId = std::numeric_limits<std::int32_t>::max();

// The app sends the text "null" while it has no push token: such a device cannot be told anything.
bool isDeviceToken(const std::string& token)
{
    return !token.empty() && token != "null";
}

// `asText` gives "true" and "false" as strings, the form `allRead` answers in.
Reply success(bool ok, bool asText = false)
{
    json::object o;
    if (asText)
        o["success"] = ok ? "true" : "false";
    else
        o["success"] = ok;
    return Reply::json(o, 200);
}

// Every result but Failed counts as success here. `read` and `allRead` don't use it, as they
// report any result other than Ok as false.
Reply stored(StoreResult result)
{
    if (result == StoreResult::Failed)
        return Reply::error(503, "try again");
    return success(true);
}

struct DeviceParams {
    std::string token;
    std::string os;
};

// The system's name is compared with its capitals, so "android" is refused here although
// `registerDevice` expects just that spelling.
DeviceParams readDevice(ParamReader& p)
{
    DeviceParams d{p.text("token", FollowingApi::kMaxTokenBytes), p.text("os", 16)};
    if (p.ok() && d.os != "iOS" && d.os != "Android")
        p.fail("os", "not iOS or Android");
    return d;
}

} // namespace

void FollowingApi::install(Router& router)
{
    router.exact("/saveFavorites.php", [this](Request& r) { return follow(r); });
    router.exact("/removeFavorites.php", [this](Request& r) { return unfollow(r); });
    router.exact("/syncFavs.php", [this](Request& r) { return sync(r); });
    router.exact("/push_unread.php", [this](Request& r) { return unread(r); });
    router.exact("/push_read.php", [this](Request& r) { return read(r); });
    // `allRead` takes its keys from the query like the handlers above, whereas `registerDevice`
    // splits the rest of the path itself.
    router.prefix(
        "/api/set/record-all-read/", [this](Request& r) { return allRead(r); }, Router::Form::PathPairs);
    router.prefix("/PUSH/api/", [this](Request& r) { return registerDevice(r); });
}

Reply FollowingApi::follow(const Request& request)
{
    // The store's method is passed as a member pointer, so both calls share one set of checks.
    return changeFollows(request, &Store::follow);
}

Reply FollowingApi::unfollow(const Request& request)
{
    return changeFollows(request, &Store::unfollow);
}

// Follow and unfollow read the same keys and differ only in what the store does with them.
Reply FollowingApi::changeFollows(const Request& request, FollowChange change)
{
    ParamReader p(request.query);
    const auto ids = p.integers("zaznam[]", 1, kMaxId, 500);
    const auto device = readDevice(p);
    // An empty list would change nothing and is refused as a missing key; `sync` lets one through.
    if (p.ok() && ids.empty())
        p.fail("zaznam[]", "missing parameter");
    if (!p.ok())
        return Reply::error(400, p.error());
    // Not an error to the app: the reply is a 200 with success false, and the store is not
    // touched.
    if (!isDeviceToken(device.token))
        return success(false);
    return stored((m_context.store.*change)(device.token, device.os, ids));
}

Reply FollowingApi::sync(const Request& request)
{
    ParamReader p(request.query);
    const auto device = readDevice(p);
    // The list may be empty here and is handed to the store as it is.
    const auto ids = p.integers("favs[]", 1, kMaxId, 500);
    if (!p.ok())
        return Reply::error(400, p.error());
    if (!isDeviceToken(device.token))
        return success(false);
    return stored(m_context.store.syncFollows(device.token, device.os, ids));
}

Reply FollowingApi::unread(const Request& request)
{
    ParamReader p(request.query);
    const std::string token = p.text("device", kMaxTokenBytes);
    if (!p.ok())
        return Reply::error(400, p.error());
    json::array list;
    // Without a usable token the reply keeps its shape, with an empty list.
    if (isDeviceToken(token))
        for (const auto& n : m_context.store.unreadNews(token)) {
            json::object o;
            o["id"] = n.id;
            o["message"] = n.message;
            o["date"] = MySqlTime::format(n.createdAt);
            o["zaznam_id"] = n.companyId;
            list.push_back(std::move(o));
        }
    // The key holds the whole list of news here, while `read` takes a single news id under the
    // same name.
    json::object reply;
    reply["id_notifikace"] = std::move(list);
    return Reply::json(reply);
}

Reply FollowingApi::read(const Request& request)
{
    ParamReader p(request.query);
    const std::string token = p.text("device", kMaxTokenBytes);
    // News ids may use the full 64 bits, unlike company ids, which stop at 2147483647.
    const auto newsId = p.integer("id_notifikace", 1, std::numeric_limits<std::int64_t>::max());
    if (!p.ok())
        return Reply::error(400, p.error());
    if (!isDeviceToken(token))
        return success(false);
    const auto result = m_context.store.markRead(token, newsId);
    if (result == StoreResult::Failed)
        return Reply::error(503, "try again");
    // A result that is neither Ok nor Failed answers 200 with success false.
    return success(result == StoreResult::Ok);
}

Reply FollowingApi::allRead(const Request& request)
{
    ParamReader p(request.query);
    const std::string token = p.text("token", kMaxTokenBytes);
    const auto companyId = p.integer("zaznam", 1, kMaxId);
    // Built by hand, so that a 400 also carries success as text.
    if (!p.ok()) {
        Reply reply = success(false, true);
        reply.status = 400;
        return reply;
    }
    if (!isDeviceToken(token))
        return success(false, true);
    const auto result = m_context.store.markCompanyRead(token, companyId);
    if (result == StoreResult::Failed)
        return Reply::error(503, "try again");
    return success(result == StoreResult::Ok, true);
}

Reply FollowingApi::registerDevice(const Request& request)
{
    // USER/device/PLATFORM/TOKEN
    std::vector<std::string> segments;
    std::size_t start = 0;
    // With `<=` a trailing slash yields an empty last segment: "5/device/ios/" gives four segments
    // and is refused for its empty token, not as an unknown endpoint.
    while (start <= request.rest.size()) {
        std::size_t end = request.rest.find('/', start);
        if (end == std::string::npos)
            end = request.rest.size();
        // Decoded only after the split, so an encoded slash inside a token does not cut it in two.
        auto segment = QueryParser::decode(std::string_view(request.rest).substr(start, end - start));
        if (!segment)
            return Reply::error(400, "malformed path");
        segments.push_back(std::move(*segment));
        // After the last segment `end` is the size, so `start` becomes size + 1 and the loop ends.
        start = end + 1;
    }
    // Must stay ahead of the indexing below, which relies on exactly four segments.
    if (segments.size() != 4 || segments[1] != "device")
        return Reply::error(404, "no such endpoint");
    const auto userId = ParamReader::parseInteger(segments[0]);
    const std::string& platform = segments[2];
    const std::string& token = segments[3];
    // 0 is accepted as a user id here, though the company ids above start at 1.
    if (!userId || *userId < 0 || *userId > kMaxId)
        return Reply::error(400, "bad user id");
    if (platform != "android" && platform != "ios" && platform != "desktop")
        return Reply::error(400, "platform is android, ios or desktop");
    // The path does not go through a ParamReader, so the length limit on the token is applied by
    // hand.
    if (!isDeviceToken(token) || token.size() > kMaxTokenBytes)
        return Reply::error(400, "bad device token");
    // A desktop device's token names its topic at the broker.
    if (platform == "desktop" && MqttTransport::topicOf(token).empty())
        return Reply::error(400, "a desktop token is letters, digits and - _ . : only");
    return stored(m_context.store.registerDevice(token, platform, *userId));
}
