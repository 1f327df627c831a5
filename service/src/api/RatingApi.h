#pragma once

#include "api/ServiceContext.h"
#include "http/Router.h"

// Ratings of logged-in users: one per user and company, the latest wins; the company shows the mean.
class RatingApi {
public:
    explicit RatingApi(ServiceContext& context)
        : m_context(context)
    {
    }
    void install(Router& router);

    Reply rate(const Request& request);

private:
    ServiceContext& m_context;
};
