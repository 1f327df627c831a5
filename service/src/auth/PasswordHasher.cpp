/*
 * Hashes the app's password digests with argon2id through libsodium and checks digests against
 * stored hashes. Failure shows as an empty string or false, which callers must test.
 */
#include "auth/PasswordHasher.h"

#include <sodium.h>

namespace {

constexpr unsigned long long kOpsLimit = 2;
constexpr std::size_t kMemLimit = 19u * 1024u * 1024u;

} // namespace

std::string PasswordHasher::hash(std::string_view digest)
{
    char out[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0 || crypto_pwhash_str_alg(out, digest.data(), digest.size(), kOpsLimit, kMemLimit,
                                                   crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    // The text carries its own salt and parameters, so verify needs nothing else and older hashes
    // still verify after the limits change.
    return out;
}

bool PasswordHasher::verify(std::string_view stored, std::string_view digest)
{
    // The stored text must be shorter than the buffer, so that a terminating zero remains after
    // the copy.
    if (stored.empty() || stored.size() >= crypto_pwhash_STRBYTES || sodium_init() < 0)
        return false;
    char buffer[crypto_pwhash_STRBYTES] = {};
    stored.copy(buffer, stored.size());
    return crypto_pwhash_str_verify(buffer, digest.data(), digest.size()) == 0;
}

bool PasswordHasher::isDigest(std::string_view text)
{
    if (text.size() != 32)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}
