#include "data/AppState.h"
#include "data/AppStateCredentials.h"
#include "data/AppStateData.h"
#include "platform/AnalyticsClient.h"
#include "platform/Geolocation.h"
#include "tracking/Tracker.h"
#include "utils/date/DateHelper.h"
#include "utils/notifications/PushNotificationHelper.h"

#include <memory>

// The start-up chain, the gate the waiting screen polls, and what activation and deactivation change.

namespace {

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
    // The home screen builds its menu without the news too, so a failed load does not hold the start-up.
    AppState::loadUnreadNotifications(PushNotificationHelper::getToken(), nullptr,
                                      [] { appStateData().unreadNotificationsLoaded = true; });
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

// A start-up that does not finish is the waiting screen's to handle: it offers to call loadAllData again.
bool AppState::ready()
{
    const AppStateData& data = appStateData();
    return data.credentialsLoaded && data.unreadNotificationsLoaded && data.catalogueLoaded &&
           data.favoriteLoads.count < 1 && data.userCompanyLoads.count < 1;
}

void startCountedDetailLoads(OutstandingLoads AppStateData::*loads, const QList<int>& ids)
{
    OutstandingLoads& started = appStateData().*loads;
    started.count = int(ids.size());
    const int batch = ++started.batch;
    const auto done = [loads, batch] {
        OutstandingLoads& current = appStateData().*loads;
        if (current.batch == batch)
            --current.count;
    };
    for (int id : ids)
        AppState::loadMissingDetail(
            id, [done](const std::shared_ptr<Company>&) { done(); }, done);
}

void AppState::activated()
{
    // The user may have travelled while the app was in the background.
    DateHelper::refreshTimeZone();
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
    // The app may be killed while in the background: what is queued goes now.
    if (AnalyticsClient* analytics = platform().analytics)
        analytics->flush();
}
