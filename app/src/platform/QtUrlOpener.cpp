/*
 * Passes an address, parsed tolerantly, to the desktop's handler for it.
 */
#include "platform/QtUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

bool QtUrlOpener::open(const QString& url)
{
    return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}
