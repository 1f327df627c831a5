#pragma once

#include <QMargins>
#include <QSize>
#include <QString>

// What the app knows of the device it runs on.
class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    // The runtime's manufacturer text; contains "Android" on Android and "iOS" on iOS.
    virtual QString manufacturer() const = 0;
    // The whole screen in physical pixels, portrait.
    virtual QSize screenResolution() const = 0;
    // Dots per inch.
    virtual double screenDPI() const = 0;
    // Two-letter ISO 639-1 code of the device language, such as "cs".
    virtual QString language() const = 0;
    virtual QString appVersion() const = 0;
    // "default", "upsideDown", "rotatedLeft" or "rotatedRight".
    virtual QString orientation() const = 0;
    // What of the stage the system's bars cover (the status bar the app runs under, the home indicator or
    // gesture bar over its bottom edge), in pixels: a phone's window safe-area margins.
    virtual QMargins safeAreaInsets() const = 0;
    // The user's text size setting: 1 by default, more for larger text.
    virtual double fontScale() const = 0;
};
