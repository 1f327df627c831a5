#pragma once

class HttpClient;
class Scheduler;
class DeviceInfo;
class StoreBackend;
class SecureStore;
class Geolocation;
class UrlOpener;
class AnalyticsClient;
class FacebookExtension;
class PushExtension;
class PhotoSource;
class JpegEncoder;

// The device capabilities the app runs on, installed once at start (AppState::install). The Qt build
// fills it with the implementations beside the interfaces; tests with the fakes.
struct Platform {
    HttpClient* http = nullptr;
    Scheduler* scheduler = nullptr;
    DeviceInfo* device = nullptr;
    StoreBackend* store = nullptr;
    SecureStore* secureStore = nullptr;
    Geolocation* geolocation = nullptr;
    UrlOpener* urlOpener = nullptr;
    AnalyticsClient* analytics = nullptr;
    FacebookExtension* facebook = nullptr;
    PushExtension* push = nullptr;
    PhotoSource* photos = nullptr;
    JpegEncoder* jpeg = nullptr;
};
