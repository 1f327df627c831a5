/*
 * Drives the platform's Facebook extension through one lazily made connector, which remembers
 * whether a login holds and its token. A connect runs in steps, each started by the answer to the
 * one before: the extension's login, the "/me" request, then LoginManager with the token.
 * Reauthentication and sharing stay out of that chain and answer their callers directly.
 */
#include "data/facebook/FacebookConnector.h"

#include "data/AppState.h"
#include "data/LoginManager.h"
#include "platform/Platform.h"
#include "velmora_settings.h"

#include <QLoggingCategory>
#include <memory>

Q_LOGGING_CATEGORY(lcFacebookConnector, "velmora.facebook")

namespace {

std::unique_ptr<FacebookConnector>& instance()
{
    static std::unique_ptr<FacebookConnector> connector;
    return connector;
}

} // namespace

FacebookConnector& FacebookConnector::sharedInstance()
{
    std::unique_ptr<FacebookConnector>& connector = instance();
    // Made on first use, and again on the first use after reset(). References obtained before a
    // reset must not be used after it.
    if (!connector)
        connector.reset(new FacebookConnector);
    return *connector;
}

void FacebookConnector::reset()
{
    instance().reset();
}

FacebookConnector::FacebookConnector()
{
    // The extension gets its app id before it is asked about a login. A session it already holds
    // is taken over with its token, without a new login.
    extension().init(QStringLiteral(VELMORA_FACEBOOK_APP_ID));
    m_isConnected = extension().isLoggedIn();
    if (m_isConnected)
        m_token = extension().accessToken();
}

void FacebookConnector::connect(Callback callback)
{
    // Held in a member until "/me" has answered. A failed login or a failed "/me" request ends the
    // chain without calling it.
    m_connectionCallback = std::move(callback);
    extension().logIn(READ_PERMISSIONS, [this](FacebookExtension::LoginStatus status) {
        if (status != FacebookExtension::LoginStatus::Succeeded) {
            qCInfo(lcFacebookConnector) << "login did not succeed";
            m_isConnected = false;
            return;
        }
        // Connected from here on, even if "/me" then fails; that answer decides only whether the
        // service login follows.
        m_isConnected = true;
        m_token = extension().accessToken();
        extension().graphRequest(QStringLiteral("/me"), [this](bool ok, const QByteArray&) {
            if (!ok) {
                qCInfo(lcFacebookConnector) << "the /me request failed";
                return;
            }
            // What "/me" says is the service's to check, with the token.
            LoginManager::defaultInstance().facebookLogin(m_token, m_connectionCallback);
        });
    });
}

// Ends the current session first, then hands the token of the new login to `done`. A login that
// does not succeed leaves the connector unconnected and calls nothing. `done` must not be empty,
// as it is called without a check.
void FacebookConnector::reauthenticate(std::function<void(const QString& token)> done)
{
    extension().logOut();
    extension().logIn(READ_PERMISSIONS,
                      [this, done = std::move(done)](FacebookExtension::LoginStatus status) {
                          m_isConnected = status == FacebookExtension::LoginStatus::Succeeded;
                          if (!m_isConnected) {
                              qCInfo(lcFacebookConnector) << "the confirming login did not succeed";
                              return;
                          }
                          m_token = extension().accessToken();
                          done(m_token);
                      });
}

void FacebookConnector::disconnect()
{
    extension().logOut();
    m_isConnected = false;
    m_token.clear();
}

FacebookExtension& FacebookConnector::extension()
{
    FacebookExtension* facebook = AppState::platform().facebook;
    // Each use of the extension passes here, the constructor's included, so the platform must have
    // its Facebook extension installed before sharedInstance() is first called.
    Q_ASSERT_X(facebook, "FacebookConnector", "the platform has no Facebook extension");
    return *facebook;
}

// Neither reads nor changes the connection state or token. The link takes its parts as title,
// contentURL, imgURL, message, which is not the parameters' order; all four are QString, so take
// care when reordering.
void FacebookConnector::share(const QString& title, const QString& message, const QString& imgURL,
                              const QString& contentURL, Callback callbackOK, Callback callbackNOTOK)
{
    // The callbacks travel with their own share, so a late result cannot answer a newer one.
    extension().shareLink({title, contentURL, imgURL, message},
                          [callbackOK = std::move(callbackOK),
                           callbackNOTOK = std::move(callbackNOTOK)](FacebookExtension::ShareStatus status) {
                              const bool succeeded = status == FacebookExtension::ShareStatus::Succeeded;
                              qCInfo(lcFacebookConnector)
                                  << (succeeded ? "share succeeded" : "share did not succeed");
                              // Every status other than Succeeded goes to callbackNOTOK. Either
                              // callback may be empty.
                              const Callback& callback = succeeded ? callbackOK : callbackNOTOK;
                              if (callback)
                                  callback();
                          });
}
