#include "tour/SearchFlows.h"

#include "Main.h"
#include "data/AppState.h"
#include "tour/BrowsingFlows.h"

#include <QQuickItem>
#include <QTimer>

namespace {

// Closes the open search with its cross and opens the empty box again.
void reopenEmpty(TourDriver& t)
{
    t.tap(t.find(QStringLiteral("searchClose")));
    QTimer::singleShot(700, &t, [&t] { t.tap(t.find(QStringLiteral("searchBox"))); });
}

} // namespace

QList<TourDriver::Step> SearchFlows::searchFlows()
{
    return {
        // One letter missing, and the suggestions under the box say what it may be.
        {QStringLiteral("search suggestions while typing"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             reopenEmpty(t);
             QTimer::singleShot(1400, &t, [&t] { t.typeText(QStringLiteral("pekrn")); });
         },
         3500},
        {QStringLiteral("search from a suggestion"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("suggestion0"))); }, 2500},
        {QStringLiteral("recent searches in the empty box"), Main::HOME_SCREEN, reopenEmpty, 2200},
        {QStringLiteral("open now only in the search"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             t.tap(t.find(QStringLiteral("openNowSwitch")));
             QTimer::singleShot(400, &t, [&t] { t.tap(t.find(QStringLiteral("recent0"))); });
         },
         3000},
        {QStringLiteral("open now only on the list"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("searchClose"))); }, 3000},
        {QStringLiteral("open now off again"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("openNowBar"))); }, 2500},
        // A search held, the map shows what it found (beside a tablet's list it shows already).
        {QStringLiteral("map with the search results"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             BrowsingFlows::search(t, QStringLiteral("pekarna"));
             QTimer::singleShot(2500, &t, [&t] {
                 if (!AppState::twoPane())
                     t.tap(t.find(QStringLiteral("rightHalf")));
             });
         },
         6500},
        // Moved as a finger moves it, the map offers to search where it now stands.
        {QStringLiteral("map moved, search this area offered"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             t.runOnMapPage(QStringLiteral("userMoved = true; map.panBy([-240, -180], {animate: false});"));
         },
         2000},
        {QStringLiteral("search this area results"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("searchThisArea"))); }, 5000},
        {QStringLiteral("back to the search from the map"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             if (!AppState::twoPane())
                 t.tap(t.find(QStringLiteral("leftHalf")));
         },
         1500},
    };
}
