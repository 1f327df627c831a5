#pragma once

#include "push/PushTransport.h"

#include <chrono>
#include <string>

// iOS devices through APNs over HTTP/2 (libcurl with nghttp2): one POST per delivery to
// /3/device/TOKEN, authorised by a provider token (a JWT signed with ES256 by the team's .p8 key) that is
// made anew every 50 minutes, as Apple allows between 20 and 60.
class ApnsTransport : public PushTransport {
public:
    struct Options {
        std::string endpoint = "https://api.push.apple.com";
        std::string keyFile; // the .p8 signing key (PEM)
        std::string keyId;
        std::string teamId;
        std::string topic; // the app's bundle id
    };

    explicit ApnsTransport(Options options);
    ~ApnsTransport() override;
    ApnsTransport(const ApnsTransport&) = delete;
    ApnsTransport& operator=(const ApnsTransport&) = delete;

    // False with `error` set when the key cannot be read or an identifier is missing.
    bool load(std::string& error);

    std::string platform() const override { return "ios"; }
    std::string name() const override { return "apns"; }
    bool available() override { return !m_key.empty(); }
    std::vector<PushAnswer> send(const std::vector<PushDelivery>& batch) override;

    // The notification: the payload's text as the alert under "aps", its other keys beside "aps".
    static std::string body(const PushDelivery& delivery);

private:
    PushAnswer sendOne(const PushDelivery& delivery);
    const std::string& providerToken();

    Options m_options;
    std::string m_key;
    std::string m_token;
    std::chrono::steady_clock::time_point m_tokenMade{};
    void* m_curl = nullptr;
};
