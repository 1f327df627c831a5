/*
 * Describes the desktop as the chosen device profile, with the language replaced when an override
 * is given.
 */
#include "platform/DesktopDeviceInfo.h"

#include "velmora_settings.h"

// m_profile is declared before m_language, so it is already filled when the language falls back to
// it.
DesktopDeviceInfo::DesktopDeviceInfo(DeviceProfile profile, QString language)
    : m_profile(std::move(profile))
    , m_language(language.isEmpty() ? m_profile.language : std::move(language))
{
}

QString DesktopDeviceInfo::appVersion() const
{
    return QStringLiteral(VELMORA_APP_VERSION);
}
