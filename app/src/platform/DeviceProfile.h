#pragma once

#include <QList>
#include <QMargins>
#include <QSize>
#include <QString>

#include <optional>

// A phone or tablet that the desktop build imitates (`--device NAME`).
struct DeviceProfile {
    QString name;
    QString description;
    QString manufacturer;
    QSize resolution;
    double dpi = 0;
    QString language;
    // The device's own bars, in its points (iOS) or density-independent pixels (Android), and how many
    // pixels one of them is. On iOS the app runs under the status bar; on Android the status bar lies
    // above the app's stage (25 dp, as the stage height allows for). The home indicator (iOS) or the
    // gesture bar (Android) lies over the stage's bottom edge.
    double pixelsPerPoint = 1;
    double statusBarPoints = 0;
    double homeIndicatorPoints = 0;
    // The system's text size setting: 1 is the default, 1.3 a user who asked for larger text.
    double fontScale = 1;

    // The status bar and the home indicator in pixels.
    int statusBarPixels() const;
    int homeIndicatorPixels() const;
    // What of the stage the device's bars cover, in pixels.
    QMargins safeAreaInsets() const;

    static const QList<DeviceProfile>& all();
    static const DeviceProfile& defaultProfile();
    static std::optional<DeviceProfile> byName(const QString& name);
};
