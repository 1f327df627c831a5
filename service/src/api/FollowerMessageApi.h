#pragma once

#include "api/ServiceContext.h"
#include "http/Router.h"

// An owner's message to the company's followers: company news, unread on every follower device, and one
// queued push delivery per device, all kept together. Premium only, and limited per day.
class FollowerMessageApi {
public:
    static constexpr std::size_t kMaxCharacters = 1000;
    static constexpr std::int64_t kMaxPerDay = 10;

    explicit FollowerMessageApi(ServiceContext& context)
        : m_context(context)
    {
    }
    void install(Router& router);

    Reply send(const Request& request);

private:
    ServiceContext& m_context;
};
