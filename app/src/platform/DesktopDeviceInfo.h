/*
 * Answers device queries from its own copy of a profile; only the language is held apart, and the
 * orientation is fixed.
 */
#pragma once

#include "platform/DeviceInfo.h"
#include "platform/DeviceProfile.h"

// DeviceInfo of the desktop build: the chosen device profile, with an optional language override.
class DesktopDeviceInfo final : public DeviceInfo {
public:
    explicit DesktopDeviceInfo(DeviceProfile profile, QString language = {});

    QString manufacturer() const override { return m_profile.manufacturer; }
    QSize screenResolution() const override { return m_profile.resolution; }
    double screenDPI() const override { return m_profile.dpi; }
    QString language() const override { return m_language; }
    QString appVersion() const override;
    QString orientation() const override { return QStringLiteral("default"); }
    // Worked out from the profile at each call: "iphone" gives 47 x 3 = 141 pixels on top and 34 x
    // 3 = 102 at the bottom, "android-phone" 0 and 63.
    QMargins safeAreaInsets() const override { return m_profile.safeAreaInsets(); }
    double fontScale() const override { return m_profile.fontScale; }

private:
    DeviceProfile m_profile;
    QString m_language;
};
