#pragma once

#include "platform/FacebookExtension.h"

#include <QString>
#include <functional>

// What the app does with Facebook, over the platform's Facebook extension: sharing a company's page as a
// link. One shared instance; creating it initialises the extension with the app's application id.
class FacebookConnector {
public:
    using Callback = std::function<void()>;

    static FacebookConnector& sharedInstance();
    // Drops the instance, so that the next sharedInstance() initialises the installed extension anew
    // (tests, between cases).
    static void reset();

    FacebookConnector(const FacebookConnector&) = delete;
    FacebookConnector& operator=(const FacebookConnector&) = delete;

    // Shares the link `contentURL`, with `title`, `message` as its description and `imgURL` as its
    // picture. callbackOK runs when the share succeeded, callbackNOTOK when it failed or was cancelled;
    // each only when given.
    void share(const QString& title, const QString& message, const QString& imgURL, const QString& contentURL,
               Callback callbackOK = nullptr, Callback callbackNOTOK = nullptr);

private:
    FacebookConnector();

    static FacebookExtension& extension();
};
