#include "data/AppState.h"
#include "data/AppStateData.h"
#include "data/UnreadCompanyNewsDataContainer.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/push/PushNotificationHelper.h"
#include "data/service/ReplyReader.h"
#include "data/service/RequestOutcome.h"
#include "data/service/ServiceClient.h"
#include "data/tracking/Tracker.h"
#include "data/types/JsonValue.h"
#include "velmora_settings.h"

#include <QLoggingCategory>
#include <cmath>
#include <limits>
#include <optional>

Q_LOGGING_CATEGORY(lcFollowing, "velmora.following")

// Following, ratings and company news. The service knows a device's followed companies and unread news by
// its push token. Failed requests show nothing and call nobody back; the log names only the path, because
// the addresses carry tokens.

namespace {

const QString favoritesKey = QStringLiteral("favorites");

void storeFavorites(const QList<int>& ids)
{
    QJsonArray list;
    for (int id : ids)
        list.append(id);
    appStateData().favorites = ids;
    AppState::store().set(favoritesKey, list);
    AppState::store().flush();
}

// A followed id as the app stores it: a whole number from 1 up. Anything else (-1, 1e308, a text) cannot
// have come from the service and is never sent to it.
std::optional<int> followedId(const QJsonValue& value)
{
    const double number = value.isDouble() ? value.toDouble() : 0;
    if (!(number >= 1 && number <= std::numeric_limits<int>::max()) || number != std::trunc(number))
        return std::nullopt;
    return int(number);
}

ServiceRequest favoriteRequest(const QString& path, int id)
{
    const QStringList tokenOS = AppState::getTokenOS();
    return ServiceRequest::query(path).add("zaznam[]", id).add("token", tokenOS[0]).add("os", tokenOS[1]);
}

// Calls `onReply` when the request completed, whatever its reply; `onFailure`, if given, when it did not.
void getThen(const ServiceRequest& request, std::function<void(const QByteArray& reply)> onReply,
             AppState::Callback onFailure = nullptr)
{
    ServiceClient::get(request, [path = request.path(), onReply = std::move(onReply),
                                 onFailure = std::move(onFailure)](const HttpResult& result) {
        if (!result.completed) {
            qCInfo(lcFollowing) << "request failed:" << path;
            if (onFailure)
                onFailure();
            return;
        }
        onReply(result.body);
    });
}

void reloadUnreadNotifications()
{
    AppState::loadUnreadNotifications(PushNotificationHelper::getToken());
}

void sendRating(int companyId, int rating)
{
    const std::optional<User> user = AppState::getUserInfo();
    if (!user)
        return;
    const ServiceRequest request = ServiceRequest::query("/hodnoceni.php")
                                       .add("id_uzivatele", user->id())
                                       .add("id_zaznamu", companyId)
                                       .add("hodnoceni", rating)
                                       .add("token", VELMORA_RATING_TOKEN)
                                       .add("userToken", user->loginToken());
    ServiceClient::get(request, [companyId, rating, email = user->email()](const HttpResult& result) {
        const ILanguage& texts = L::current();
        // A refusal (an expired login, a company gone) is no rating: the user is told, not thanked.
        const std::optional<QJsonObject> reply =
            ReplyReader::succeeded(result) ? ReplyReader::jsonObject(result.body) : std::nullopt;
        if (!reply || reply->value(QLatin1String("success")) != QJsonValue(true)) {
            qCInfo(lcFollowing) << "rating not taken:" << (result.completed ? result.status : 0);
            AppState::showAlert(texts.RATING_NOT_SENT(), texts.ERROR(), 5000);
            return;
        }
        Tracker::sharedInstance().track(
            Tracker::RATING_ADDED,
            {{Tracker::COMPANY_ID, companyId}, {Tracker::RATING, rating}, {Tracker::USER_EMAIL, email}});
        AppState::showAlert(texts.THANK_YOU_FOR_RATING(), texts.THANK_YOU(), 2000);
        // The new mean and count, for every screen that shows the company (its record updates in place).
        AppState::loadMissingDetail(companyId);
    });
}

} // namespace

QList<int> AppState::getFavorites()
{
    QList<int> ids;
    const QJsonArray stored = store().get(favoritesKey).toArray();
    for (const QJsonValue& value : stored)
        if (const std::optional<int> id = followedId(value))
            ids.append(*id);
    if (ids.size() != stored.size()) {
        // Written back clean, so the damage is dropped and said once.
        qCWarning(lcFollowing) << "dropped" << stored.size() - ids.size()
                               << "followed ids that cannot be right";
        storeFavorites(ids);
    }
    appStateData().favorites = ids;
    return ids;
}

bool AppState::isFavorite(int id)
{
    return appStateData().favorites.contains(id);
}

void AppState::pushFavorite(int id)
{
    ServiceClient::send(favoriteRequest(QStringLiteral("/saveFavorites.php"), id));
    QList<int> ids = getFavorites();
    ids.append(id);
    storeFavorites(ids);
}

void AppState::removeFavorite(int id)
{
    QList<int> ids = getFavorites();
    ids.removeOne(id);
    // Flushed at once: an unfollow must survive a crash like a follow does.
    storeFavorites(ids);
    ServiceClient::send(favoriteRequest(QStringLiteral("/removeFavorites.php"), id));
}

QStringList AppState::getTokenOS()
{
    const QString token = PushNotificationHelper::getToken();
    return {token.isEmpty() ? QStringLiteral("null") : token,
            isIOS() ? QStringLiteral("iOS") : QStringLiteral("Android")};
}

void AppState::loadFavorites()
{
    startCountedDetailLoads(&AppStateData::favoriteLoads,
                            store().contains(favoritesKey) ? getFavorites() : QList<int>());
}

void AppState::ratingCurrentDetail(int rating)
{
    const ILanguage& texts = L::current();
    if (!loggedIn()) {
        showAlert(texts.PLEASE_LOGIN_TO_RATE(), texts.RATING(), 2000);
        Tracker::sharedInstance().track(Tracker::RATING_LOGGED_OUT);
        return;
    }
    // The company rated is the one shown when the stars were tapped.
    const int companyId = getSelectedDetail();
    showAlertWithButtons(texts.SEND_RATING_(QString::number(rating)), texts.RATING(),
                         {texts.YES(), texts.NO()},
                         {[companyId, rating] { sendRating(companyId, rating); }, nullptr});
}

void AppState::loadUnreadNotifications(const QString& token, Callback callback, Callback failed)
{
    if (token.isEmpty()) {
        // A device without a push token has no unread news, so the start-up gate must not wait for them.
        appStateData().unreadNotificationsLoaded = true;
        startupLoadDone();
        if (callback)
            callback();
        return;
    }
    ServiceClient::get(
        ServiceRequest::query("/push_unread.php").add("device", token),
        [callback = std::move(callback), failed = std::move(failed)](const HttpResult& result) {
            // An error page is no news: the unread ones held stay.
            const std::optional<ReplyReader::JsonReply> reply =
                ReplyReader::listReply(result, QStringLiteral("id_notifikace"), "unread news");
            if (!reply) {
                if (failed)
                    failed();
                return;
            }
            UnreadCompanyNewsDataContainer::defaultInstance().feed(
                reply->object.value(QLatin1String("id_notifikace")));
            appStateData().unreadNotificationsLoaded = true;
            startupLoadDone();
            if (callback)
                callback();
        });
}

void AppState::notificationRead(double id)
{
    getThen(ServiceRequest::query("/push_read.php")
                .add("device", PushNotificationHelper::getToken())
                .add("id_notifikace", id),
            [](const QByteArray&) { reloadUnreadNotifications(); });
}

void AppState::notificationReadCompanyAll(int companID)
{
    const QString token = PushNotificationHelper::getToken();
    if (token.isEmpty())
        return;
    getThen(ServiceRequest::pathForm("/api/set/record-all-read/").add("token", token).add("zaznam", companID),
            [](const QByteArray&) { reloadUnreadNotifications(); });
}

void AppState::sendNotification(int company_id, const QString& message, OutcomeCallback callback)
{
    // The owner's login token lets the service check that this owner owns the company.
    const ServiceRequest request = ServiceRequest::query("/sendNotification.php")
                                       .add("zaznam_id", company_id)
                                       .add("message", message)
                                       .add("token", loginToken());
    ServiceClient::get(request, [callback = std::move(callback)](const HttpResult& result) {
        const RequestOutcome outcome = RequestOutcome::ofJsonReply(result);
        if (!outcome.succeeded())
            qCInfo(lcFollowing) << "message to followers not taken:" << int(outcome.kind());
        if (callback)
            callback(outcome);
    });
}

void AppState::keepUnsentNotification(int companyId, const QString& message)
{
    appStateData().unsentNotifications.insert(companyId, message);
}

QString AppState::takeUnsentNotification(int companyId)
{
    return appStateData().unsentNotifications.take(companyId);
}
