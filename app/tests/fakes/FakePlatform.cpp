#include "fakes/FakePlatform.h"

#include "data/AppState.h"
#include "data/Capabilities.h"
#include "data/facebook/FacebookConnector.h"
#include "data/languages/L.h"
#include "data/service/ServiceHosts.h"

FakePlatform::FakePlatform()
{
    AppState::reset();
    // The language's store is bound to the platform installed when it was first used.
    L::reset();
    ServiceHosts::reset();
    ServiceHosts::setService(QStringLiteral("127.0.0.1:8080"));
    AppState::install(platform());
    // The next connector initialises this platform's extension.
    FacebookConnector::reset();
    AppState::setAlertPresenter(&alerts);
}

FakePlatform::~FakePlatform()
{
    // A test's next fake may already be installed (unique_ptr assignment builds it first).
    if (AppState::platform().http == &http)
        AppState::reset();
}

void FakePlatform::useDevice(const QString& manufacturer, const QSize& resolution, double dpi)
{
    device.m_manufacturer = manufacturer;
    device.m_resolution = resolution;
    device.m_dpi = dpi;
    Capabilities::setStageSize({resolution.width(), AppState::getStageHeight()});
}

void FakePlatform::useProfile(const DeviceProfile& profile)
{
    device.m_safeArea = profile.safeAreaInsets();
    device.m_fontScale = profile.fontScale;
    useDevice(profile.manufacturer, profile.resolution, profile.dpi);
}
