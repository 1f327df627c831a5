#pragma once

#include "CommandLine.h"

#include <QQmlApplicationEngine>
#include <future>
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

private:
    CommandLine m_options;
    std::unique_ptr<QtPlatform> m_platform;
    // The icon atlas, decoded while the start-up loads run.
    std::future<void> m_atlasDecoded;
    QQmlApplicationEngine m_engine;
};
