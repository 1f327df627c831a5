#pragma once

#include "data/LocalStore.h"
#include "data/types/User.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"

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
    QString screenToShow;
    Scheduler::TimerId delayedShowTimer = 0;
    QString lastScreenEvent = QStringLiteral("homeScreen");
    bool homePageLoaded = false;
    QPointer<QObject> mapView;
    std::function<void()> detailInitializeFunction;

    // local store
    std::unique_ptr<LocalStore> store;
    // Credentials stay in memory only when no credential store is reachable.
    bool secureStoreAvailable = true;
    bool credentialsLoaded = false;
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

    // session
    bool loggedIn = false;
    std::optional<User> loggedUser;
    QString passHash;
    std::function<void()> redirectToUserScreen;
    int editedId = 0;
    bool isUploadingOffer = false;
    bool isUploadingProfile = false;
    OutstandingLoads userCompanyLoads;

    // following and news
    QList<int> favorites;
    OutstandingLoads favoriteLoads;
    bool unreadNotificationsLoaded = false;

    // alerts
    AlertPresenter* alertPresenter = nullptr;
    bool alertPresentFlag = false;
    int currentAlert = 0; // the presenter's handle; 0: none ever shown
    bool alertEverShown = false;
};

AppStateData& appStateData();

// Starts a detail load of each company as a new batch of `loads`; each load lowers the batch's count when it
// completes or fails, so the start-up gate never waits for a company the service cannot give.
void startCountedDetailLoads(OutstandingLoads AppStateData::*loads, const QList<int>& ids);
