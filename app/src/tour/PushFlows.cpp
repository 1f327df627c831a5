#include "tour/PushFlows.h"

#include "Main.h"
#include "data/AppState.h"
#include "tour/TourDriver.h"

#include <QQuickItem>
#include <QTimer>

namespace {

// Opens the message screen of the owner's premium company with `text` typed in.
void typeFollowerMessage(TourDriver& t, const QString& text, bool follow)
{
    const int company = TourDriver::ownPremiumCompany();
    if (company == 0) {
        t.tap(nullptr);
        return;
    }
    if (follow && !AppState::isFavorite(company))
        AppState::pushFavorite(company);
    AppState::setEditedId(company);
    AppState::showScreen(Main::SEND_PUSH_SCREEN);
    QTimer::singleShot(900, &t, [&t, text] {
        if (QQuickItem* screen = t.screen())
            screen->setProperty("input", text);
    });
}

} // namespace

QList<TourDriver::Step> PushFlows::pushAndTabbedFlows()
{
    if (qEnvironmentVariable("VELMORA_TOUR_LOGIN").split(QLatin1Char(' ')).size() != 2)
        return {};
    return {
        {QStringLiteral("message to the followers"), Main::SEND_PUSH_SCREEN,
         [](TourDriver& t) { typeFollowerMessage(t, QStringLiteral("Dnes čerstvé koláče za polovic!"), true); },
         1500},
        {QStringLiteral("home before the message"), Main::HOME_SCREEN,
         [](TourDriver&) {
             // The search of the earlier steps closed, so the list is seen.
             AppState::lastSearch.clear();
             AppState::searchVisible = false;
             AppState::showScreen(Main::HOME_SCREEN);
         },
         2500},
        // Sent as the message screen sends it, while home is shown (a screen being built clears the alert
        // slot): it comes back to this device, which follows the company, as the question over home.
        {QStringLiteral("question over the home screen"), Main::HOME_SCREEN,
         [](TourDriver&) {
             AppState::sendNotification(TourDriver::ownPremiumCompany(),
                                        QStringLiteral("Dnes čerstvé koláče za polovic!"));
         },
         4000},
        {QStringLiteral("the notified company"), TourDriver::detailScreen(),
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("alertButton0"))); }, 2000},
        {QStringLiteral("favorites with the hint"), Main::FAVORITES_SCREEN,
         [](TourDriver&) { AppState::showScreen(Main::FAVORITES_SCREEN); }, 2000},
        {QStringLiteral("favorites"), Main::FAVORITES_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("favoritesHelp"))); }, 1200},
        {QStringLiteral("favorites' map"), Main::FAVORITES_MAP_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("favoritesMapButton"))); }, 3000},
        {QStringLiteral("favorites again"), Main::FAVORITES_SCREEN, [](TourDriver& t) { t.pressBackKey(); },
         1200},
        {QStringLiteral("map screen"), Main::MAP_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("mapTab"))); }, 3000},
        {QStringLiteral("user screen"), Main::USER_SCREEN,
         [](TourDriver&) { AppState::showScreen(Main::USER_SCREEN); }, 1200},
        {QStringLiteral("owner's company list"), Main::USER_LIST_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("userButton0"))); }, 1500},
        {QStringLiteral("user screen again"), Main::USER_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("backButton"))); }, 1200},
        {QStringLiteral("search from the tabs"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("searchTab"))); }, 2500},
    };
}

QList<TourDriver::Step> PushFlows::messageFlows()
{
    const QStringList owner = qEnvironmentVariable("VELMORA_TOUR_LOGIN").split(QLatin1Char(' '));
    if (owner.size() != 2)
        return {};
    const QString message = qEnvironmentVariable("VELMORA_TOUR_MESSAGE");
    return {
        {QStringLiteral("home"), Main::HOME_SCREEN, nullptr, 300},
        {QStringLiteral("login"), Main::LOGIN_SCREEN, [](TourDriver&) { AppState::showScreen(Main::LOGIN_SCREEN); }},
        {QStringLiteral("owner logged in"), Main::HOME_SCREEN,
         [owner](TourDriver& t) {
             t.screen()->setProperty("email", owner[0]);
             t.screen()->setProperty("password", owner[1]);
             // Pressed as its button does, also while an alert of the start still covers the screen.
             QMetaObject::invokeMethod(t.screen(), "loginPressed");
         },
         2500},
        {QStringLiteral("message typed"), Main::SEND_PUSH_SCREEN,
         [message](TourDriver& t) { typeFollowerMessage(t, message, false); }, 1500},
        // The confirmation comes over the hub once the service has taken the message.
        {QStringLiteral("message sent"), Main::EDIT_ITEM_HUB_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("sendButton"))); }, 2500},
    };
}
