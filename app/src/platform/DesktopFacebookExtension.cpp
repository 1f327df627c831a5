#include "platform/DesktopFacebookExtension.h"

#include "platform/UrlOpener.h"

#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcFacebook, "velmora.platform.facebook")

DesktopFacebookExtension::DesktopFacebookExtension(UrlOpener& urlOpener)
    : m_urlOpener(urlOpener)
{
}

void DesktopFacebookExtension::init(const QString& appId)
{
    m_initialised = !appId.isEmpty();
    if (!m_initialised)
        qCWarning(lcFacebook) << "no Facebook application id; sharing is off";
}

QString DesktopFacebookExtension::sharerUrl(const QString& link)
{
    // UTF-8, everything but the unreserved characters encoded, so the link arrives whole as one value.
    return SHARER_URL + QString::fromLatin1(QUrl::toPercentEncoding(link));
}

void DesktopFacebookExtension::shareLink(const LinkShare& share, ShareFinished finished)
{
    bool opened = false;
    if (!m_initialised)
        qCWarning(lcFacebook) << "share before init";
    else if (share.link.isEmpty())
        qCInfo(lcFacebook) << "share without a link";
    else if (!(opened = m_urlOpener.open(sharerUrl(share.link))))
        qCInfo(lcFacebook) << "no browser took the share dialog";
    if (finished)
        finished(opened ? ShareStatus::Succeeded : ShareStatus::Failed);
}
