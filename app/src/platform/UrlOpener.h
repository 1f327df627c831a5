#pragma once

#include <QString>

// Opens an address outside the app: the dialler (tel:), the mail program (mailto:), the browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when nothing could open it.
    virtual bool open(const QString& url) = 0;
};
