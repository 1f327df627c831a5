/*
 * Holds a fixed table of imitated devices, built on first use and shared for the rest of the run,
 * and looks up its rows by name.
 */
#include "platform/DeviceProfile.h"

const QList<DeviceProfile>& DeviceProfile::all()
{
    static const QList<DeviceProfile> profiles{
        {"android-phone", "Android phone, 1080 x 2400, 420 dpi", "Android Linux", {1080, 2400}, 420, "cs"},
        {"android-small", "small Android phone, 480 x 800, 240 dpi", "Android Linux", {480, 800}, 240, "cs"},
        {"android-tablet", "Android tablet, 1600 x 2560, 320 dpi", "Android Linux", {1600, 2560}, 320, "cs"},
        {"iphone", "iPhone, 1170 x 2532, 460 dpi", "iOS Apple", {1170, 2532}, 460, "cs"},
        {"iphone-se", "iPhone SE (1st generation), 640 x 1136, 326 dpi", "iOS Apple", {640, 1136}, 326, "cs"},
        {"ipad", "iPad, 1536 x 2048, 264 dpi", "iOS Apple", {1536, 2048}, 264, "cs"},
    };
    return profiles;
}

const DeviceProfile& DeviceProfile::defaultProfile()
{
    // The first row is the default, here "android-phone", so reordering the table changes it.
    return all().front();
}

std::optional<DeviceProfile> DeviceProfile::byName(const QString& name)
{
    // The match is exact and case-sensitive: "ipad" finds a row, "iPad" gives nullopt.
    for (const DeviceProfile& profile : all()) {
        if (profile.name == name)
            return profile;
    }
    return std::nullopt;
}
