#pragma once

#include "data/LocalStore.h"
#include "data/StartupProgress.h"
#include "data/types/User.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class AlertPresenter;
class ScreenManager;
class QObject;

// Detail loads the start-up gate waits for. Each batch replaces the one before, so that the late replies
// of an earlier batch (a start-up tried again) no longer count.
struct OutstandingLoads {
    int count = 0;
    int batch = 0;
};

// The state behind AppState, shared by its theme files. Only AppState's own sources include this.
struct AppStateData {
    // platform
    Platform platform;
    bool installed = false;
    double scale = 0; // 0: not computed yet

    // navigation
    ScreenManager* screenManager = nullptr;
    // Shown when Main registers.
    QString screenToShow;
    QString lastScreenEvent = QStringLiteral("homeScreen");
    bool homePageLoaded = false;
    QPointer<QObject> mapView;
    std::function<void()> detailInitializeFunction;

    // local store
    std::unique_ptr<LocalStore> store;
    // Credentials stay in memory only when no credential store is reachable.
    bool secureStoreAvailable = true;
    bool credentialsLoaded = false;
    // A flush asked for after the next frames (the catalogue reply's), or 0.
    Scheduler::TimerId deferredFlush = 0;
    double listPosition = 0;
    double searchListPosition = 0;

    // position
    double latitude = 50;
    double longitude = 15;
    double lastLatitude = 50;
    double lastLongitude = 15;
    bool geolocationStarted = false;
    bool firstFixReceived = false;

    // catalogue
    int square = 10;
    int itemsCount = 25;
    std::function<void()> pendingLoadCallback;
    int selectedDetail = -1;
    // A catalogue reply has been read and stored, with or without companies.
    bool catalogueLoaded = false;
    // The newest catalogue request of each kind (plain, logged). A reply to an older one is dropped: it
    // was asked for where the user was before, and must neither replace the newer list nor let the
    // start-up move on with it.
    int plainCatalogueRequest = 0;
    int loggedCatalogueRequest = 0;
    // Likewise the newest page of the home list.
    int pageRequest = 0;
    // The open-now filter: the list, the search and the map keep to the companies open now. For this run.
    bool openNowOnly = false;
    // The ids the held search found, in reply order, and its jobs-only switch; none while no search is held.
    std::optional<QList<int>> searchResults;
    bool searchJobsOnly = false;

    // start-up
    // initializeLocalStore has run: a catalogue that fails before any has arrived is the start's.
    bool startupBegun = false;
    std::unique_ptr<StartupProgress> startupProgress = std::make_unique<StartupProgress>();
    // The home list shows the stored catalogue of an earlier run, loaded at offlineListTime (invalid when
    // not known), while the start-up loads are tried again in the background.
    bool offline = false;
    QDateTime offlineListTime;
    int offlineRetries = 0;
    Scheduler::TimerId offlineRetry = 0;

    // session
    bool loggedIn = false;
    std::optional<User> loggedUser;
    QString passHash;
    std::function<void()> redirectToUserScreen;
    int editedId = 0;
    bool isUploadingOffer = false;
    bool isUploadingProfile = false;
    int savedId = 0;
    QString savedPart;
    OutstandingLoads userCompanyLoads;

    // following and news
    QList<int> favorites;
    OutstandingLoads favoriteLoads;
    bool unreadNotificationsLoaded = false;
    // Messages to followers that the service did not take, by company, until their screen shows them again.
    QHash<int, QString> unsentNotifications;

    // alerts
    AlertPresenter* alertPresenter = nullptr;
    bool alertPresentFlag = false;
    int currentAlert = 0; // the presenter's handle; 0: none ever shown
    // The current pop-up is a question, which no alert's timer takes away.
    bool questionShown = false;
    bool alertEverShown = false;
};

AppStateData& appStateData();

// Starts a detail load of each company as a new batch of `loads`; each load lowers the batch's count when it
// completes or fails, so the start-up gate never waits for a company the service cannot give.
// Every start-up load calls it when it completes: the waiting screen moves on in the same event.
void startupLoadDone();
// The catalogue handler's part of the offline start. A plain catalogue reply was stored: the time is kept
// with it and an offline start ends.
void plainCatalogueStored();
// A plain catalogue load failed. True when the offline start handles it (the stored catalogue is shown, or
// was already, and the loads are tried again later), so the caller shows no error.
bool plainCatalogueFailed();

void startCountedDetailLoads(OutstandingLoads AppStateData::*loads, const QList<int>& ids);
