/*
 * Turns a Facebook access token into a login. The token goes to the Graph client, the person it
 * names is matched to a user or made into one, and LoginReply writes the answer. The limiter
 * frames this: it is asked before the Graph call and told of each failure after it.
 */
#include "api/FacebookLoginApi.h"

#include "api/LoginReply.h"
#include "auth/LoginLimiter.h"
#include "config/Settings.h"
#include "http/ParamReader.h"
#include "log/ErrorLog.h"
#include "mail/EmailAddress.h"
#include "store/Store.h"

#include <mutex>

FacebookLoginApi::FacebookLoginApi(ServiceContext& context)
    : m_context(context)
    , m_graph(context.settings.graphHost, context.settings.facebookAppId, context.settings.facebookAppSecret)
{
}

void FacebookLoginApi::install(Router& router)
{
    router.exact("/checkUserFacebook.2.0.0.php", [this](Request& r) { return login(r); });
}

Reply FacebookLoginApi::login(const Request& request)
{
    ParamReader p(request.query);
    const std::string token = p.text("access_token", 4096);
    if (!p.ok())
        return Reply::error(400, p.error());

    // Failures count per client address, so nobody tries tokens in bulk through us.
    if (m_context.settings.facebookAppSecret.empty()) {
        static std::once_flag told;
        std::call_once(
            told, [] { ErrorLog::warning("no VELMORA_FACEBOOK_APP_SECRET: Facebook logins are refused"); });
    }
    // The prefix keeps these failures under a key of their own in the limiter that the context
    // shares.
    const std::string key = "facebook:" + request.peer;
    LoginLimiter& limiter = m_context.limiter;
    if (!limiter.allowed(key, request.peer))
        return LoginReply::refused(429);
    // A token that names nobody and a person who could not be matched or stored end alike: no
    // user, one counted failure and the same refusal.
    const auto person = m_graph.personOf(token);
    const auto user = person ? userFor(*person) : std::nullopt;
    if (!user) {
        limiter.failed(key, request.peer);
        return LoginReply::refused();
    }
    return LoginReply::accepted(m_context.store, *user);
}

std::optional<User> FacebookLoginApi::userFor(const GraphClient::Person& person)
{
    Store& store = m_context.store;
    // Asked first, so a person already linked gets in even when Facebook gives no e-mail or a
    // changed one.
    if (auto known = store.userByFacebookId(person.id))
        return known;
    // Without an address we can mail there is nobody to link or create.
    if (!EmailAddress::plausible(person.email))
        return std::nullopt;
    if (auto byEmail = store.userByEmail(person.email)) {
        // A link that could not be stored fails the login.
        if (store.setFacebookId(byEmail->id, person.id) != StoreResult::Ok)
            return std::nullopt;
        return byEmail;
    }
    User fresh;
    fresh.email = person.email;
    fresh.jmeno = person.firstName;
    fresh.prijmeni = person.lastName;
    fresh.facebookId = person.id;
    // The new user is read back by id, so the caller gets the record as the store holds it.
    if (const auto id = store.createUser(fresh))
        return store.user(*id);
    // Two first logins at once: the other one made the user.
    return store.userByFacebookId(person.id);
}
