#include "screen/account/UserListScreen.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/types/Company.h"
#include "data/types/JsonValue.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <cmath>

UserListScreen::UserListScreen(QQuickItem* parent)
    : TabbedScreen(-1, parent)
{
}

void UserListScreen::build()
{
    // A row shows "0" for a company without a distance; ordered by the stored distance instead, such a
    // company comes last rather than first.
    QHash<int, QVariant> distances;
    for (const QJsonValue& element : AppState::getKovalithLogged()) {
        const QJsonObject company = element.toObject();
        distances.insert(JsonValue::toInt(company.value(QLatin1String("id"))),
                         JsonValue::toReal(company.value(QLatin1String("distance"))));
    }
    QVariantList keyed;
    QSet<int> listed;
    for (const QVariant& item : AppState::getLoggedUserItemsArray()) {
        const QVariantMap row = item.toMap();
        const int id = row.value(QStringLiteral("id")).toInt();
        listed.insert(id);
        keyed.append(QVariantMap{{QStringLiteral("distance"), distances.value(id, std::nan(""))},
                                 {QStringLiteral("row"), row}});
    }
    // An owner's company that the last logged-in catalogue lacks (it lies beyond the catalogue's area, or
    // that catalogue is still to come) is listed from its record when one is held.
    for (const Company* company : CompanyDataContainer::defaultInstance().getMyCompanies()) {
        if (listed.contains(company->id()))
            continue;
        listed.insert(company->id());
        keyed.append(QVariantMap{{QStringLiteral("distance"), company->distance()},
                                 {QStringLiteral("row"), company->listObject()}});
    }
    m_items.clear();
    for (const QVariant& sorted : AppState::sortByDistance(keyed, true, false))
        m_items.append(sorted.toMap().value(QStringLiteral("row")));
    // The view has bound its list before the screen is complete.
    emit itemsChanged();
}

QString UserListScreen::backTarget() const
{
    return Main::USER_SCREEN;
}

void UserListScreen::backButtonPressed()
{
    backKeyPressed();
}

void UserListScreen::rowSelected(int index)
{
    if (index == m_selectedIndex || index < 0 || index >= m_items.size())
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
    const QVariantMap item = m_items.at(index).toMap();
    const QString event = item.value(QStringLiteral("event")).toString();
    if (event.isEmpty())
        return;
    AppState::setEditedId(item.value(QStringLiteral("id")).toInt());
    AppState::setLastScreenEvent(Main::USER_LIST_SCREEN);
    // The row's own event ("detailScreen") is not one this screen may move to, which would leave the tap
    // without effect: an owner's company opens in its edit hub, as from the menu.
    AppState::showScreen(Main::EDIT_ITEM_HUB_SCREEN);
}
