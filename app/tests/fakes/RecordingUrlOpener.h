#pragma once

#include "platform/UrlOpener.h"

#include <QStringList>

// Keeps every address the app asked to open outside.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool open(const QString& url) override
    {
        opened.append(url);
        return canOpen;
    }

    QStringList opened;
    bool canOpen = true;
};
