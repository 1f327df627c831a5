#include "data/AppState.h"
#include "data/AppStateCredentials.h"
#include "data/AppStateData.h"
#include "data/CompanyDataContainer.h"
#include "platform/Geolocation.h"
#include "platform/Scheduler.h"
#include "tracking/Tracker.h"
#include "utils/notifications/PushNotificationHelper.h"

#include <QLoggingCategory>
#include <memory>

Q_LOGGING_CATEGORY(lcStartup, "velmora.startup")

// The start-up chain, the gate the waiting screen polls, and what activation and deactivation change.

namespace {

// Long enough for a slow network, short enough that nobody gives up on the waiting screen.
constexpr int startupTimeoutMs = 10000;

void restoreUser()
{
    AppStateData& data = appStateData();
    data.loggedIn = data.loggedUser.has_value();
    data.credentialsLoaded = true;
}

// The start-up loads that do not depend on who is logged in.
void startSharedLoads()
{
    AppState::loadJSON();
    AppState::loadUnreadNotifications(PushNotificationHelper::getToken());
    AppState::loadFavorites();
}

QJsonObject sessionProperties()
{
    const std::optional<User> user = AppState::getUserInfo();
    if (!AppState::loggedIn() || !user)
        return {};
    return {{Tracker::USER_EMAIL, user->email()}};
}

} // namespace

void AppState::initializeLocalStore()
{
    // A load that fails or never answers must not keep the user on the waiting screen.
    platform().scheduler->singleShot(startupTimeoutMs, [] {
        if (!ready())
            qCWarning(lcStartup) << "start-up loads not done after" << startupTimeoutMs
                                 << "ms; going on with what has arrived";
        appStateData().startupTimedOut = true;
    });

    store();
    // The secure store answers later; the loads that need the user wait for it, the others do not.
    auto loadsStarted = std::make_shared<bool>(false);
    loadCredentials([loadsStarted] {
        restoreUser();
        if (*loadsStarted && loggedIn()) {
            loadJSONlogged();
            loadUserCompanies();
        }
    });
    loadPosition();
    getFavorites();
    initializeGeolocation();
    *loadsStarted = true;
    if (appStateData().credentialsLoaded)
        loadAllData();
    else
        startSharedLoads();
}

void AppState::loadAllData()
{
    startSharedLoads();
    loadUserCompanies();
}

bool AppState::ready()
{
    const AppStateData& data = appStateData();
    if (data.startupTimedOut)
        return true;
    return data.credentialsLoaded && data.unreadNotificationsLoaded &&
           CompanyDataContainer::defaultInstance().fed() && data.outstandingFavoriteLoads < 1 &&
           data.outstandingUserCompanyLoads < 1;
}

void AppState::activated()
{
    if (appStateData().geolocationStarted)
        platform().geolocation->startUpdates();
    Tracker::sharedInstance().track(Tracker::SESSION_START, sessionProperties());
}

void AppState::deactivated()
{
    homePageNotLoaded();
    if (appStateData().geolocationStarted)
        platform().geolocation->stopUpdates();
    Tracker::sharedInstance().track(Tracker::SESSION_END, sessionProperties());
}
