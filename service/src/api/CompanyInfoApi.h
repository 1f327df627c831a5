#pragma once

#include "api/ServiceContext.h"
#include "http/Router.h"

// Opening hours (read by anyone, written by the owner), the share hash and a company's news.
class CompanyInfoApi {
public:
    // As long as the app's inputs let an owner type.
    static constexpr std::size_t kMaxTimeCharacters = 200;
    static constexpr std::size_t kNewsLimit = 50;

    explicit CompanyInfoApi(ServiceContext& context)
        : m_context(context)
    {
    }
    void install(Router& router);

    Reply openingHours(const Request& request);
    Reply saveOpeningHours(const Request& request);
    Reply shareHash(const Request& request);
    Reply news(const Request& request);

private:
    ServiceContext& m_context;
};
