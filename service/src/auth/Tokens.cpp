/*
 * Makes random tokens and passwords with libsodium and derives the SHA-256 form of a token. If
 * libsodium cannot start, the random makers return an empty string, which callers must test for.
 */
#include "auth/Tokens.h"

#include <sodium.h>

namespace {

std::string randomHex(std::size_t bytes)
{
    std::string raw(bytes, '\0');
    if (sodium_init() < 0)
        return {};
    randombytes_buf(raw.data(), raw.size());
    return Tokens::hex(raw);
}

} // namespace

std::string Tokens::newToken()
{
    return randomHex(32);
}

std::string Tokens::newShortToken()
{
    return randomHex(16);
}

std::string Tokens::newPassword(std::size_t length)
{
    static constexpr std::string_view kAlphabet = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    if (sodium_init() < 0)
        return {};
    std::string password;
    // randombytes_uniform draws evenly, where a plain remainder could favour the first characters.
    for (std::size_t i = 0; i < length; ++i)
        password += kAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kAlphabet.size()))];
    return password;
}

std::string Tokens::storedForm(std::string_view token)
{
    // No salt, so the same token gives the same 32 bytes and can be looked up. They may include
    // zeros, hence the explicit length.
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string Tokens::hex(std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        // Without the cast a negative char would index before the table. Byte 0xAF gives 10 and
        // 15, so "af".
        const auto c = static_cast<unsigned char>(ch);
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}
