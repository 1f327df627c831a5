/*
 * Answers /ready by gathering one state per part, the store's from a query made on the spot and
 * the others from the context's optional callback, then folding them into one verdict. A single
 * part that is not ready turns the status from 200 to 503.
 */
#include "api/ReadinessApi.h"

#include "store/Store.h"
#include "store/StoreError.h"

#include <boost/json/object.hpp>

void ReadinessApi::install(Router& router)
{
    router.exact("/ready", [this](Request& r) { return ready(r); });
}

Reply ReadinessApi::ready(const Request&)
{
    // A store out of reach is answered by the router's guard before this runs: 503, "store unreachable".
    std::vector<PartState> parts;
    try {
        // The result is dropped; only whether the query throws counts.
        m_context.store.categories();
        parts.push_back({"store", "ok", true});
    } catch (const StoreError&) {
        parts.push_back({"store", "failing", false});
    }
    if (m_context.deliveryStates)
        for (auto& part : m_context.deliveryStates())
            parts.push_back(std::move(part));

    boost::json::object reply;
    bool ready = true;
    for (const auto& part : parts)
        ready = ready && part.ready;
    reply["ready"] = ready;
    for (const auto& part : parts)
        reply[part.name] = part.state;
    return Reply::json(reply, ready ? 200 : 503);
}
