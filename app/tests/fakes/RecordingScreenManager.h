#pragma once

#include "data/ScreenManager.h"

#include <QStringList>

// The navigator as AppState sees it.
class RecordingScreenManager final : public ScreenManager {
public:
    void showScreen(const QString& screen) override { shown.append(screen); }
    QStringList shown;
};
