/*
 * Takes a batch of events as a JSON array in the `data` parameter, checks each one and hands them
 * to the store in a single call. The store is called only after the loop has passed every event,
 * so one malformed event or wrong token turns down the whole batch. The reply is the text 1 on
 * success, otherwise 0 with status 400, 403 or 503.
 */
#include "api/TrackApi.h"

#include "config/Settings.h"
#include "http/JsonWriter.h"
#include "store/Store.h"

#include <boost/json/parse.hpp>

namespace json = boost::json;

namespace {

// A batch of the app's analytics events.
constexpr std::size_t kMaxBody = 64 * 1024;

} // namespace

void TrackApi::install(Router& router)
{
    router.exact(
        "/track", [this](Request& r) { return track(r); }, kMaxBody);
    router.exact(
        "/track/", [this](Request& r) { return track(r); }, kMaxBody);
}

Reply TrackApi::track(const Request& request)
{
    // A POST is read from its form alone and other methods from the query, so `data` in the query
    // of a POST is ignored.
    const Params& params = request.method == "POST" ? request.form : request.query;
    bool repeated = false;
    const std::string* data = params.one("data", &repeated);
    if (!data || repeated)
        return Reply::text("0", 400);
    boost::system::error_code ec;
    json::value parsed = json::parse(*data, ec);
    // 200 events pass and 201 do not; an empty array is accepted and goes to the store as an empty
    // batch.
    if (ec || !parsed.is_array() || parsed.as_array().size() > kMaxEvents)
        return Reply::text("0", 400);

    std::vector<AnalyticsEvent> events;
    for (auto& item : parsed.as_array()) {
        auto* o = item.if_object();
        // Each lookup gives null when the item is not an object, so the single test below covers
        // that case along with missing or mistyped members.
        const auto* name = o ? o->if_contains("event") : nullptr;
        auto* props = o ? o->if_contains("properties") : nullptr;
        if (!name || !name->is_string() || !props || !props->is_object())
            return Reply::text("0", 400);
        auto& properties = props->as_object();
        const auto* token = properties.if_contains("token");
        if (!token || !token->is_string() || token->as_string() != m_context.settings.analyticsToken)
            return Reply::text("0", 403);
        AnalyticsEvent e;
        e.name = std::string(name->as_string());
        if (const auto* id = properties.if_contains("distinct_id"); id && id->is_string())
            e.distinctId = std::string(id->as_string());
        // A number that is no whole 64-bit value, such as 1.5, sets numberError instead of
        // throwing, and the event is still kept.
        if (const auto* time = properties.if_contains("time"); time && time->is_number()) {
            boost::system::error_code numberError;
            e.time = time->to_number<std::int64_t>(numberError);
        }
        // The project token is not worth keeping with every event.
        properties.erase("token");
        // `properties` refers into the parsed value, so the text written here no longer has the
        // token, which had to be compared before it was erased.
        e.propertiesJson = JsonWriter::write(properties);
        events.push_back(std::move(e));
    }
    if (m_context.store.recordEvents(events) != StoreResult::Ok)
        return Reply::text("0", 503);
    return Reply::text("1");
}
