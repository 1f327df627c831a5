#pragma once

#include "api/ServiceContext.h"
#include "facebook/GraphClient.h"
#include "http/Router.h"
#include "store/Records.h"

// Login with a Facebook access token: the Graph host confirms the token and names the person, who is
// found by Facebook id, else by e-mail (and linked), else made a new owner without a password.
class FacebookLoginApi {
public:
    explicit FacebookLoginApi(ServiceContext& context);
    void install(Router& router);

    Reply login(const Request& request);

private:
    std::optional<User> userFor(const GraphClient::Person& person);

    ServiceContext& m_context;
    GraphClient m_graph;
};
