#pragma once

#include <QString>

// The launch picture of a device, by its manufacturer text, screen resolution in pixels and orientation;
// the first matching rule wins.
class LaunchPicture {
public:
    LaunchPicture() = delete;

    static QString forDevice(const QString& manufacturer, int width, int height, const QString& orientation);
};
