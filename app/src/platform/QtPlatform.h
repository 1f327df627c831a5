#pragma once

#include "platform/Platform.h"
#include "velmora_settings.h"

#include <QGeoCoordinate>
#include <QString>
#include <memory>
#include <optional>

class QtHttpClient;
class QtScheduler;
class DesktopDeviceInfo;
class JsonFileStoreBackend;
class KeychainSecureStore;
class QtGeolocation;
class QtUrlOpener;
class HttpAnalyticsClient;
class DesktopFacebookExtension;
class DesktopPushExtension;
class QtPhotoSource;
class TurboJpegEncoder;

// Owns the Qt implementations of every capability and hands them out as a Platform.
class QtPlatform {
public:
    struct Options {
        QString dataDir;  // empty: the platform's app data folder
        QString device;   // device profile name; empty: the default profile
        QString language; // device language override
        std::optional<QGeoCoordinate> position;
        QString geolocation;  // "", "denied", "none" or an NMEA file
        QString analyticsUrl; // the whole address of the analytics sink
        int requestTimeoutMs = VELMORA_REQUEST_TIMEOUT_MS;
        QString graphOrigin;  // Facebook's Graph host as an origin
        QString pushGateway;  // the push gateway (the MQTT broker) as an origin
    };

    explicit QtPlatform(const Options& options);
    ~QtPlatform();

    const Platform& platform() const { return m_platform; }
    QString dataDir() const { return m_dataDir; }
    // The library's dialog needs the app's engine and window (QtPhotoSource::attach).
    QtPhotoSource& photoSource() { return *m_photos; }

private:
    QString m_dataDir;
    std::unique_ptr<QtHttpClient> m_http;
    std::unique_ptr<QtScheduler> m_scheduler;
    std::unique_ptr<DesktopDeviceInfo> m_device;
    std::unique_ptr<JsonFileStoreBackend> m_store;
    std::unique_ptr<KeychainSecureStore> m_secureStore;
    std::unique_ptr<QtGeolocation> m_geolocation;
    std::unique_ptr<QtUrlOpener> m_urlOpener;
    std::unique_ptr<HttpAnalyticsClient> m_analytics;
    std::unique_ptr<DesktopFacebookExtension> m_facebook;
    std::unique_ptr<DesktopPushExtension> m_push;
    std::unique_ptr<QtPhotoSource> m_photos;
    std::unique_ptr<TurboJpegEncoder> m_jpeg;
    Platform m_platform;
};
