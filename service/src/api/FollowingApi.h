#pragma once

#include "api/ServiceContext.h"
#include "http/Router.h"
#include "store/Store.h"

// What a device follows and which news it has read; a device is its push token and system name.
class FollowingApi {
public:
    static constexpr std::size_t kMaxTokenBytes = 4096;

    explicit FollowingApi(ServiceContext& context)
        : m_context(context)
    {
    }
    void install(Router& router);

    Reply follow(const Request& request);
    Reply unfollow(const Request& request);
    Reply sync(const Request& request);
    Reply unread(const Request& request);
    Reply read(const Request& request);
    Reply allRead(const Request& request);
    Reply registerDevice(const Request& request);

private:
    using FollowChange = StoreResult (Store::*)(const std::string& token, const std::string& os,
                                                const std::vector<std::int64_t>& companyIds);
    Reply changeFollows(const Request& request, FollowChange change);

    ServiceContext& m_context;
};
