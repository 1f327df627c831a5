#pragma once

#include "api/ServiceContext.h"
#include "facebook/GraphClient.h"
#include "http/Router.h"

// The owner deletes their own account from the app (our extension: phone stores require it of apps that
// make accounts), confirmed with their password or, for a Facebook account, a fresh Facebook login.
class AccountApi {
public:
    explicit AccountApi(ServiceContext& context);
    void install(Router& router);

    Reply deleteAccount(const Request& request);

private:
    // Deletes the confirmed account; the reply the app reads.
    Reply remove(std::int64_t userId, bool deleteCompanies);

    ServiceContext& m_context;
    GraphClient m_graph;
};
