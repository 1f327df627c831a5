#include "tour/BrowsingFlows.h"

#include "Main.h"
#include "data/AppState.h"
#include "tour/AccountFlows.h"
#include "tour/OfflineFlows.h"
#include "tour/SearchFlows.h"
#include "tour/TourDriver.h"

#include <QQuickItem>
#include <QTimer>

QList<TourDriver::Step> BrowsingFlows::startFlows()
{
    return {
        // The waiting screen lasts only as long as the start-up loads: take it at once.
        {QStringLiteral("waiting screen"), Main::WAITING_SCREEN, nullptr, 0},
        // A fresh installation: the tutorial covers the first home screen.
        {QStringLiteral("tutorial's first page"), Main::HOME_SCREEN, nullptr, 2500},
        {QStringLiteral("home list"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("tutorialClose"))); }, 1500},
    };
}

QList<TourDriver::Step> BrowsingFlows::mainFlows()
{
    auto list = [](TourDriver& t) { return t.find(QStringLiteral("companyList")); };
    // A tablet shows a company beside the list, on the home screen.
    const QString detail = TourDriver::detailScreen();
    QList<TourDriver::Step> steps = startFlows();
    steps += {
        {QStringLiteral("home scrolled"), Main::HOME_SCREEN,
         [list](TourDriver& t) {
             QQuickItem* l = list(t);
             t.drag(l, QPointF(l->width() / 2, l->height() * 0.8), QPointF(0, -l->height() * 0.5));
         }},
        // A company with an offer picture, so the full-screen step has something to open on every device.
        {QStringLiteral("company opened"), detail,
         [list](TourDriver& t) { t.tapCompanyWithOffer(list(t)); }, 2500},
        {QStringLiteral("detail scrolled to map and news"), detail,
         [](TourDriver& t) {
             QQuickItem* column = t.find(QStringLiteral("detailColumn"));
             QQuickItem* map = t.find(QStringLiteral("map"));
             if (column && map)
                 column->setProperty(
                     "contentY",
                     map->mapToItem(column->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y());
         },
         1200},
        {QStringLiteral("full-screen offer picture"), detail,
         [](TourDriver& t) {
             if (QQuickItem* column = t.find(QStringLiteral("detailColumn")))
                 column->setProperty("contentY", 0);
             t.tap(t.find(QStringLiteral("offerPlus")));
         },
         1500},
        {QStringLiteral("full-screen picture closed"), detail,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("fullScreenImage"))); }, 800},
        {QStringLiteral("home restored"), Main::HOME_SCREEN, [](TourDriver& t) { t.pressBackKey(); }, 1500},
        // A pull shows its bar growing; past 100 × s (150 × s at the end) the list reloads or grows.
        {QStringLiteral("pull to reload"), Main::HOME_SCREEN,
         [list](TourDriver& t) {
             QQuickItem* l = list(t);
             QMetaObject::invokeMethod(l, "positionViewAtBeginning");
             t.drag(l, QPointF(l->width() / 2, l->height() * 0.2), QPointF(0, 70 * AppState::getScale()),
                    true);
         },
         200},
        {QStringLiteral("reloaded"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             t.moveHeld(QPointF(0, 60 * AppState::getScale()));
             t.release();
         },
         2000},
        {QStringLiteral("pull to extend"), Main::HOME_SCREEN,
         [list](TourDriver& t) {
             QQuickItem* l = list(t);
             QMetaObject::invokeMethod(l, "positionViewAtEnd");
             t.drag(l, QPointF(l->width() / 2, l->height() * 0.8), QPointF(0, -110 * AppState::getScale()),
                    true);
         },
         200},
        {QStringLiteral("extended"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             t.moveHeld(QPointF(0, -80 * AppState::getScale()));
             t.release();
         },
         2500},
        // Beside a tablet's list the map is always there, without a footer.
        {QStringLiteral("map from the footer"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             if (!AppState::twoPane())
                 t.tap(t.find(QStringLiteral("rightHalf")));
         },
         4000},
        // A tap on a badge of overlapping pins zooms in until they stand apart.
        {QStringLiteral("map zoomed into a cluster"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.runOnMapPage(QStringLiteral("document.querySelector('.cluster').click()")); },
         2500},
    };
    steps.append(OfflineFlows::offlineFlows());
    steps += {
        {QStringLiteral("left menu open"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("menuButton"))); }, 1200},
        {QStringLiteral("left menu closed"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("backArrow"))); }, 800},
        {QStringLiteral("search overlay with results"), Main::HOME_SCREEN,
         [](TourDriver& t) { search(t, QStringLiteral("kav")); }, 3000},
        {QStringLiteral("search result opened"), detail,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("searchResult1"))); }, 2500},
        {QStringLiteral("back to the search"), Main::HOME_SCREEN, [](TourDriver& t) { t.pressBackKey(); },
         2500},
    };
    steps.append(SearchFlows::searchFlows());
    steps.append(nothingFoundFlows());
    steps.append(AccountFlows::accountFlows());
    steps.append(mapFlows());
    return steps;
}

void BrowsingFlows::search(TourDriver& t, const QString& word, bool jobsOnly)
{
    t.tap(t.find(QStringLiteral("searchBox")));
    // Typed as a user types, so the picture shows the word and what it finds.
    QTimer::singleShot(700, &t, [&t, word, jobsOnly] {
        if (jobsOnly)
            t.tap(t.find(QStringLiteral("jobsOnlySwitch")));
        t.typeText(word);
        t.tap(t.find(QStringLiteral("searchButton")));
    });
}

QList<TourDriver::Step> BrowsingFlows::nothingFoundFlows()
{
    return {
        {QStringLiteral("search finds nothing"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             // An open search's cross empties the box and closes it.
             QQuickItem* close = t.find(QStringLiteral("searchClose"));
             if (close && close->isVisible())
                 t.tap(close);
             QTimer::singleShot(700, &t, [&t] { t.tap(t.find(QStringLiteral("searchBox"))); });
             QTimer::singleShot(1400, &t, [&t] {
                 t.typeText(QStringLiteral("xyzq"));
                 t.tap(t.find(QStringLiteral("searchButton")));
             });
         },
         3500},
        {QStringLiteral("search finds nothing with job offers only"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             t.tap(t.find(QStringLiteral("jobsOnlySwitch")));
             t.tap(t.find(QStringLiteral("searchButton")));
         },
         2000},
    };
}

QList<TourDriver::Step> BrowsingFlows::mapFlows()
{
    // From the open menu of the steps before.
    QList<TourDriver::Step> steps = nothingFoundFlows();
    const auto search = steps.front().action;
    steps.front().action = [search](TourDriver& t) {
        t.tap(t.find(QStringLiteral("backArrow")));
        QTimer::singleShot(800, &t, [&t, search] { search(t); });
    };
    steps.front().settleMs += 800;
    steps += {
        // The search closes; the map shows (beside a tablet's list it already does) and a pin is tapped.
        {QStringLiteral("map with a company's card"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             t.tap(t.find(QStringLiteral("searchClose")));
             QTimer::singleShot(600, &t, [&t] {
                 if (!AppState::twoPane())
                     t.tap(t.find(QStringLiteral("rightHalf")));
             });
             // The company's pin nearest the middle, so the picture shows it outlined beside its card.
             QTimer::singleShot(4000, &t, [&t] {
                 t.runOnMapPage(QStringLiteral(
                     "const off = (e) => { const r = e.getBoundingClientRect();"
                     " return Math.hypot(r.x - innerWidth / 2, r.y - innerHeight / 2); };"
                     "[...document.querySelectorAll('.leaflet-marker-icon.leaflet-interactive[title]')]"
                     ".sort((a, b) => off(a) - off(b))[0].click()"));
             });
         },
         5500},
        {QStringLiteral("company opened on the map"), TourDriver::detailScreen(),
         [](TourDriver& t) { t.runOnMapPage(QStringLiteral("document.getElementById('card').click()")); },
         2500},
        // Back from there the map shows again, at the view the user left.
        {QStringLiteral("map again after the company"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.pressBackKey(); }, 3500},
    };
    return steps;
}
