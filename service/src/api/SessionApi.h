#pragma once

#include "api/ServiceContext.h"
#include "http/Router.h"

// E-mail login with the password digest, and the password change.
class SessionApi {
public:
    explicit SessionApi(ServiceContext& context)
        : m_context(context)
    {
    }
    void install(Router& router);

    Reply login(const Request& request);
    Reply changePassword(const Request& request);

private:
    ServiceContext& m_context;
};
