#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// The platform's Facebook SDK. Every result arrives through a callback on the main thread, exactly once.
// The connector (data/facebook) is its one user.
class FacebookExtension {
public:
    // How a share dialog ended.
    enum class ShareStatus { Succeeded, Cancelled, Failed };

    // A link share as the SDKs take it. A dialog that shows only the link still gets title, picture and
    // description from the page's Open Graph tags.
    struct LinkShare {
        QString title;
        QString link;
        QString imageUrl;
        QString description;
    };

    using ShareFinished = std::function<void(ShareStatus)>;

    // How a login dialog ended.
    enum class LoginStatus { Succeeded, Cancelled, Failed };
    using LoginFinished = std::function<void(LoginStatus)>;
    // A Graph request's reply body, or ok == false when it failed.
    using GraphFinished = std::function<void(bool ok, const QByteArray& reply)>;

    virtual ~FacebookExtension() = default;

    // Called once, before anything else, with the app's Facebook application id.
    virtual void init(const QString& appId) = 0;
    // Shows the share dialog for `share`.
    virtual void shareLink(const LinkShare& share, ShareFinished finished) = 0;

    // A login from this run or an earlier one is active (as known once init has run).
    virtual bool isLoggedIn() const = 0;
    // The access token of the active login; empty without one.
    virtual QString accessToken() const = 0;
    // Shows the login dialog asking for `readPermissions`.
    virtual void logIn(const QStringList& readPermissions, LoginFinished finished) = 0;
    // GET of a Graph path ("/me") with the active login's token.
    virtual void graphRequest(const QString& path, GraphFinished finished) = 0;
    // Ends the active login; its token is forgotten.
    virtual void logOut() = 0;
};
