/*
 * Passes a Facebook access token to the service by a GET request and hands a completed reply to
 * AppState, which carries the login on. The redirect callback travels through AppState rather than
 * with the request.
 */
#include "data/LoginManager.h"

#include "data/service/ServiceClient.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLoginManager, "velmora.login.facebook")

LoginManager& LoginManager::defaultInstance()
{
    static LoginManager manager;
    return manager;
}

void LoginManager::facebookLogin(const QString& accessToken, AppState::Callback callback)
{
    // Set before the token is looked at, so a call with an empty token still replaces the earlier
    // redirect callback.
    AppState::setRedirectToUserScreen(std::move(callback));
    if (accessToken.isEmpty())
        return;
    const ServiceRequest request = ServiceRequest::query(QStringLiteral("/checkUserFacebook.2.0.0.php"))
                                       .add(QStringLiteral("access_token"), accessToken);
    ServiceClient::get(request, [](const HttpResult& result) {
        if (!result.completed) {
            // The error text may quote the address, which carries the access token.
            qCInfo(lcLoginManager) << "Facebook login request failed";
            return;
        }
        AppState::loginLoadedFacebook(result);
    });
}
