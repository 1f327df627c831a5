/*
 * Answers each device question from a public field, read anew on every call, so a value the test
 * changes in mid-run is what the next call returns; nothing announces the change.
 */
#pragma once

#include "platform/DeviceInfo.h"

// A device whose every answer the test sets. Starts as an Android phone in Czech.
class FakeDeviceInfo final : public DeviceInfo {
public:
    QString manufacturer() const override { return m_manufacturer; }
    QSize screenResolution() const override { return m_resolution; }
    double screenDPI() const override { return m_dpi; }
    QString language() const override { return m_language; }
    QString appVersion() const override { return m_version; }
    QString orientation() const override { return m_orientation; }
    QMargins safeAreaInsets() const override { return m_safeArea; }
    double fontScale() const override { return m_fontScale; }

    QString m_manufacturer = QStringLiteral("Android Linux");
    // In pixels: with the 480 dpi below, a screen of 2.25 by 4 inches.
    QSize m_resolution{1080, 1920};
    double m_dpi = 480;
    QString m_language = QStringLiteral("cs");
    QString m_version = QStringLiteral("2.0.5");
    QString m_orientation = QStringLiteral("default");
    // Zero on all four sides until a test sets it.
    QMargins m_safeArea;
    double m_fontScale = 1;
};
