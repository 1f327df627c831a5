/*
 * Logs a user in by e-mail and password digest, and changes the password once the old digest is
 * confirmed. Both handlers take the same path: read the parameters, ask the limiter, look up the
 * user, verify the digest, then report the outcome to the limiter. They share its counts, so
 * failures in one also count against the other.
 */
#include "api/SessionApi.h"

#include "api/LoginReply.h"
#include "auth/LoginLimiter.h"
#include "auth/PasswordHasher.h"
#include "http/ParamReader.h"
#include "store/Store.h"

void SessionApi::install(Router& router)
{
    router.exact("/checkUserHash.2.0.1.php", [this](Request& r) { return login(r); });
    router.exact("/changePass.php", [this](Request& r) { return changePassword(r); });
}

Reply SessionApi::login(const Request& request)
{
    ParamReader p(request.query);
    const std::string email = p.text("user", 254);
    const std::string digest = p.text("pass", 64);
    if (!p.ok())
        return Reply::error(400, p.error());

    LoginLimiter& limiter = m_context.limiter;
    // Asked before any hashing, so a locked pair or address costs no argon2id work.
    if (!limiter.allowed(email, request.peer))
        return LoginReply::refused(429);
    Store& store = m_context.store;
    const auto user = store.userByEmail(email);
    // A digest check runs for unknown accounts too, so timing does not tell which e-mails exist.
    static const std::string decoy = PasswordHasher::hash("00000000000000000000000000000000");
    // verify stands first so that && cannot skip it when there is no user; the test of `user`
    // after it keeps a match with the decoy from logging anyone in.
    const bool valid = PasswordHasher::verify(user ? user->passwordHash : decoy, digest) && user &&
                       !user->passwordHash.empty();
    if (!valid) {
        limiter.failed(email, request.peer);
        return LoginReply::refused();
    }
    limiter.succeeded(email);

    return LoginReply::accepted(store, *user);
}

Reply SessionApi::changePassword(const Request& request)
{
    ParamReader p(request.query);
    const std::string email = p.text("user", 254);
    const std::string oldDigest = p.text("oldpass", 64);
    const std::string newDigest = p.text("newpass", 64);
    if (!p.ok())
        return Reply::error(400, p.error());

    LoginLimiter& limiter = m_context.limiter;
    Store& store = m_context.store;
    // In `changed`, 0 means the limiter or the old password refused, 2 that the old password was
    // right but the new one was not stored, and 1 that it was.
    if (!limiter.allowed(email, request.peer))
        return Reply::form({{"changed", "0"}});
    const auto user = store.userByEmail(email);
    if (!user || !PasswordHasher::verify(user->passwordHash, oldDigest)) {
        limiter.failed(email, request.peer);
        return Reply::form({{"changed", "0"}});
    }
    limiter.succeeded(email);
    // The app always sends an MD5 digest; anything else would lock the owner out.
    if (!PasswordHasher::isDigest(newDigest))
        return Reply::form({{"changed", "2"}});
    const std::string hash = PasswordHasher::hash(newDigest);
    // hash returns an empty string on failure; stored, that would leave an account no password
    // opens, since verify refuses an empty hash.
    if (hash.empty() || store.setPasswordHash(user->id, hash) != StoreResult::Ok)
        return Reply::form({{"changed", "2"}});
    return Reply::form({{"changed", "1"}});
}
