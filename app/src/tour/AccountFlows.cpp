/*
 * Builds the tour steps for login, registration, the demo owner's password change, the settings
 * and the tutorial before and after the switch to English. Building the list taps nothing: each
 * step carries an action that runs later with the driver. The steps only work in this order, since
 * each starts from the screen, alert or menu the one before has left. The owner's steps are added
 * only when the environment names a login.
 */
#include "tour/AccountFlows.h"

#include "Main.h"
#include "tour/TourDriver.h"

#include <QQuickItem>
#include <QTimer>
#include <QVariantMap>

QList<TourDriver::Step> AccountFlows::accountFlows()
{
    // Taps the menu button, then (once the menu has slid in) the menu's entry `index`.
    auto viaMenu = [](int index) {
        // The index is copied into both lambdas, because the timer fires after the outer one has
        // returned.
        return [index](TourDriver& t) {
            t.tap(t.find(QStringLiteral("menuButton")));
            QTimer::singleShot(900, &t, [&t, index] { t.tap(t.find(QStringLiteral("entry%1").arg(index))); });
        };
    };
    auto fill = [](const QVariantMap& values) {
        return [values](TourDriver& t) {
            // A QVariantMap is walked in key order, not in the order written at the call, so no
            // value may depend on another being set first. A name the screen lacks raises no
            // error: setProperty just adds a dynamic property, and its false result is ignored.
            for (auto it = values.begin(); it != values.end(); ++it)
                t.screen()->setProperty(it.key().toUtf8(), it.value());
        };
    };
    auto swipeTutorialTo = [](int page) {
        return [page](TourDriver& t) {
            // Pages lie side by side from originX, which need not be 0: with a width of 400 and an
            // originX of 0, page 4 sits at 1600. Page 5 is one past the last and swipes the
            // tutorial away.
            if (QQuickItem* pager = t.find(QStringLiteral("tutorialPager")))
                pager->setProperty("contentX", pager->property("originX").toDouble() + page * pager->width());
        };
    };
    QList<TourDriver::Step> steps{
        {QStringLiteral("login"), Main::LOGIN_SCREEN,
         [](TourDriver& t) {
             // The search of the step before is closed first.
             t.pressBackKey();
             QTimer::singleShot(600, &t, [&t] {
                 t.tap(t.find(QStringLiteral("menuButton")));
                 QTimer::singleShot(900, &t, [&t] { t.tap(t.find(QStringLiteral("entry1"))); });
             });
         },
         1200},
        {QStringLiteral("registration"), Main::REGISTRATION_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("registrationButton"))); }},
        {QStringLiteral("registration terms alert"), Main::REGISTRATION_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("registrationButton"))); }},
        {QStringLiteral("registration filled in"), Main::REGISTRATION_SCREEN,
         [fill](TourDriver& t) {
             // The alert of the step before goes first. The call with (t) at the end runs the
             // filling at once; nothing is submitted, as the next step leaves by the back arrow.
             t.tap(t.find(QStringLiteral("alertButton0")));
             fill({{QStringLiteral("email"), QStringLiteral("jana.nova@email.cz")},
                   {QStringLiteral("firstName"), QStringLiteral("Jana")},
                   {QStringLiteral("surname"), QStringLiteral("Nová")},
                   {QStringLiteral("termsAgreed"), true}})(t);
         }},
        {QStringLiteral("login again"), Main::LOGIN_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("backArrow"))); }},
    };
    // The demo owner that ./dev tour passes ("EMAIL PASSWORD"); without one the owner's steps are left out.
    const QStringList owner = qEnvironmentVariable("VELMORA_TOUR_LOGIN").split(QLatin1Char(' '));
    // An unset variable splits into one empty part and a password with a space gives three, so
    // both skip the block.
    if (owner.size() == 2) {
        steps += {
            {QStringLiteral("login filled in"), Main::LOGIN_SCREEN,
             fill({{QStringLiteral("email"), owner[0]}, {QStringLiteral("password"), owner[1]}})},
            {QStringLiteral("owner logged in"), Main::HOME_SCREEN,
             [](TourDriver& t) { t.tap(t.find(QStringLiteral("loginButton"))); }, 2500},
            {QStringLiteral("owner's menu"), Main::HOME_SCREEN,
             [](TourDriver& t) { t.tap(t.find(QStringLiteral("menuButton"))); }, 1200},
            {QStringLiteral("change password"), Main::CHANGE_PASS_SCREEN,
             [](TourDriver& t) { t.tap(t.find(QStringLiteral("entry3"))); }},
            {QStringLiteral("change password filled in"), Main::CHANGE_PASS_SCREEN,
             fill({{QStringLiteral("currentPassword"), owner[1]},
                   {QStringLiteral("newPassword"), QStringLiteral("nove-heslo-42")},
                   {QStringLiteral("newPasswordRepeat"), QStringLiteral("nove-heslo-4")}})},
            {QStringLiteral("new passwords differ"), Main::CHANGE_PASS_SCREEN,
             [](TourDriver& t) { t.tap(t.find(QStringLiteral("changeButton"))); }},
        };
    }
    // Reached from the login screen, or from the password screen when the owner's steps ran; the
    // back arrow is tapped in either case.
    steps += {
        // After the alert of the step before, which keeps its touches.
        {QStringLiteral("home before the settings"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             QTimer::singleShot(3200, &t, [&t] { t.tap(t.find(QStringLiteral("backArrow"))); });
         },
         1500},
        {QStringLiteral("settings"), Main::SETTINGS_SCREEN, viaMenu(0), 1200},
        {QStringLiteral("settings, English picked"), Main::SETTINGS_SCREEN,
         fill({{QStringLiteral("languageIndex"), 1}})},
        {QStringLiteral("tutorial again"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("tutorialButton"))); }, 1500},
        {QStringLiteral("tutorial's last page"), Main::HOME_SCREEN, swipeTutorialTo(4)},
        {QStringLiteral("tutorial swiped away"), Main::HOME_SCREEN, swipeTutorialTo(5)},
        {QStringLiteral("settings again"), Main::SETTINGS_SCREEN, viaMenu(0), 1200},
        {QStringLiteral("home in English"), Main::HOME_SCREEN,
         [fill](TourDriver& t) {
             // The language is picked anew because the earlier pick was left without a tap on
             // saveButton. It is set before the tap so that the save finds it.
             fill({{QStringLiteral("languageIndex"), 1}})(t);
             t.tap(t.find(QStringLiteral("saveButton")));
         },
         2500},
        // The tutorial asked for again shows the English pictures.
        {QStringLiteral("settings in English"), Main::SETTINGS_SCREEN, viaMenu(0), 1200},
        {QStringLiteral("tutorial in English"), Main::HOME_SCREEN,
         [](TourDriver& t) { t.tap(t.find(QStringLiteral("tutorialButton"))); }, 1500},
        {QStringLiteral("tutorial in English, its last page"), Main::HOME_SCREEN, swipeTutorialTo(4)},
        {QStringLiteral("menu in English"), Main::HOME_SCREEN,
         [](TourDriver& t) {
             t.tap(t.find(QStringLiteral("tutorialClose")));
             QTimer::singleShot(800, &t, [&t] { t.tap(t.find(QStringLiteral("menuButton"))); });
         },
         2000},
    };
    // The menu is left open here, and BrowsingFlows::mapFlows begins by closing it with the back
    // arrow.
    return steps;
}
