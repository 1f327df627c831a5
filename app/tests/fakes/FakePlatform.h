#pragma once

#include "platform/DeviceProfile.h"

#include "fakes/FakeDeviceInfo.h"
#include "fakes/FakeFacebookExtension.h"
#include "fakes/FakeGeolocation.h"
#include "fakes/FakePushExtension.h"
#include "fakes/FakeJpegEncoder.h"
#include "fakes/FakePhotoSource.h"
#include "fakes/FakeSecureStore.h"
#include "fakes/MemoryStoreBackend.h"
#include "fakes/RecordingAlertPresenter.h"
#include "fakes/RecordingAnalyticsClient.h"
#include "fakes/RecordingHttpClient.h"
#include "fakes/RecordingUrlOpener.h"
#include "fakes/VirtualScheduler.h"
#include "platform/Platform.h"

// Every fake in one place. Constructing it resets AppState and the language and installs the fakes (and the alert presenter); a test makes a fresh
// one per case (init()) so no state leaks between cases.
class FakePlatform {
public:
    FakePlatform();
    ~FakePlatform();

    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    RecordingHttpClient http;
    VirtualScheduler scheduler;
    FakeDeviceInfo device;
    MemoryStoreBackend store;
    FakeSecureStore secureStore;
    FakeGeolocation geolocation;
    RecordingUrlOpener urlOpener;
    RecordingAnalyticsClient analytics;
    FakeFacebookExtension facebook;
    FakePushExtension push;
    FakePhotoSource photos;
    FakeJpegEncoder jpeg;
    // Installed as AppState's alert presenter.
    RecordingAlertPresenter alerts;

    // Imitates a device: its system, screen in pixels and density, and the stage that fills the screen.
    void useDevice(const QString& manufacturer, const QSize& resolution, double dpi);
    // One of the desktop's device profiles, its bars and text size included.
    void useProfile(const DeviceProfile& profile);

    Platform platform() { return {&http, &scheduler, &device, &store, &secureStore, &geolocation, &urlOpener, &analytics, &facebook, &push, &photos, &jpeg}; }
};
