#include "platform/DeviceProfile.h"

#include <cmath>

int DeviceProfile::statusBarPixels() const
{
    return int(std::lround(statusBarPoints * pixelsPerPoint));
}

int DeviceProfile::homeIndicatorPixels() const
{
    return int(std::lround(homeIndicatorPoints * pixelsPerPoint));
}

QMargins DeviceProfile::safeAreaInsets() const
{
    const bool underStatusBar = manufacturer.contains(QLatin1String("iOS"));
    return QMargins(0, underStatusBar ? statusBarPixels() : 0, 0, homeIndicatorPixels());
}

// The bars as those devices have them: an iPhone 14/15 (notch) 47 pt of status bar and 34 pt of home
// indicator, the first iPhone SE 20 pt and a home button, an iPad with a home indicator 24 pt and 20 pt;
// Android's status bar 25 dp, its gesture bar 24 dp on today's phones and tablets and 16 dp on a small one.
const QList<DeviceProfile>& DeviceProfile::all()
{
    static const QList<DeviceProfile> profiles{
        {"android-phone", "Android phone, 1080 x 2400, 420 dpi", "Android Linux", {1080, 2400}, 420, "cs", 2.625,
         25, 24},
        {"android-small", "small Android phone, 480 x 800, 240 dpi", "Android Linux", {480, 800}, 240, "cs", 1.5,
         25, 16},
        {"android-tablet", "Android tablet, 1600 x 2560, 320 dpi", "Android Linux", {1600, 2560}, 320, "cs", 2, 25,
         24},
        {"iphone", "iPhone, 1170 x 2532, 460 dpi", "iOS Apple", {1170, 2532}, 460, "cs", 3, 47, 34},
        {"iphone-se", "iPhone SE (1st generation), 640 x 1136, 326 dpi", "iOS Apple", {640, 1136}, 326, "cs", 2, 20,
         0},
        {"ipad", "iPad, 1536 x 2048, 264 dpi", "iOS Apple", {1536, 2048}, 264, "cs", 2, 24, 20},
        {"android-phone-large-text", "Android phone, 1080 x 2400, 420 dpi, text at 130 %", "Android Linux",
         {1080, 2400}, 420, "cs", 2.625, 25, 24, 1.3},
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
