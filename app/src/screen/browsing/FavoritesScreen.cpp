#include "screen/browsing/FavoritesScreen.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/ViewHistory.h"
#include "data/service/ServiceClient.h"
#include "data/types/Company.h"
#include "data/types/JsonValue.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "screen/overlay/HelpOverlay.h"
#include "utils/string/TextHelper.h"
#include "velmora_settings.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <cmath>

Q_LOGGING_CATEGORY(lcFavorites, "velmora.favorites")

using namespace Qt::Literals::StringLiterals;

namespace {

// The distance cut, not rounded, to whole hundredths.
QString distanceText(const QJsonValue& distance)
{
    const double km = JsonValue::toReal(distance);
    if (!std::isfinite(km))
        return JsonValue::toText(distance);
    return TextHelper::truncateDecimals(km, 2);
}

} // namespace

FavoritesScreen::FavoritesScreen(QQuickItem* parent)
    : TabbedScreen(FAVORITES_TAB, parent)
{
}

void FavoritesScreen::build()
{
    syncThenList();
    // Registered before it shows: the hint counts as seen even if the app closes under it.
    if (!ViewHistory::alreadyRegistered(HelpOverlay::FAVORITES_MAP)) {
        ViewHistory::registerView(HelpOverlay::FAVORITES_MAP);
        m_helpWanted = true;
        emit helpWantedChanged();
    }
}

void FavoritesScreen::syncThenList()
{
    const QList<int> favorites = AppState::getFavorites();
    if (favorites.isEmpty()) {
        buildList();
        return;
    }
    const QStringList tokenOS = AppState::getTokenOS();
    ServiceRequest sync = ServiceRequest::query(QStringLiteral("/syncFavs.php"))
                              .add(QStringLiteral("token"), tokenOS[0])
                              .add(QStringLiteral("os"), tokenOS[1]);
    for (int id : favorites)
        sync.add(QStringLiteral("favs[]"), id);
    QPointer<FavoritesScreen> self(this);
    ServiceClient::get(sync, [self](const HttpResult& result) {
        // The reply is not read; a failed sync still lists what this device follows.
        if (!result.completed)
            qCInfo(lcFavorites) << "the favorites sync failed";
        if (self)
            self->buildList();
    });
}

QVariantList FavoritesScreen::rowsOf(const QJsonArray& catalogue)
{
    QVariantList rows;
    QSet<int> taken;
    for (const QJsonValue& value : catalogue) {
        const QJsonObject company = value.toObject();
        const double id = JsonValue::toReal(company.value(QLatin1String("id")));
        if (std::isnan(id) || !AppState::isFavorite(int(id)) || taken.contains(int(id)))
            continue;
        taken.insert(int(id));
        rows.append(rowOf(company));
    }
    return rows;
}

QVariantMap FavoritesScreen::rowOf(const QJsonObject& stored)
{
    // The stored catalogue is as old as the last logged-in load; the record is the latest (a detail load or
    // a rating since), so the row shows its name, logo and rating. A detail reply carries no distance: the
    // stored one stands then.
    const Company* latest =
        CompanyDataContainer::defaultInstance().find(JsonValue::toInt(stored.value("id"_L1)));
    const QVariantMap listed = latest ? latest->listObject() : Company::listObjectOf(stored);
    const QString distance = latest && std::isfinite(latest->distance())
                                 ? TextHelper::truncateDecimals(latest->distance(), 2)
                                 : distanceText(stored.value("distance"_L1));
    QVariantMap row{
        {QStringLiteral("text"), listed.value(QStringLiteral("text"))},
        {QStringLiteral("imgUrl"), listed.value(QStringLiteral("imgUrl"))},
        {QStringLiteral("category"), listed.value(QStringLiteral("category"))},
        {QStringLiteral("hodnoceni"), listed.value(QStringLiteral("hodnoceni"))},
        {QStringLiteral("distance"), distance},
        {QStringLiteral("id"), listed.value(QStringLiteral("id"))},
        {QStringLiteral("event"), Main::DETAIL_SCREEN},
        {QStringLiteral("empty"), QString()},
    };
    if (listed.contains(QStringLiteral("pocetHodnoceni")))
        row.insert(QStringLiteral("pocetHodnoceni"), listed.value(QStringLiteral("pocetHodnoceni")));
    return row;
}

void FavoritesScreen::buildList()
{
    // A device that has never had a logged-in load lists from the plain catalogue, which holds the
    // followed companies too, rather than showing none.
    QJsonArray catalogue = AppState::getKovalithLogged();
    if (catalogue.isEmpty())
        catalogue = AppState::getKovalith();
    m_items = AppState::sortByDistance(rowsOf(catalogue), false, false);
    m_listReady = true;
    emit itemsChanged();
    setRefreshVisible(true);
}

void FavoritesScreen::setRefreshVisible(bool visible)
{
    if (m_refreshVisible == visible)
        return;
    m_refreshVisible = visible;
    emit refreshVisibleChanged();
}

void FavoritesScreen::rowTapped(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    const QVariantMap item = m_items.at(index).toMap();
    const QString event = item.value(QStringLiteral("event")).toString();
    if (event.isEmpty())
        return;
    AppState::selectDetail(item.value(QStringLiteral("id")).toInt());
    AppState::setLastScreenEvent(Main::FAVORITES_SCREEN);
    raise(event);
}

void FavoritesScreen::refreshPressed()
{
    if (!m_refreshVisible)
        return;
    setRefreshVisible(false);
    QPointer<FavoritesScreen> self(this);
    // A failed load shows the connection alert; the list stays as it was and the button comes back.
    AppState::loadJSONlogged(
        [self] {
            if (self)
                self->syncThenList();
        },
        [self] {
            if (self)
                self->setRefreshVisible(true);
        });
}

void FavoritesScreen::favoritesMapPressed()
{
    raise(Main::FAVORITES_MAP_SCREEN);
}

QString FavoritesScreen::invitationUrl()
{
    return QStringLiteral("mailto:?subject=") + INVITATION_SUBJECT + QStringLiteral("&body=") +
           INVITATION_BODY + QStringLiteral(VELMORA_APP_SITE_HOST);
}

void FavoritesScreen::sharePressed()
{
    AppState::platform().urlOpener->open(invitationUrl());
}

void FavoritesScreen::helpDismissed()
{
    m_helpWanted = false;
    emit helpWantedChanged();
}
