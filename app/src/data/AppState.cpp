#include "data/AppState.h"

#include "data/AppStateData.h"
#include "data/CompanyDataContainer.h"
#include "data/UnreadCompanyNewsDataContainer.h"
#include "data/push/PushNotificationHelper.h"
#include "platform/DeviceInfo.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

AppStateData& appStateData()
{
    static AppStateData data;
    return data;
}

void AppState::install(const Platform& platform)
{
    AppStateData& data = appStateData();
    data.platform = platform;
    data.installed = true;
}

const Platform& AppState::platform()
{
    Q_ASSERT_X(appStateData().installed, "AppState::platform", "AppState::install was not called");
    return appStateData().platform;
}

void AppState::reset()
{
    appStateData() = AppStateData{};
    CompanyDataContainer::defaultInstance().clear();
    UnreadCompanyNewsDataContainer::defaultInstance().clear();
    PushNotificationHelper::reset();
    lastSearch.clear();
    searchVisible = false;
    mapOnReturn = false;
    detailInPane = false;
}

double AppState::getScale()
{
    AppStateData& data = appStateData();
    if (data.scale == 0) {
        const double dpi = platform().device->screenDPI();
        data.scale = dpi / defaultPPI;
        // An iPad's points are larger than an iPhone's, so the density alone makes its texts and controls
        // smaller in points than on a phone; there s follows the points (pixels per point, about dpi / 163)
        // as Android's s follows its dp.
        const QSize screen = platform().device->screenResolution();
        const double pixelsPerPoint = std::max(1.0, std::round(dpi / 163));
        if (isIOS() && std::min(screen.width(), screen.height()) / pixelsPerPoint >= TABLET_POINTS)
            data.scale = std::max(data.scale, pixelsPerPoint * 160 / defaultPPI);
    }
    return data.scale;
}

int AppState::getStageHeight()
{
    const DeviceInfo& device = *platform().device;
    const int height = device.screenResolution().height();
    if (!device.manufacturer().contains(QLatin1String("Android")))
        return height;
    // Android draws its status bar over the top 25 density-independent pixels.
    return height - int(std::lround(25 * device.screenDPI() / 160));
}

// s is 196 dpi's share of a pixel, so a point (1/160 inch, Android's dp) is s × 196 / 160 pixels.
static double pixelsPerPoint()
{
    return AppState::getScale() * AppState::defaultPPI / 160;
}

bool AppState::twoPane()
{
    return platform().device->screenResolution().width() >= TWO_PANE_POINTS * pixelsPerPoint();
}

int AppState::listPaneWidth()
{
    const int width = platform().device->screenResolution().width();
    return std::min(width / 2, int(std::lround(LIST_PANE_POINTS * pixelsPerPoint())));
}

int AppState::readableWidth(int width)
{
    return std::min(width, int(std::lround(READABLE_POINTS * pixelsPerPoint())));
}

QMargins AppState::safeAreaInsets()
{
    return platform().device->safeAreaInsets();
}

double AppState::fontScale()
{
    return std::clamp(platform().device->fontScale(), 1.0, MAX_FONT_SCALE);
}

bool AppState::isIOS()
{
    return platform().device->manufacturer().contains(QLatin1String("iOS"));
}
