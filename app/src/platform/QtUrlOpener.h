/*
 * Opens addresses outside the app, through the platform's registered handler.
 */
#pragma once

#include "platform/UrlOpener.h"

// UrlOpener over QDesktopServices.
class QtUrlOpener final : public UrlOpener {
public:
    bool open(const QString& url) override;
};
