#pragma once

#include "api/ServiceContext.h"
#include "http/Router.h"

// The analytics sink: batches of {"event", "properties"} under the project token, kept in a table.
class TrackApi {
public:
    static constexpr std::size_t kMaxEvents = 200;

    explicit TrackApi(ServiceContext& context)
        : m_context(context)
    {
    }
    void install(Router& router);

    Reply track(const Request& request);

private:
    ServiceContext& m_context;
};
