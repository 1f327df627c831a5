#pragma once

#include "platform/FacebookExtension.h"

#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QOAuth2AuthorizationCodeFlow;
class SecureStore;
class UrlOpener;

// Facebook on the desktop, where no SDK exists. A login is OAuth 2's authorization-code flow with PKCE
// against the Graph host: the dialog opens in the browser, which comes back to a loopback port of ours;
// the token is kept in the secure store, so the login survives a restart as a phone SDK's session does.
// A share is Facebook's web share dialog, opened in the browser; once the browser has the dialog the app
// learns nothing more, so an opened dialog counts as a successful share.
class DesktopFacebookExtension final : public QObject, public FacebookExtension {
    Q_OBJECT

public:
    static inline const QString SHARER_URL = QStringLiteral("https://www.facebook.com/sharer/sharer.php?u=");
    static inline const QString TOKEN_KEY = QStringLiteral("facebookAccessToken");

    // `graphOrigin` is the Graph host as an origin ("https://graph.facebook.com").
    DesktopFacebookExtension(UrlOpener& urlOpener, SecureStore& secureStore, QString graphOrigin);
    ~DesktopFacebookExtension() override;

    void init(const QString& appId) override;
    // Fails without opening anything when init has not been called, as the phone SDKs do.
    void shareLink(const LinkShare& share, ShareFinished finished) override;

    bool isLoggedIn() const override { return !m_token.isEmpty(); }
    QString accessToken() const override { return m_token; }
    void logIn(const QStringList& readPermissions, LoginFinished finished) override;
    void graphRequest(const QString& path, GraphFinished finished) override;
    void logOut() override;

    // The web share dialog's address for `link`.
    static QString sharerUrl(const QString& link);
    // Where the login dialog lives: Facebook's own site for the real Graph host, else the host itself.
    static QString dialogUrl(const QString& graphOrigin);

private:
    UrlOpener& m_urlOpener;
    SecureStore& m_secureStore;
    QString m_graphOrigin;
    QString m_appId;
    QString m_token;
    bool m_initialised = false;
    QNetworkAccessManager* m_network;
    QPointer<QOAuth2AuthorizationCodeFlow> m_flow;
};
