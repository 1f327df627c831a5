#pragma once

#include "platform/Platform.h"

// The state behind AppState, shared by its theme files. Only AppState's own sources include this.
struct AppStateData {
    Platform platform;
    bool installed = false;
    double scale = 0; // 0: not computed yet
};

AppStateData& appStateData();
