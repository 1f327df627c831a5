#pragma once

#include "platform/FacebookExtension.h"

class UrlOpener;

// Facebook on the desktop, where no SDK exists: a share is Facebook's web share dialog, opened in the
// browser. Once the browser has the dialog the app learns nothing more, so an opened dialog counts as a
// successful share.
class DesktopFacebookExtension final : public FacebookExtension {
public:
    static inline const QString SHARER_URL = QStringLiteral("https://www.facebook.com/sharer/sharer.php?u=");

    explicit DesktopFacebookExtension(UrlOpener& urlOpener);

    void init(const QString& appId) override;
    // Fails without opening anything when init has not been called, as the phone SDKs do.
    void shareLink(const LinkShare& share, ShareFinished finished) override;

    // The web share dialog's address for `link`.
    static QString sharerUrl(const QString& link);

private:
    UrlOpener& m_urlOpener;
    bool m_initialised = false;
};
