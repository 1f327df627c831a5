#pragma once

#include "platform/FacebookExtension.h"

#include <QString>
#include <QStringList>
#include <functional>

// What the app does with Facebook, over the platform's Facebook extension: logging an owner in (the
// access token goes to the session, which checks it with the service) and sharing a company's page as a
// link. One shared instance; creating it initialises the extension with the app's application id and
// reads whether a login of an earlier run is still active.
class FacebookConnector {
public:
    using Callback = std::function<void()>;

    static FacebookConnector& sharedInstance();
    // Drops the instance, so that the next sharedInstance() initialises the installed extension anew
    // (tests, between cases).
    static void reset();

    FacebookConnector(const FacebookConnector&) = delete;
    FacebookConnector& operator=(const FacebookConnector&) = delete;

    static inline const QStringList READ_PERMISSIONS{QStringLiteral("public_profile"),
                                                     QStringLiteral("user_friends"), QStringLiteral("email")};

    // Starts a Facebook login. Once Facebook has logged in and answered "/me", the token goes to the
    // session (LoginManager::facebookLogin) with `callback`, which runs when the service has accepted it.
    // A cancelled or failed login, or a failed "/me", ends silently. A new connect replaces the callback.
    void connect(Callback callback);
    // Logs out of Facebook.
    void disconnect();
    // A Facebook login made now, whatever an earlier one left, for a confirmation the service checks:
    // `done` gets its token; a cancelled or failed login ends silently.
    void reauthenticate(std::function<void(const QString& token)> done);

    bool isConnected() const { return m_isConnected; }
    void setIsConnected(bool connected) { m_isConnected = connected; }
    QString token() const { return m_token; }
    void setToken(const QString& token) { m_token = token; }

    // Shares the link `contentURL`, with `title`, `message` as its description and `imgURL` as its
    // picture. callbackOK runs when the share succeeded, callbackNOTOK when it failed or was cancelled;
    // each only when given.
    void share(const QString& title, const QString& message, const QString& imgURL, const QString& contentURL,
               Callback callbackOK = nullptr, Callback callbackNOTOK = nullptr);

private:
    FacebookConnector();

    static FacebookExtension& extension();
    void loggedIn();

    bool m_isConnected = false;
    QString m_token;
    Callback m_connectionCallback;
};
