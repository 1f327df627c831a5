#include "data/AppState.h"
#include "data/AppStateCredentials.h"
#include "data/AppStateData.h"
#include "data/CompanyDataContainer.h"
#include "data/StartupProgress.h"
#include "data/push/PushNotificationHelper.h"
#include "data/tracking/Tracker.h"
#include "data/types/DateHelper.h"
#include "platform/AnalyticsClient.h"
#include "platform/Geolocation.h"

#include <QLoggingCategory>
#include <algorithm>
#include <memory>

Q_LOGGING_CATEGORY(lcStartup, "velmora.startup")

// The start-up chain, the gate of the waiting screen, the start from the stored catalogue while the service
// cannot be reached, and what activation and deactivation change.

namespace {

const QString catalogueKey = QStringLiteral("kovalith");
// When the stored catalogue was loaded (milliseconds since the epoch), for the offline banner.
const QString catalogueTimeKey = QStringLiteral("kovalithLoadedAt");

// The pause before the next try of the start-up loads while offline: doubling up to a minute.
constexpr int firstRetryMs = 2000;
constexpr int longestRetryMs = 60000;

void restoreUser()
{
    AppStateData& data = appStateData();
    data.loggedIn = data.loggedUser.has_value();
    data.credentialsLoaded = true;
}

void scheduleRetry()
{
    AppStateData& data = appStateData();
    if (data.offlineRetry != 0)
        return;
    const int pause = std::min<qint64>(qint64(firstRetryMs) << std::min(data.offlineRetries, 15), longestRetryMs);
    ++data.offlineRetries;
    qCInfo(lcStartup) << "the service cannot be reached; trying again in" << pause << "ms";
    data.offlineRetry = AppState::platform().scheduler->singleShot(pause, [] {
        appStateData().offlineRetry = 0;
        AppState::loadAllData();
    });
}

void setOffline(bool offline)
{
    AppStateData& data = appStateData();
    if (data.offline == offline)
        return;
    data.offline = offline;
    if (!offline) {
        AppState::platform().scheduler->cancel(data.offlineRetry);
        data.offlineRetry = 0;
        data.offlineRetries = 0;
        data.offlineListTime = QDateTime();
    }
    emit data.startupProgress->offlineChanged();
}

// The start-up loads that do not depend on who is logged in.
void startSharedLoads()
{
    AppState::loadJSON();
    // The home screen builds its menu without the news too, so a failed load does not hold the start-up.
    AppState::loadUnreadNotifications(PushNotificationHelper::getToken(), nullptr, [] {
        appStateData().unreadNotificationsLoaded = true;
        startupLoadDone();
    });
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
    appStateData().startupBegun = true;
    store();
    // The secure store answers later; the loads that need the user wait for it, the others do not.
    auto loadsStarted = std::make_shared<bool>(false);
    loadCredentials([loadsStarted] {
        restoreUser();
        emit appStateData().startupProgress->credentialsLoaded();
        if (*loadsStarted && loggedIn()) {
            loadJSONlogged();
            loadUserCompanies();
        }
        startupLoadDone();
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
bool AppState::credentialsPending()
{
    const AppStateData& data = appStateData();
    return data.startupBegun && !data.credentialsLoaded;
}

bool AppState::ready()
{
    const AppStateData& data = appStateData();
    return data.credentialsLoaded && data.unreadNotificationsLoaded && data.catalogueLoaded &&
           data.favoriteLoads.count < 1 && data.userCompanyLoads.count < 1;
}

StartupProgress& AppState::startupProgress()
{
    return *appStateData().startupProgress;
}

bool AppState::offline()
{
    return appStateData().offline;
}

QDateTime AppState::offlineListTime()
{
    return appStateData().offlineListTime;
}

void startupLoadDone()
{
    if (AppState::ready())
        emit appStateData().startupProgress->loadsDone();
}

void plainCatalogueStored()
{
    AppState::store().set(catalogueTimeKey, double(AppState::platform().scheduler->now().toMSecsSinceEpoch()));
    setOffline(false);
}

bool plainCatalogueFailed()
{
    AppStateData& data = appStateData();
    if (data.offline) {
        scheduleRetry();
        return true;
    }
    // Only a start without any catalogue yet opens the stored one; later failures are the caller's to show.
    const QJsonArray stored = AppState::getKovalith();
    if (!data.startupBegun || data.catalogueLoaded || stored.isEmpty())
        return false;
    const QJsonValue loadedAt = AppState::store().get(catalogueTimeKey);
    data.offlineListTime =
        loadedAt.isDouble() ? QDateTime::fromMSecsSinceEpoch(qint64(loadedAt.toDouble())) : QDateTime();
    // The detail screen and the lookups find the stored companies as after a reply.
    CompanyDataContainer::defaultInstance().feed(stored);
    data.catalogueLoaded = true;
    setOffline(true);
    scheduleRetry();
    startupLoadDone();
    return true;
}

void startCountedDetailLoads(OutstandingLoads AppStateData::*loads, const QList<int>& ids)
{
    OutstandingLoads& started = appStateData().*loads;
    started.count = int(ids.size());
    const int batch = ++started.batch;
    const auto done = [loads, batch] {
        OutstandingLoads& current = appStateData().*loads;
        if (current.batch != batch)
            return;
        --current.count;
        startupLoadDone();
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
