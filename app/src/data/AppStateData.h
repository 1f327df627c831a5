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
    // The start-up gate opens after a time-out even when a start-up load never answers.
    bool startupTimedOut = false;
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

    // session
    bool loggedIn = false;
    std::optional<User> loggedUser;
    QString passHash;
    std::function<void()> redirectToUserScreen;
    int editedId = 0;
    bool isUploadingOffer = false;
    bool isUploadingProfile = false;
    int outstandingUserCompanyLoads = 0;

    // following and news
    QList<int> favorites;
    int outstandingFavoriteLoads = 0;
    bool unreadNotificationsLoaded = false;

    // alerts
    AlertPresenter* alertPresenter = nullptr;
    bool alertPresentFlag = false;
    int currentAlert = 0; // the presenter's handle; 0: none ever shown
    bool alertEverShown = false;
};

AppStateData& appStateData();
