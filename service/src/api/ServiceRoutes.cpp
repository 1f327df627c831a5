/*
 * Builds the service's routing: it constructs the endpoint groups, sets the guard on the router,
 * then lets each group add its own routes. The guard wraps the call of a handler, so a group can
 * let a StoreError escape and the client still gets a 503 with a retry hint. Both ways into that
 * 503 raise the same counter.
 */
#include "api/ServiceRoutes.h"

#include "log/ErrorLog.h"
#include "store/Store.h"
#include "store/StoreError.h"

ServiceRoutes::ServiceRoutes(ServiceContext& context)
    : m_catalogue(context)
    , m_session(context)
    , m_following(context)
    , m_companyInfo(context)
    , m_rating(context)
    , m_track(context)
    , m_pages(context)
    , m_companyEdit(context)
    , m_pictures(context)
    , m_premium(context)
    , m_followerMessage(context)
    , m_registration(context)
    , m_facebookLogin(context)
    , m_readiness(context)
    , m_account(context)
{
    // Out of reach before the request or failing during it, the store gets the same answer: the client
    // tries again, and nothing the handler made so far goes out.
    m_router.guard([this, &store = context.store](const std::function<Reply()>& handle) {
        if (store.reachable()) {
            // Only a StoreError becomes the 503; any other exception passes on to the guard's
            // caller.
            try {
                return handle();
            } catch (const StoreError& e) {
                ErrorLog::write(e.what());
            }
        }
        // Reached without a log line when the store was unreachable, with one when the handler
        // threw.
        m_storeErrors.fetch_add(1, std::memory_order_relaxed);
        Reply refusal = Reply::error(503, "store unreachable");
        refusal.headers.emplace_back("Retry-After", "1");
        return refusal;
    });
    m_catalogue.install(m_router);
    m_session.install(m_router);
    m_following.install(m_router);
    m_companyInfo.install(m_router);
    m_rating.install(m_router);
    m_track.install(m_router);
    m_pages.install(m_router);
    m_tiles.install(m_router);
    m_companyEdit.install(m_router);
    m_pictures.install(m_router);
    m_premium.install(m_router);
    m_followerMessage.install(m_router);
    m_registration.install(m_router);
    m_facebookLogin.install(m_router);
    m_readiness.install(m_router);
    m_account.install(m_router);
}
