/*
 * Generates key pairs with OpenSSL and writes both halves as PEM text through memory BIOs.
 */
#include "support/TestKeys.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

// Takes ownership of `raw` and frees it once both texts are made.
TestKeyPair pemsOf(EVP_PKEY* raw)
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(raw, EVP_PKEY_free);
    auto pem = [](auto write) {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
        write(bio.get());
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio.get(), &data);
        // The BIO's data has no closing NUL and goes away with the BIO, so it is copied by size.
        return std::string(data, static_cast<std::size_t>(size));
    };
    // No cipher is given, so the private key is written unencrypted.
    return {pem([&](BIO* b) { PEM_write_bio_PrivateKey(b, key.get(), nullptr, nullptr, 0, nullptr, nullptr); }),
            pem([&](BIO* b) { PEM_write_bio_PUBKEY(b, key.get()); })};
}

} // namespace

TestKeyPair TestKeyPair::rsa()
{
    return pemsOf(EVP_RSA_gen(2048));
}

TestKeyPair TestKeyPair::p256()
{
    return pemsOf(EVP_EC_gen("P-256"));
}
