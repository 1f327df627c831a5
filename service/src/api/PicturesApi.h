#pragma once

#include "api/ServiceContext.h"
#include "http/Router.h"

// Uploaded pictures, by content hash: an address never changes what it shows, so it is cached for a year
// and revalidated by its ETag.
class PicturesApi {
public:
    explicit PicturesApi(ServiceContext& context)
        : m_context(context)
    {
    }
    void install(Router& router);

    Reply picture(const Request& request);

private:
    ServiceContext& m_context;
};
