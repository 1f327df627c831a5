#include "data/AppState.h"
#include "data/AppStateData.h"
#include "platform/Geolocation.h"

#include <QLoggingCategory>
#include <QMetaType>
#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcPosition, "velmora.position")

// The current position (fed by geolocation, remembered in the store) and the position the last catalogue
// request was sent for. The service computes distances; lists are only ordered by them here.

namespace {

const QString latitudeKey = QStringLiteral("gps_lat");
const QString longitudeKey = QStringLiteral("gps_lon");
const QString fixLatitudeKey = QStringLiteral("myLat");
const QString fixLongitudeKey = QStringLiteral("myLon");
const QString distanceKey = QStringLiteral("distance");

constexpr int updateIntervalMs = 500;
// The home screen reloads for a move of this size too.
constexpr double movedDegrees = 0.001;

Geolocation* geolocation()
{
    Geolocation* source = AppState::platform().geolocation;
    return source && source->isSupported() ? source : nullptr;
}

// A stored coordinate, or `fallback` when none is stored or it cannot be one (beyond `limit` degrees, not a
// number); such a value is logged and never sent.
double storedDegrees(const QString& key, double limit, double fallback)
{
    const LocalStore& stored = AppState::store();
    if (!stored.contains(key))
        return fallback;
    const QJsonValue value = stored.get(key);
    const double degrees = value.isDouble() ? value.toDouble() : std::numeric_limits<double>::quiet_NaN();
    if (std::isfinite(degrees) && std::abs(degrees) <= limit)
        return degrees;
    qCWarning(lcPosition) << "stored" << key << "cannot be a position; dropped";
    return fallback;
}

bool movedSinceLastRequest(double latitude, double longitude)
{
    const QList<double> last = AppState::getLastLocation();
    return std::abs(latitude - last[0]) >= movedDegrees || std::abs(longitude - last[1]) >= movedDegrees;
}

void positionUpdated(double latitude, double longitude)
{
    AppStateData& data = appStateData();
    data.latitude = latitude;
    data.longitude = longitude;
    LocalStore& store = AppState::store();
    store.set(fixLatitudeKey, latitude);
    store.set(fixLongitudeKey, longitude);
    store.flush();

    // A fix on the default position reloads, as it always has. The first real fix reloads too when the
    // list on screen was loaded somewhere else (a stored or default position), so it matches where the
    // user is; later fixes leave reloading to the screens.
    bool reload = latitude == 50 && longitude == 15;
    if (!data.firstFixReceived) {
        data.firstFixReceived = true;
        reload = reload || movedSinceLastRequest(latitude, longitude);
    }
    if (reload) {
        qCDebug(lcPosition) << "position changed; reloading the catalogue";
        AppState::loadJSON();
    }
}

// A distance read as a number: numeric text counts, empty text is 0, anything else is not a number.
double distanceOf(const QVariant& row)
{
    const QVariant distance = row.toMap().value(distanceKey);
    bool ok = false;
    double value = 0;
    if (distance.typeId() == QMetaType::QString) {
        const QString text = distance.toString().trimmed();
        if (text.isEmpty())
            return 0;
        value = text.toDouble(&ok);
    } else {
        value = distance.toDouble(&ok);
    }
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

void AppState::loadPosition()
{
    AppStateData& data = appStateData();
    data.latitude = storedDegrees(latitudeKey, 90, data.latitude);
    data.longitude = storedDegrees(longitudeKey, 180, data.longitude);
}

namespace {

void storePosition()
{
    const AppStateData& data = appStateData();
    LocalStore& stored = AppState::store();
    stored.set(latitudeKey, data.latitude);
    stored.set(longitudeKey, data.longitude);
}

} // namespace

void AppState::savePosition()
{
    storePosition();
    store().flush();
}

void AppState::savePositionSoon()
{
    storePosition();
    flushStoreSoon();
}

void AppState::initializeGeolocation()
{
    AppStateData& data = appStateData();
    const LocalStore& stored = store();
    // The last fix is newer than the position of the last completed load.
    if (stored.contains(fixLatitudeKey)) {
        data.latitude = storedDegrees(fixLatitudeKey, 90, data.latitude);
        data.longitude = storedDegrees(fixLongitudeKey, 180, data.longitude);
    }
    Geolocation* source = geolocation();
    if (!source)
        return;
    source->setUpdateHandler(positionUpdated);
    if (source->isMuted()) {
        qCInfo(lcPosition) << "geolocation refused; using the stored position";
        return;
    }
    source->setRequestedUpdateInterval(updateIntervalMs);
    data.geolocationStarted = true;
    source->startUpdates();
}

QList<double> AppState::getLocation()
{
    const Geolocation* source = geolocation();
    if (!source)
        return {1, 1};
    if (source->isMuted())
        return {0, 0};
    const AppStateData& data = appStateData();
    return {data.latitude, data.longitude};
}

QList<double> AppState::getLastLocation()
{
    const AppStateData& data = appStateData();
    return {data.lastLatitude, data.lastLongitude};
}

QVariantList AppState::sortByDistance(QVariantList items, bool /*removeAlertAfter*/,
                                      bool /*sortingOnHomescreen*/)
{
    // Numbers ascending, then every row without one; equal rows keep their order.
    std::stable_sort(items.begin(), items.end(), [](const QVariant& a, const QVariant& b) {
        const double first = distanceOf(a);
        const double second = distanceOf(b);
        if (std::isnan(second))
            return !std::isnan(first);
        return first < second;
    });
    return items;
}
