#pragma once

#include <QString>

// What AppState needs of the screen navigator (Main implements it).
class ScreenManager {
public:
    virtual ~ScreenManager() = default;
    // Shows the registered screen with that id at once, whatever the current screen's event map says.
    virtual void showScreen(const QString& screen) = 0;
};
