#pragma once

#include "CommandLine.h"

#include <QQmlApplicationEngine>
#include <memory>

class QtPlatform;

// The entry class: installs the platform, applies the command line and starts the display tree with
// Main as its root.
class KovalithNG {
public:
    explicit KovalithNG(const CommandLine& options);
    ~KovalithNG();

    // False when the root view could not be loaded.
    bool start();

    // The launch picture for a device, by its manufacturer text, screen resolution and orientation.
    static QString launchPicture(const QString& manufacturer, int width, int height,
                                 const QString& orientation);

private:
    CommandLine m_options;
    std::unique_ptr<QtPlatform> m_platform;
    QQmlApplicationEngine m_engine;
};
