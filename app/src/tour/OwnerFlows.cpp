/*
 * Builds the steps that open the edit hub for the owner's first company, visit its editors and end
 * on the screen for a new company. Visits mostly come in pairs of steps, one that opens a screen
 * and one that taps back to the hub, where the next begins. The company to edit is set once, in
 * the first step, so the owner must be logged in by then.
 */
#include "tour/OwnerFlows.h"

#include "Main.h"
#include "data/AppState.h"
#include "tour/TourDriver.h"

QList<TourDriver::Step> OwnerFlows::ownerFlows()
{
    if (qEnvironmentVariable("VELMORA_TOUR_LOGIN").split(QLatin1Char(' ')).size() != 2)
        return {};
    const auto tile = [](const char* action) {
        // Holding the bare pointer works because each action is a string literal; "setGeo" taps
        // "tile_setGeo".
        return [action](TourDriver& t) { t.tap(t.find(QStringLiteral("tile_") + QLatin1String(action))); };
    };
    const auto back = [](TourDriver& t) { t.tap(t.find(QStringLiteral("backArrow"))); };
    QList<TourDriver::Step> steps{
        {QStringLiteral("edit hub"), Main::EDIT_ITEM_HUB_SCREEN,
         [](TourDriver& t) {
             const QList<int> ids = AppState::getUserCompanyIDs();
             // first() must not be called on an empty list, so the step fails before it.
             if (ids.isEmpty()) {
                 t.fail(QStringLiteral("the owner has no company"));
                 return;
             }
             AppState::setEditedId(ids.first());
             AppState::showScreen(Main::EDIT_ITEM_HUB_SCREEN);
         },
         2000},
    };
    const QList<QPair<const char*, QString>> editors{
        {"setCompany", Main::EDIT_BASIC_INFO_SCREEN},       {"setContact", Main::EDIT_CONTACTS_SCREEN},
        {"selectSocial", Main::EDIT_SOCIAL_SCREEN},         {"setGeo", Main::EDIT_COMPANY_ADDRESS_SCREEN},
        {"showOpeningHours", Main::EDIT_OPENING_HOURS_SCREEN},
    };
    for (const auto& [action, screen] : editors) {
        steps.append({screen, screen, tile(action), 1500});
        steps.append({QStringLiteral("hub again"), Main::EDIT_ITEM_HUB_SCREEN, back, 1000});
    }
    // A save as it ends: back on the hub, which says what was saved.
    steps.append({QStringLiteral("contacts to save"), Main::EDIT_CONTACTS_SCREEN, tile("setContact"), 1500});
    // No back step follows, since the save itself returns to the hub.
    steps.append({QStringLiteral("an editor saved"), Main::EDIT_ITEM_HUB_SCREEN,
                  [](TourDriver& t) { t.tap(t.find(QStringLiteral("saveButton"))); }, 2500});
    // Which a tile opens depends on the company's premium; the tour shows each.
    for (const QString& screen : {Main::SEND_PUSH_SCREEN, Main::EDIT_COMPANY_OFFER_SCREEN, Main::ACTIVATE_PREMIUM_SCREEN}) {
        // The screen's name is copied into the action, which runs after the loop's list is gone.
        steps.append({screen, screen, [screen](TourDriver&) { AppState::showScreen(screen); }, 1200});
        steps.append({QStringLiteral("hub again"), Main::EDIT_ITEM_HUB_SCREEN, back, 1000});
    }
    steps.append({QStringLiteral("home from the hub"), Main::HOME_SCREEN, back, 1200});
    steps.append({Main::NEW_ITEM_SCREEN, Main::NEW_ITEM_SCREEN,
                  [](TourDriver&) { AppState::showScreen(Main::NEW_ITEM_SCREEN); }, 1200});
    return steps;
}
