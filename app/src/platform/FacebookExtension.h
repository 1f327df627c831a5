#pragma once

#include <QString>
#include <functional>

// The platform's Facebook SDK. Every result arrives through a callback on the main thread, exactly once.
// The connector (utils/facebook) is its one user.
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

    virtual ~FacebookExtension() = default;

    // Called once, before anything else, with the app's Facebook application id.
    virtual void init(const QString& appId) = 0;
    // Shows the share dialog for `share`.
    virtual void shareLink(const LinkShare& share, ShareFinished finished) = 0;
};
