#pragma once

#include "api/ServiceContext.h"
#include "http/Router.h"

// The owner's request for premium: recorded, confirmed by mail, and answered with ten free days the
// first time a company asks. Paid premium is granted by the operator (`velmora-service premium`).
class PremiumApi {
public:
    static constexpr std::int64_t kFreeDays = 10;

    explicit PremiumApi(ServiceContext& context)
        : m_context(context)
    {
    }
    void install(Router& router);

    Reply request(const Request& request);

private:
    ServiceContext& m_context;
};
