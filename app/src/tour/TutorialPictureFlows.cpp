#include "tour/TutorialPictureFlows.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/languages/L.h"
#include "tour/BrowsingFlows.h"
#include "tour/TourDriver.h"

#include <QQuickItem>
#include <QTimer>

QList<TourDriver::Step> TutorialPictureFlows::tutorialPictureFlows()
{
    const QStringList owner = qEnvironmentVariable("VELMORA_TOUR_LOGIN").split(QLatin1Char(' '));
    if (owner.size() != 2)
        return {{QStringLiteral("owner"), Main::HOME_SCREEN,
                 [](TourDriver& t) { t.fail(QStringLiteral("VELMORA_TOUR_LOGIN names no demo owner")); }}};
    const QString detail = TourDriver::detailScreen();
    QList<TourDriver::Step> steps = BrowsingFlows::startFlows();
    steps += {
        // Discover new places around you: the map with its streets and pins.
        {QStringLiteral("map"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             if (!AppState::twoPane())
                 t.tap(t.find(QStringLiteral("rightHalf")));
         },
         4000},
        {QStringLiteral("a company"), detail,
         [](TourDriver& t) {
             if (!AppState::twoPane())
                 t.tap(t.find(QStringLiteral("leftHalf")));
             QTimer::singleShot(1500, &t, [&t] { t.tapCompanyWithOffer(t.find(QStringLiteral("companyList"))); });
         },
         2500},
        // Follow those attractive: the heart just filled.
        {QStringLiteral("fav"), detail, [](TourDriver& t) { t.tap(t.find(QStringLiteral("followHeart"))); }, 1500},
        {QStringLiteral("home again"), Main::HOME_SCREEN, [](TourDriver& t) { t.pressBackKey(); }, 1500},
        // Get the information you want: the menu lists the followed company.
        {QStringLiteral("notif"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("menuButton"))); }, 1500},
        // Find what you're looking for: for instance a coffee shop, a word typed and what it finds; the
        // Spanish page says "for instance a job": the companies with job offers.
        {QStringLiteral("search"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             t.tap(t.find(QStringLiteral("backArrow")));
             const bool jobs = L::currentLanguage() == L::SPANISH;
             QTimer::singleShot(900, &t, [&t, jobs] {
                 BrowsingFlows::search(t, jobs ? QString() : QStringLiteral("kav"), jobs);
             });
         },
         4000},
        {QStringLiteral("login"), Main::LOGIN_SCREEN,
         [](TourDriver& t) {
             t.pressBackKey();
             QTimer::singleShot(600, &t, [] { AppState::showScreen(Main::LOGIN_SCREEN); });
         }},
        {QStringLiteral("owner logged in"), Main::HOME_SCREEN,
         [owner](TourDriver& t) {
             t.screen()->setProperty("email", owner[0]);
             t.screen()->setProperty("password", owner[1]);
             t.tap(t.find(QStringLiteral("loginButton")));
         },
         2500},
        // Present your business: the edit hub of the owner's premium company, every tile open.
        {QStringLiteral("comp"), Main::EDIT_ITEM_HUB_SCREEN,
         [](TourDriver& t) {
             const int company = TourDriver::ownPremiumCompany();
             if (company == 0) {
                 t.fail(QStringLiteral("the owner has no premium company"));
                 return;
             }
             AppState::setEditedId(company);
             AppState::showScreen(Main::EDIT_ITEM_HUB_SCREEN);
         },
         2000},
    };
    return steps;
}
