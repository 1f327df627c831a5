/*
 * Builds the Qt implementations from the start options, passes the shared ones to those that
 * depend on them, and exposes all of them as plain pointers in m_platform. Members are constructed
 * in the order the header declares them and destroyed in reverse, so a service must be declared
 * after those it takes by reference.
 */
#include "platform/QtPlatform.h"

#include "platform/DesktopDeviceInfo.h"
#include "platform/DesktopFacebookExtension.h"
#include "platform/DesktopPushExtension.h"
#include "platform/HttpAnalyticsClient.h"
#include "platform/JsonFileStoreBackend.h"
#include "platform/KeychainSecureStore.h"
#include "platform/QtGeolocation.h"
#include "platform/QtHttpClient.h"
#include "platform/QtPhotoSource.h"
#include "platform/QtScheduler.h"
#include "platform/QtUrlOpener.h"
#include "platform/TurboJpegEncoder.h"
#include "velmora_settings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

namespace {

// The geolocation option wins over a fixed position. The words denied and none are matched
// exactly, and other text is taken as a path: "track.nmea" replays that file even when a position
// is given. With neither option set, the system source is used. The caller owns the result.
QtGeolocation* makeGeolocation(const QtPlatform::Options& options)
{
    if (options.geolocation == QLatin1String("denied"))
        return new QtGeolocation(QtGeolocation::Mode::Denied);
    if (options.geolocation == QLatin1String("none"))
        return new QtGeolocation(QtGeolocation::Mode::None);
    if (!options.geolocation.isEmpty())
        return new QtGeolocation(QtGeolocation::Mode::NmeaReplay, {}, options.geolocation);
    if (options.position)
        return new QtGeolocation(QtGeolocation::Mode::Fixed, *options.position);
    return new QtGeolocation(QtGeolocation::Mode::System);
}

// A random id of this install for analytics, kept beside the stores; it names no person.
QString installId(const QString& dataDir)
{
    QFile file(QDir(dataDir).filePath(QStringLiteral("install-id")));
    if (file.open(QIODevice::ReadOnly)) {
        const QString id = QString::fromLatin1(file.readAll()).trimmed();
        // An empty file counts as having no id, and a new one is written over it.
        if (!id.isEmpty())
            return id;
        // QFile refuses to open while it is already open, so without this the new id would not be
        // stored.
        file.close();
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(dataDir);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(id.toLatin1());
    // Returned even when it could not be stored; the next start then makes a different one.
    return id;
}

} // namespace

// m_dataDir has to be initialised first, as the store, the install id and the camera folder are
// derived from it. A device name without a profile falls back to the default profile.
QtPlatform::QtPlatform(const Options& options)
    : m_dataDir(options.dataDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                          : options.dataDir)
    , m_http(std::make_unique<QtHttpClient>(options.requestTimeoutMs))
    , m_scheduler(std::make_unique<QtScheduler>())
    , m_device(std::make_unique<DesktopDeviceInfo>(
          DeviceProfile::byName(options.device).value_or(DeviceProfile::defaultProfile()), options.language))
    , m_store(std::make_unique<JsonFileStoreBackend>(m_dataDir))
    , m_secureStore(std::make_unique<KeychainSecureStore>(QStringLiteral("velmora")))
    , m_geolocation(makeGeolocation(options))
    , m_urlOpener(std::make_unique<QtUrlOpener>())
    , m_analytics(std::make_unique<HttpAnalyticsClient>(*m_http, *m_scheduler, options.analyticsUrl,
                                                        QStringLiteral(VELMORA_ANALYTICS_TOKEN),
                                                        installId(m_dataDir)))
    , m_facebook(std::make_unique<DesktopFacebookExtension>(*m_urlOpener, *m_secureStore, options.graphOrigin))
    // The device account's password only from the environment: a command line is visible to every local user.
    , m_push(std::make_unique<DesktopPushExtension>(*m_store, options.pushGateway,
                                                    QStringLiteral(VELMORA_PUSH_GATEWAY_USER),
                                                    qEnvironmentVariable("VELMORA_PUSH_GATEWAY_PASSWORD")))
    , m_photos(std::make_unique<QtPhotoSource>(QDir(m_dataDir).filePath(QStringLiteral("camera"))))
    , m_jpeg(std::make_unique<TurboJpegEncoder>(*m_scheduler))
{
    // These pointers are borrowed and stay valid only while this object lives.
    m_platform.http = m_http.get();
    m_platform.scheduler = m_scheduler.get();
    m_platform.device = m_device.get();
    m_platform.store = m_store.get();
    m_platform.secureStore = m_secureStore.get();
    m_platform.geolocation = m_geolocation.get();
    m_platform.urlOpener = m_urlOpener.get();
    m_platform.analytics = m_analytics.get();
    m_platform.facebook = m_facebook.get();
    m_platform.push = m_push.get();
    m_platform.photos = m_photos.get();
    m_platform.jpeg = m_jpeg.get();
}

// Defaulted here because unique_ptr needs the complete types to delete them, and the header only
// declares them.
QtPlatform::~QtPlatform() = default;
