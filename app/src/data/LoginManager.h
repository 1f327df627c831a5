#pragma once

#include "data/AppState.h"

#include <QString>

// The Facebook login: the service checks the access token that the Facebook connector obtained.
class LoginManager {
public:
    static LoginManager& defaultInstance();

    LoginManager(const LoginManager&) = delete;
    LoginManager& operator=(const LoginManager&) = delete;

    // `callback` becomes the session's redirect callback (also when null), so it runs once the login has
    // succeeded and the owner's catalogue has arrived; a refused login shows the wrong-credentials alert and
    // calls nothing. An empty token sends nothing.
    void facebookLogin(const QString& accessToken, AppState::Callback callback = nullptr);

private:
    LoginManager() = default;
};
