#pragma once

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
};
