/*
 * Passes shares on to the platform's Facebook extension through one lazily created connector. The
 * first sharedInstance() runs the constructor, which initialises the extension with the app id, so
 * the platform must be set up before then. share() looks the extension up afresh on each call and
 * hands it the link with both callbacks; the reported status picks which one runs.
 */
#include "utils/facebook/FacebookConnector.h"

#include "data/AppState.h"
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
    // Plain new, because std::make_unique cannot reach the private constructor.
    if (!connector)
        connector.reset(new FacebookConnector);
    return *connector;
}

void FacebookConnector::reset()
{
    // References taken from sharedInstance() earlier dangle from here on.
    instance().reset();
}

FacebookConnector::FacebookConnector()
{
    extension().init(QStringLiteral(VELMORA_FACEBOOK_APP_ID));
}

FacebookExtension& FacebookConnector::extension()
{
    FacebookExtension* facebook = AppState::platform().facebook;
    Q_ASSERT_X(facebook, "FacebookConnector", "the platform has no Facebook extension");
    return *facebook;
}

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
                              // An empty std::function throws when called, hence the test before
                              // the call.
                              const Callback& callback = succeeded ? callbackOK : callbackNOTOK;
                              if (callback)
                                  callback();
                          });
}
