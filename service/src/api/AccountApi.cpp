/*
 * Deletes an account at its owner's request, after two proofs: a login token that belongs to the
 * named account, and a fresh confirmation by password or by Facebook. Cheap checks of the
 * parameters come first, then the login, then the attempt limit, and only then the costly
 * confirmation. Both kinds of confirmation end in remove(), which deletes through the store and
 * words the reply.
 */
#include "api/AccountApi.h"

#include "api/OwnerRequest.h"
#include "api/PasswordWork.h"
#include "auth/LoginLimiter.h"
#include "auth/OwnerCheck.h"
#include "auth/PasswordHasher.h"
#include "config/Settings.h"
#include "http/ParamReader.h"
#include "store/Store.h"

#include <boost/json/object.hpp>
#include <ctime>

// Keeps a reference to the context, which must outlive this object.
AccountApi::AccountApi(ServiceContext& context)
    : m_context(context)
    , m_graph(context.settings.graphHost, context.settings.facebookAppId, context.settings.facebookAppSecret)
{
}

void AccountApi::install(Router& router)
{
    // The handler captures this object, so it must live as long as the router may call it.
    router.exact("/deleteAccount.php", [this](Request& r) { return deleteAccount(r); });
}

Reply AccountApi::deleteAccount(const Request& request)
{
    ParamReader p(request.query);
    const std::string email = p.text("user", 254);
    const auto digest = p.optionalText("pass", 64);
    const auto facebookToken = p.optionalText("access_token", 4096);
    const std::string companies = p.text("companies", 16);
    const std::string token = OwnerRequest::token(p);
    // The reads above are checked together here, before any of their values is used.
    if (!p.ok())
        return Reply::error(400, p.error());
    if (companies != "delete" && companies != "operator")
        return Reply::error(400, "companies takes delete or operator");
    // Equal means both given or neither, so exactly one confirmation gets through.
    if (digest.has_value() == facebookToken.has_value())
        return Reply::error(400, "confirm with pass or with access_token");

    // The login first: whether an e-mail has an account is told to its owner alone.
    Store& store = m_context.store;
    const auto loggedIn = OwnerCheck::userOf(store, token);
    if (!loggedIn)
        return OwnerRequest::refused(403, "not logged in", "not_logged_in");
    const auto user = store.userByEmail(email);
    if (!user)
        return OwnerRequest::refused(404, "unknown user", "unknown_user");
    // A valid login is not enough: the token must belong to the very account named by the e-mail.
    if (user->id != *loggedIn)
        return OwnerRequest::refused(403, "not logged in", "not_logged_in");
    // Confirmations are guessed no more freely than logins.
    LoginLimiter& limiter = m_context.limiter;
    // Asked before either confirmation, so a blocked caller costs neither a Facebook request nor a
    // password hash.
    if (!limiter.allowed(email, request.peer))
        return OwnerRequest::refused(429, "too many attempts", "too_many_attempts");
    const bool deleteCompanies = companies == "delete";

    if (facebookToken) {
        const auto person = m_graph.personOf(*facebookToken);
        // An account with no linked Facebook id cannot be confirmed this way, whatever the token
        // says.
        if (!person || user->facebookId.empty() || person->id != user->facebookId) {
            limiter.failed(email, request.peer);
            return OwnerRequest::refused(403, "not this account's Facebook login", "wrong_facebook_login");
        }
        return remove(user->id, deleteCompanies);
    }
    // The check is handed over as two steps: the first verifies the password, the second turns the
    // outcome into the reply. Both capture copies rather than references to this call's locals, so
    // neither depends on the request or the user record still being there.
    return PasswordWork::then(
        m_context.hashing,
        [hash = user->passwordHash, digest = *digest] {
            // An account without a password hash fails here for any password.
            return !hash.empty() && PasswordHasher::verify(hash, digest);
        },
        [this, id = user->id, email, peer = request.peer, deleteCompanies](bool valid) {
            if (!valid) {
                m_context.limiter.failed(email, peer);
                return OwnerRequest::refused(403, "wrong password", "wrong_password");
            }
            m_context.limiter.succeeded(email, peer);
            return remove(id, deleteCompanies);
        });
}

// Checks nothing itself: call it only once the login and the confirmation have both passed.
Reply AccountApi::remove(std::int64_t userId, bool deleteCompanies)
{
    // Names the role rather than the person; the user's id is in the target.
    const AuditEntry audit{0,
                           std::time(nullptr),
                           "account owner",
                           "delete-account",
                           "user " + std::to_string(userId),
                           deleteCompanies ? "companies deleted" : "companies to the operator",
                           0};
    switch (m_context.store.deleteAccount(userId, deleteCompanies, audit)) {
    case StoreResult::Ok: {
        boost::json::object reply;
        reply["success"] = true;
        reply["companies"] = deleteCompanies ? "deleted" : "operator";
        return Reply::json(reply);
    }
    case StoreResult::NotFound: // deleted meanwhile, from another device
        return OwnerRequest::refused(404, "unknown user", "unknown_user");
    // Other store results are answered with 503, which tells the app that the same request may be
    // repeated.
    default:
        return Reply::error(503, "try again");
    }
}
