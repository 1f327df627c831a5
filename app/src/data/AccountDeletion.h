#pragma once

#include "data/service/ServiceRequest.h"
#include "platform/HttpClient.h"

#include <QString>
#include <functional>

class ILanguage;

// The owner deletes their own account: the request with its confirmation (the password's digest, or the
// token of a Facebook login made just now) and the login token, and what each answer means. A deleted
// account, and one found gone already, is logged out here; a refusal changes nothing.
class AccountDeletion {
public:
    enum class Outcome {
        Deleted,
        WrongPassword,      // 403 "wrong_password"
        WrongFacebookLogin, // 403 "wrong_facebook_login"
        NotLoggedIn,        // 403 "not_logged_in": the login token is no longer valid
        AccountGone,        // 404 "unknown_user": deleted already, from another device
        Failed,             // no connection, the store down, or an answer that is not understood
    };
    using Finished = std::function<void(Outcome)>;

    // The request; `confirmation` is the digest of the password, or with `facebook` a Facebook token.
    static ServiceRequest request(const QString& email, const QString& confirmation, bool facebook,
                                  bool deleteCompanies, const QString& loginToken);
    static void withPassword(const QString& password, bool deleteCompanies, Finished finished);
    static void withFacebookToken(const QString& accessToken, bool deleteCompanies, Finished finished);
    static Outcome outcomeOf(const HttpResult& result);
    // What the owner is told.
    static QString textOf(Outcome outcome, const ILanguage& texts);

private:
    static void send(const QString& confirmation, bool facebook, bool deleteCompanies, Finished finished);
};
