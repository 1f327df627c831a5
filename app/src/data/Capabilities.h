#pragma once

#include <QSize>
#include <QString>

// The app's own device metrics: the display tree's stage and the installed device's manufacturer and
// density.
class Capabilities {
public:
    Capabilities() = delete;

    // The stage width and height; 0 while the display tree has no stage.
    static int screenResolutionX();
    static int screenResolutionY();
    // The display layer reports its stage here whenever it is created or resized; an empty size: no stage.
    static void setStageSize(const QSize& size);

    // The runtime's manufacturer text (contains "iOS" or "Android").
    static QString manufacturer();
    // Dots per inch.
    static double screenDPI();
};
