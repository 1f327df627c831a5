#pragma once

#include "push/PushTransport.h"

#include <chrono>
#include <string>

// Android devices through FCM's HTTP v1 API: one POST per delivery to
// /v1/projects/PROJECT/messages:send, authorised by an OAuth 2 access token that a service account's key
// obtains (a JWT signed with RS256, exchanged at the account's token URI) and that is kept until shortly
// before it expires.
class FcmTransport : public PushTransport {
public:
    struct Options {
        std::string endpoint = "https://fcm.googleapis.com";
        std::string credentialsFile; // the service account's JSON key file
    };

    explicit FcmTransport(Options options);
    ~FcmTransport() override;
    FcmTransport(const FcmTransport&) = delete;
    FcmTransport& operator=(const FcmTransport&) = delete;

    // False with `error` set when the key file cannot be read.
    bool load(std::string& error);

    std::string platform() const override { return "android"; }
    std::string name() const override { return "fcm"; }
    bool available() override { return !m_project.empty(); }
    std::vector<PushAnswer> send(const std::vector<PushDelivery>& batch) override;

    // The request body for one delivery: the payload's keys as data, its text also as the notification.
    static std::string body(const PushDelivery& delivery);

private:
    bool refreshToken(std::string& error);
    PushAnswer sendOne(const PushDelivery& delivery);

    Options m_options;
    std::string m_project;
    std::string m_clientEmail;
    std::string m_privateKey;
    std::string m_tokenUri;
    std::string m_accessToken;
    std::chrono::steady_clock::time_point m_tokenExpires{};
    void* m_curl = nullptr;
};
