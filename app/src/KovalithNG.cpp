#include "KovalithNG.h"

#include "data/AppState.h"
#include "data/Capabilities.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/push/LocalNotificationHelper.h"
#include "data/push/PushNotificationHelper.h"
#include "data/service/ServiceHosts.h"
#include "graphics/AssetsImageProvider.h"
#include "graphics/AssetsManager.h"
#include "platform/DeviceInfo.h"
#include "platform/QtPhotoSource.h"
#include "platform/QtPlatform.h"
#include "themes/VelmoraTheme.h"
#include "utils/system/LaunchPicture.h"
#ifdef VELMORA_WITH_TOUR
#include "tour/TourDriver.h"
#include "tour/TourFlows.h"
#endif

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

Q_LOGGING_CATEGORY(lcStart, "velmora.start")

namespace {

void applyHosts(const CommandLine& options)
{
    const std::pair<const QString*, void (*)(const QString&)> hosts[] = {
        {&options.serviceHost, &ServiceHosts::setService},
        {&options.webHost, &ServiceHosts::setWeb},
        {&options.mapsHost, &ServiceHosts::setMaps},
        {&options.mapsSiteHost, &ServiceHosts::setMapsSite},
        {&options.analyticsHost, &ServiceHosts::setAnalytics},
        {&options.pushGateway, &ServiceHosts::setPushGateway},
        {&options.graphHost, &ServiceHosts::setGraph},
    };
    for (const auto& [host, set] : hosts) {
        // Skipping an empty host leaves ServiceHosts with what it had for that one.
        if (!host->isEmpty())
            set(*host);
    }
}

// The first thing the app does: push registration (its connection is made off the main thread).
void startNotifications()
{
    PushNotificationHelper::registerDevice();
    LocalNotificationHelper::initMe();
}

#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
constexpr bool kDrawsDeviceBars = false;
#else
constexpr bool kDrawsDeviceBars = true;
#endif

} // namespace

KovalithNG::KovalithNG(const CommandLine& options)
    : m_options(options)
{
    // Must come first: the analytics, Graph and push addresses are read back from ServiceHosts
    // below, so a host set later would not reach the platform's options.
    applyHosts(m_options);
    QtPlatform::Options platformOptions;
    platformOptions.dataDir = m_options.dataDir;
    platformOptions.device = m_options.device;
    platformOptions.language = m_options.language;
    platformOptions.position = m_options.position;
    platformOptions.geolocation = m_options.geolocation;
    platformOptions.analyticsUrl = ServiceHosts::analytics() + QStringLiteral("/track");
    platformOptions.graphOrigin = ServiceHosts::graph();
    platformOptions.pushGateway = ServiceHosts::pushGateway();
    m_platform = std::make_unique<QtPlatform>(platformOptions);
    AppState::install(m_platform->platform());
    qCInfo(lcStart) << "service" << ServiceHosts::service() << "data" << m_platform->dataDir();
}

KovalithNG::~KovalithNG() = default;

bool KovalithNG::start()
{
    startNotifications();
    const DeviceInfo& device = *AppState::platform().device;
    const QSize stage(device.screenResolution().width(), AppState::getStageHeight());
    // The window shows the phone's whole screen scaled to fit the monitor: the stage and, above it, the
    // status bar where the stage leaves it out (Android).
    const int statusBarAbove = device.screenResolution().height() - stage.height();
    const QSize screen(stage.width(), stage.height() + statusBarAbove);
    // The tour's pictures are drawn about 1000 pixels high, whatever the screen.
    const QSize available = !m_options.tourDir.isEmpty() ? QSize(1000, 1000)
                            : QGuiApplication::primaryScreen()
                                ? QGuiApplication::primaryScreen()->availableSize() * 0.92
                                : screen;
    const double fit = std::min(
        {1.0, double(available.width()) / screen.width(), double(available.height()) / screen.height()});
    Capabilities::setStageSize(stage);
    m_atlasDecoded = AssetsManager::decodeDefaultInBackground();
    AssetsImageProvider::registerProviders(m_engine);
    VelmoraTheme::install(m_engine);
    QQmlContext* context = m_engine.rootContext();
    context->setContextProperty(QStringLiteral("stageWidth"), stage.width());
    context->setContextProperty(QStringLiteral("stageHeight"), stage.height());
    context->setContextProperty(QStringLiteral("windowScale"), fit);
    VelmoraTheme::setDisplayedScale(fit);
    // A phone draws its own status bar and home indicator; the desktop window draws them as the device
    // has them, so that what they cover shows.
    const QMargins safeArea = device.safeAreaInsets();
    context->setContextProperty(QStringLiteral("deviceBars"),
                                QVariantMap{{QStringLiteral("drawn"), kDrawsDeviceBars},
                                            {QStringLiteral("above"), statusBarAbove},
                                            {QStringLiteral("top"), safeArea.top()},
                                            {QStringLiteral("bottom"), safeArea.bottom()},
                                            {QStringLiteral("point"), AppState::getScale() * AppState::defaultPPI / 160},
                                            {QStringLiteral("iOS"), AppState::isIOS()}});
    // iOS shows its own launch screen; elsewhere the launch picture covers the stage until the first
    // screen is drawn.
    const QString picture =
        LaunchPicture::forDevice(device.manufacturer(), device.screenResolution().width(),
                                 device.screenResolution().height(), device.orientation());
    context->setContextProperty(QStringLiteral("launchPicture"),
                                AppState::isIOS() ? QUrl() : QUrl(QStringLiteral("qrc:/imgs/") + picture));
    // The start-up loads begin before the display tree exists, as on a phone.
    AppState::initializeLocalStore();
    // In the interface language, which the store has decided by now.
    context->setContextProperty(QStringLiteral("launchTagline"), L::current().TAGLINE());
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            AppState::activated();
        else if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden)
            AppState::deactivated();
    });
    m_engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/KovalithNG.qml")));
    if (m_engine.rootObjects().isEmpty()) {
        qCCritical(lcStart) << "the root view could not be loaded";
        return false;
    }
    auto* window = qobject_cast<QQuickWindow*>(m_engine.rootObjects().front());
    m_platform->photoSource().attach(&m_engine, window, window->contentItem());
#ifdef VELMORA_WITH_TOUR
    if (!m_options.tourDir.isEmpty()) {
        auto* tour = new TourDriver(window, m_options.tourDir, &m_engine);
        tour->setSteps(TourFlows::flowsFromEnvironment());
        QObject::connect(tour, &TourDriver::finished, qApp, [](int code) { QCoreApplication::exit(code); });
        tour->start();
    }
#endif
    return true;
}
