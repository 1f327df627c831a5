#pragma once

#include <string>

// Fresh signing keys for the push services' stand-ins: the private half as PKCS #8 PEM (what a service
// account file or an APNs .p8 file holds), the public half as PEM for the stand-in to check with.
struct TestKeyPair {
    std::string privatePem;
    std::string publicPem;

    static TestKeyPair rsa();
    static TestKeyPair p256();
};
