#pragma once

#include <QString>

// The register of once-only overlays already shown (store "viewsHistory", key `views`: view name → shown).
// A screen asks alreadyRegistered first and registers before it shows the overlay, so it shows once per
// install even when the user leaves at once.
class ViewHistory {
public:
    ViewHistory() = delete;

    // True when the register holds true for `view`; false when it holds false or nothing.
    static bool alreadyRegistered(const QString& view);
    // Records true for `view` and flushes.
    static void registerView(const QString& view);
    // Records false for `view` and flushes, so the overlay shows again.
    static void unregisterView(const QString& view);
};
