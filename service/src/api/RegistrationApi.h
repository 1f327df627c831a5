#pragma once

#include "api/ServiceContext.h"
#include "http/Router.h"
#include "store/Records.h"

// Owner accounts made from the app: a new user with a random password, mailed to the given address.
class RegistrationApi {
public:
    // The reply codes the app reads from `registration_response`.
    static constexpr const char* ASSIGNED = "registered_mail_sent_item_assigned";
    static constexpr const char* NOT_ASSIGNED = "registered_mail_sent_item_not_assigned";
    static constexpr const char* USER_EXISTS = "user_exists";
    static constexpr const char* INVALID_EMAIL = "invalid_email";

    explicit RegistrationApi(ServiceContext& context)
        : m_context(context)
    {
    }
    void install(Router& router);

    Reply registerUser(const Request& request);

private:
    Reply createAndMail(User user, const std::string& password, const std::string& hash, bool servedByOther);

    ServiceContext& m_context;
};
