/*
 * Serves login and password change, both along the same path: read the parameters, ask the
 * limiter, load the user, check the digest on the hashing pool, then report the outcome to the
 * limiter and reply. The limiter comes first so that a refused attempt costs neither a store query
 * nor a hash. What the pool's job and the step after it need is captured by value, so neither
 * depends on the request still being there.
 */
#include "api/SessionApi.h"

#include "api/LoginReply.h"
#include "api/PasswordWork.h"
#include "auth/LoginLimiter.h"
#include "auth/PasswordHasher.h"
#include "http/ParamReader.h"
#include "store/Store.h"

#include <optional>

namespace {

// What an account without a password is checked against, so that an unknown e-mail costs the same
// hashing as a wrong password and timing does not tell which e-mails exist.
const std::string& decoy()
{
    // Hashed once, on first use; the language makes that initialization safe between threads.
    static const std::string hash = PasswordHasher::hash("00000000000000000000000000000000");
    return hash;
}

// On the hashing pool: whether `digest` is the stored password's.
bool matches(const std::optional<User>& user, const std::string& digest)
{
    const bool hasPassword = user && !user->passwordHash.empty();
    // The order matters: verify runs in either case, and hasPassword is tested last. Swapped, an
    // account without a password would skip the hashing; left out, a digest that fits the decoy
    // would pass.
    return PasswordHasher::verify(hasPassword ? user->passwordHash : decoy(), digest) && hasPassword;
}

// The codes: "0" for a refusal by the limiter or a wrong old password, "1" for a stored change,
// "2" for a right old password whose new one was not stored.
Reply changed(const char* code)
{
    return Reply::form({{"changed", code}});
}

} // namespace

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

    if (!m_context.limiter.allowed(email, request.peer))
        return LoginReply::refused(429);
    const auto user = m_context.store.userByEmail(email);
    return PasswordWork::then(
        m_context.hashing, [user, digest] { return matches(user, digest); },
        [this, user, email, peer = request.peer](bool valid) {
            LoginLimiter& limiter = m_context.limiter;
            if (!valid) {
                limiter.failed(email, peer);
                return LoginReply::refused();
            }
            limiter.succeeded(email, peer);
            // Dereferencing is sound here, since matches() is true only for a user that was found.
            return LoginReply::accepted(m_context.store, *user);
        });
}

Reply SessionApi::changePassword(const Request& request)
{
    ParamReader p(request.query);
    const std::string email = p.text("user", 254);
    const std::string oldDigest = p.text("oldpass", 64);
    const std::string newDigest = p.text("newpass", 64);
    if (!p.ok())
        return Reply::error(400, p.error());

    if (!m_context.limiter.allowed(email, request.peer))
        return changed("0");
    const auto user = m_context.store.userByEmail(email);
    // Carries both results of the pool's job to the next step; newHash stays empty when the old
    // password is wrong or the new one is no digest.
    struct Checked {
        bool valid = false;
        std::string newHash; // for a valid change to a digest
    };
    return PasswordWork::then(
        m_context.hashing,
        [user, oldDigest, newDigest] {
            Checked checked{matches(user, oldDigest), {}};
            // The app always sends an MD5 digest; anything else would lock the owner out.
            if (checked.valid && PasswordHasher::isDigest(newDigest))
                checked.newHash = PasswordHasher::hash(newDigest);
            return checked;
        },
        [this, user, email, peer = request.peer](const Checked& checked) {
            LoginLimiter& limiter = m_context.limiter;
            if (!checked.valid) {
                limiter.failed(email, peer);
                return changed("0");
            }
            // Counted before the new password is looked at, so a change that ends in "2" still
            // clears the pair's failures and spends one of the account's successes.
            limiter.succeeded(email, peer);
            if (checked.newHash.empty() ||
                m_context.store.setPasswordHash(user->id, checked.newHash) != StoreResult::Ok)
                return changed("2");
            return changed("1");
        });
}
