#pragma once

#include "api/ServiceContext.h"
#include "http/Router.h"

// An owner's message to the company's followers: company news, unread on every follower device, and one
// queued push delivery per device, all kept together. Premium only, and limited per day.
class FollowerMessageApi {
public:
    static constexpr std::size_t kMaxCharacters = 1000;
    static constexpr std::int64_t kMaxPerDay = 10;
    static constexpr std::int64_t kWindowSeconds = 86400;

    explicit FollowerMessageApi(ServiceContext& context)
        : m_context(context)
    {
    }
    void install(Router& router);

    Reply send(const Request& request);

private:
    // The 429 of an eleventh message, with when the next one is taken (`retryAt`, Retry-After).
    static Reply dailyLimitReached(Store& store, std::int64_t companyId, std::int64_t now);

    ServiceContext& m_context;
};
