/*
 * Exercises the favorites, owner, company list and map screens against a fake platform and checks
 * their rows, raised events and HTTP requests. A case seeds the stored catalogues and the followed
 * ids, creates a screen, answers its queued requests by hand and moves the fake scheduler forward
 * where a step is delayed. Logic cases use a bare screen object from build(), while those that
 * look at drawn items, touches or the map load QML in a ScreenTestWindow. Helpers and screens meet
 * in AppState and its store, so the seeding has to come before the screen is created. Functions
 * ending in _data supply the rows for the test of the same name.
 */
#include "Main.h"
#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/LocalStore.h"
#include "data/ViewHistory.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/push/PushNotificationHelper.h"
#include "fakes/FakePlatform.h"
#include "fakes/RecordingScreenManager.h"
#include "screen/account/UserListScreen.h"
#include "screen/account/UserScreen.h"
#include "screen/browsing/FavoritesMapScreen.h"
#include "screen/browsing/FavoritesScreen.h"
#include "screen/browsing/HomeScreen.h"
#include "screen/browsing/MapScreen.h"
#include "screen/overlay/HelpOverlay.h"
#include "screen/overlay/SearchOverlay.h"
#include "themes/VelmoraTheme.h"
#include "velmora_settings.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Makes one catalogue entry, with the distance in kilometres. It leaves out "nabidka", "stav" and
// "pocetHodnoceni", so a case can check that a row lacks them or add them itself.
QJsonObject company(int id, const QString& name, double distance)
{
    return {{"id", id},
            {"nazev", name},
            {"url_img", QString("/logo/%1.png").arg(id)},
            {"kategorie", "Pekárna"},
            {"distance", distance},
            {"hodnoceni", 4},
            {"nabidkaText", "Koláče"}};
}

// The stored catalogues as a load leaves them.
void storeCatalogues(const QJsonArray& logged, const QJsonArray& plain = {})
{
    // Both keys are written on every call. Leaving out the second argument therefore empties the
    // plain catalogue instead of keeping an earlier one.
    AppState::store().set("kovalithLogged", logged);
    AppState::store().set("kovalith", plain);
}

// Replaces the followed list and keeps order and duplicates as given, which matters because the
// sync request is compared with the ids in this order.
void follow(const QList<int>& ids)
{
    QJsonArray list;
    for (int id : ids)
        list.append(id);
    AppState::store().set("favorites", list);
    AppState::getFavorites();
}

// Builds a screen as the navigator does, without its view.
template <class T> std::unique_ptr<T> build()
{
    // The QML engine calls classBegin and componentComplete on objects it creates, but an object
    // made in C++ gets neither, so both are called here in the engine's order. The casts go
    // through the interface because QQuickItem declares its overrides protected. The screen has no
    // window or size, and requests it sends on completion are already queued when this returns.
    auto screen = std::make_unique<T>();
    static_cast<QQmlParserStatus&>(*screen).classBegin();
    static_cast<QQmlParserStatus&>(*screen).componentComplete();
    return screen;
}

// Takes the first argument of each recorded emission, in order. An event raised twice appears
// twice, so comparing with a one-element list also proves that it was raised once.
QStringList raised(const QSignalSpy& events)
{
    QStringList ids;
    for (const QList<QVariant>& event : events)
        ids.append(event.first().toString());
    return ids;
}

// Keeps the order and the duplicates of the rows, so one comparison checks sorting, filtering and
// count together.
QStringList names(const QVariantList& rows)
{
    QStringList list;
    for (const QVariant& row : rows)
        list.append(row.toMap().value("text").toString());
    return list;
}

} // namespace

// The tabbed screens (favorites, the owner's section and company list) and the map screen.
class TabbedScreensTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;

    // Logs in through the same request path as the application, with a prepared answer from the
    // fake HTTP. The given ids become the owner's companies, which the company list cases depend
    // on.
    void logInOwner(const QJsonArray& companyIds)
    {
        const QJsonObject user{{"id", 5},
                               {"jmeno", "Jana"},
                               {"email", "majitel@velmora.test"},
                               {"token", "owner-token"},
                               {"ids", companyIds}};
        // The answer is registered before logIn sends its request, so that deliverAll has
        // something to deliver.
        fake->http.replyTo("/checkUserHash",
                           QString::fromUtf8(QJsonDocument(QJsonObject{{"success", true}, {"user", user}})
                                                 .toJson(QJsonDocument::Compact)));
        AppState::logIn("majitel@velmora.test", "heslo");
        fake->http.deliverAll();
        // Drops the login traffic. Later steps address requests by index or count them, and must
        // see only what the screen sends.
        fake->http.clear();
        QVERIFY(AppState::loggedIn());
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so requests,
    // alerts and scheduled steps do not carry over from one row to the next through the fake.
    void init()
    {
        // The new platform is constructed before the assignment destroys the previous one, so from
        // the second call on both exist for a moment.
        fake = std::make_unique<FakePlatform>();
        fake->useDevice("Android Linux", {480, 800}, 240);
        // The hint is the subject of its own case.
        ViewHistory::registerView(HelpOverlay::FAVORITES_MAP);
    }

    // --- favorites ------------------------------------------------------------------------------------

    void theSyncTellsTheWholeFollowedListThenTheRowsShow()
    {
        // The token has to be set before build(), because the sync request goes out while the
        // screen completes.
        PushNotificationHelper::setToken("desktop-ab12");
        storeCatalogues(
            {company(3, "Kavárna", 1.239), company(7, "Pekárna", 0.5), company(9, "Nesledovaná", 0.1)});
        follow({7, 3});
        auto screen = build<FavoritesScreen>();
        // The ids stand in followed order, 7 then 3. Company 9 is the nearest in the catalogue but
        // is not followed, so it appears neither here nor among the rows.
        QCOMPARE(fake->http.targets(),
                 QStringList{"/syncFavs.php?token=desktop-ab12&os=Android&favs[]=7&favs[]=3"});
        // The rows are held back while the sync is pending, although the catalogue they come from
        // is already stored.
        QVERIFY(!screen->listReady());
        QVERIFY(screen->items().isEmpty());

        // The body is not interpreted. The arrival of an answer is what releases the rows.
        fake->http.respond(0, "anything");
        QVERIFY(screen->listReady());
        QCOMPARE(names(screen->items()), (QStringList{"Pekárna", "Kavárna"}));
        // The whole map is compared, so an extra key fails as well as a missing one. The distance
        // 1.239 is cut to "1.23", the rating 4 arrives as a double, "kategorie" becomes
        // "category", and the offer text is not passed on.
        const QVariantMap row = screen->items().at(1).toMap();
        QCOMPARE(row, (QVariantMap{{"text", "Kavárna"},
                                   {"imgUrl", "/logo/3.png"},
                                   {"hodnoceni", 4.0},
                                   {"category", "Pekárna"},
                                   {"distance", "1.23"},
                                   {"id", 3},
                                   {"event", "detailScreen"},
                                   {"empty", ""}}));
    }

    // No token is set here, so the request carries the word null in its place and still names the
    // followed company.
    void theSyncWithoutATokenSendsNull()
    {
        follow({4});
        auto screen = build<FavoritesScreen>();
        QCOMPARE(fake->http.targets(), QStringList{"/syncFavs.php?token=null&os=Android&favs[]=4"});
    }

    // The rows are built from the stored catalogue, so a failed request ends the wait just as an
    // answer does.
    void aFailedSyncStillLists()
    {
        storeCatalogues({company(7, "Pekárna", 0.5)});
        follow({7});
        auto screen = build<FavoritesScreen>();
        fake->http.fail(0);
        QCOMPARE(names(screen->items()), QStringList{"Pekárna"});
    }

    // The synced column tells whether a request is expected at all: with nothing followed there is
    // nothing to tell the server.
    void rows_data()
    {
        QTest::addColumn<QList<int>>("followed");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("synced");
        QTest::newRow("nothing followed: no sync, no rows") << QList<int>{} << QStringList{} << false;
        QTest::newRow("followed twice, one row") << QList<int>{7, 7} << QStringList{"Pekárna"} << true;
        QTest::newRow("not in the catalogue, no row") << QList<int>{7, 40} << QStringList{"Pekárna"} << true;
        // The catalogue in rows() holds 8, 3 and 7 at 12.5, 1.2 and 0.5 km. Catalogue order would
        // put "Daleko" first, while sorting by distance puts it last.
        QTest::newRow("nearest first")
            << QList<int>{7, 3, 8} << QStringList{"Pekárna", "Kavárna", "Daleko"} << true;
    }
    void rows()
    {
        QFETCH(QList<int>, followed);
        QFETCH(QStringList, rows);
        QFETCH(bool, synced);
        // Company 7 twice in the catalogue too.
        storeCatalogues({company(8, "Daleko", 12.5), company(3, "Kavárna", 1.2), company(7, "Pekárna", 0.5),
                         company(7, "Pekárna", 0.5)});
        follow(followed);
        auto screen = build<FavoritesScreen>();
        // Checked before any answer is given, since an answered request no longer counts as
        // pending.
        QCOMPARE(fake->http.pendingCount(), synced ? 1 : 0);
        fake->http.deliverAll();
        if (synced)
            fake->http.respond(0, "");
        QCOMPARE(names(screen->items()), rows);
        for (const QVariant& row : screen->items()) {
            // No offer or visibility: no offer line and no hidden-company note.
            QVERIFY(!row.toMap().contains("nabidka"));
            QVERIFY(!row.toMap().contains("stav"));
        }
    }

    void theDistanceIsCutToWholeHundredths_data()
    {
        QTest::addColumn<double>("km");
        QTest::addColumn<QString>("distance");
        // Below their decimal value in binary, so km * 100 truncates one hundredth short.
        QTest::newRow("0.29") << 0.29 << "0.29";
        // In double arithmetic 1.15 * 100 is 114.99999999999999, so plain truncation would give
        // 114 hundredths and show "1.14".
        QTest::newRow("1.15") << 1.15 << "1.15";
        // Guards the opposite mistake: rounding 267.5 hundredths up would show "2.68".
        QTest::newRow("2.675, cut not rounded") << 2.675 << "2.67";
        QTest::newRow("9.99") << 9.99 << "9.99";
        // Two decimals are shown even when the last one is zero.
        QTest::newRow("half a km") << 0.5 << "0.50";
    }
    void theDistanceIsCutToWholeHundredths()
    {
        QFETCH(double, km);
        QFETCH(QString, distance);
        follow({7});
        // rowsOf is static and takes the catalogue as its argument, so no screen, stored catalogue
        // or answered sync is needed. The followed list is not an argument and is set through
        // AppState beforehand.
        const QVariantList rows = FavoritesScreen::rowsOf({company(7, "Pekárna", km)});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().toMap().value("distance").toString(), distance);
    }

    // An empty logged catalogue makes the screen fall back to the plain one, with the same
    // filtering by followed ids.
    void withoutALoggedCatalogueThePlainOneLists()
    {
        storeCatalogues({}, {company(7, "Pekárna", 0.5)});
        follow({7});
        auto screen = build<FavoritesScreen>();
        fake->http.respond(0, "");
        QCOMPARE(names(screen->items()), QStringList{"Pekárna"});
    }

    void aTappedRowOpensItsDetailAndComesBackHere()
    {
        storeCatalogues({company(7, "Pekárna", 0.5)});
        follow({7});
        auto screen = build<FavoritesScreen>();
        fake->http.respond(0, "");
        QSignalSpy events(screen.get(), &Screen::screenEvent);
        // A tap does three things that belong together: it raises the event, stores the id for the
        // detail screen, and stores this screen's id so that the detail can come back here.
        screen->rowTapped(0);
        QCOMPARE(raised(events), QStringList{"detailScreen"});
        QCOMPARE(AppState::getSelectedDetail(), 7);
        QCOMPARE(AppState::getLastScreenEvent(), QString("favoritesScreen"));
    }

    // init() marks the hint as seen, so it has to be unregistered before the first screen is
    // built.
    void theHelpOverlayShowsOnce()
    {
        ViewHistory::unregisterView(HelpOverlay::FAVORITES_MAP);
        auto first = build<FavoritesScreen>();
        QVERIFY(first->helpWanted());
        // Registered as it shows.
        QVERIFY(ViewHistory::alreadyRegistered(HelpOverlay::FAVORITES_MAP));
        // Dismissing ends the hint on this screen only. What keeps it from the second screen is
        // the registration, which was made on showing, before the dismissal.
        first->helpDismissed();
        QVERIFY(!first->helpWanted());
        auto second = build<FavoritesScreen>();
        QVERIFY(!second->helpWanted());
    }

    void refreshReloadsTheLoggedCatalogueAndListsAgain()
    {
        storeCatalogues({company(7, "Pekárna", 0.5)});
        // Company 3 is followed but not yet in the stored catalogue, so only one row shows until
        // the refresh brings it.
        follow({7, 3});
        auto screen = build<FavoritesScreen>();
        fake->http.respond(0, "");
        QCOMPARE(names(screen->items()), QStringList{"Pekárna"});
        fake->http.clear();

        screen->refreshPressed();
        // The button is hidden while the load runs and comes back once the new rows are listed.
        QVERIFY(!screen->refreshVisible());
        // Company 3 arrives at 0.2 km, nearer than 7 at 0.5 km. It must therefore appear above the
        // old row, which shows that the list was rebuilt from the reply.
        const QJsonObject reply{
            {"kovalith", QJsonArray{company(3, "Kavárna", 0.2), company(7, "Pekárna", 0.5)}}};
        // The answers are matched by path, so the case does not depend on the order in which the
        // refresh sends its requests.
        fake->http.replyTo("/json.2.0.5.php",
                           QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)), true);
        fake->http.replyTo("/syncFavs.php", QString(), true);
        fake->http.replyTo("/mobileLocalize.php", QString(), true);
        fake->http.deliverAll();
        // The sync again, then the rows of the new catalogue.
        QVERIFY(fake->http.targets().filter("/syncFavs.php").size() >= 1);
        QCOMPARE(names(screen->items()), (QStringList{"Kavárna", "Pekárna"}));
        QVERIFY(screen->refreshVisible());
    }

    // An owner's refresh sends one load and a guest's sends two. The number matters because the
    // screen must show a single alert however many of them fail.
    void aFailedRefreshShowsTheAlertAndTheButtonAgain_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<int>("requests");
        QTest::newRow("owner: the logged load") << true << 1;
        QTest::newRow("guest: the plain and the logged load") << false << 2;
    }
    void aFailedRefreshShowsTheAlertAndTheButtonAgain()
    {
        QFETCH(bool, loggedIn);
        QFETCH(int, requests);
        if (loggedIn)
            logInOwner({12});
        storeCatalogues({company(7, "Pekárna", 0.5)});
        follow({7});
        auto screen = build<FavoritesScreen>();
        fake->http.respond(0, "");
        // Removes the first sync, so that index 0 below is a load of the refresh.
        fake->http.clear();

        screen->refreshPressed();
        QVERIFY(!screen->refreshVisible());
        QCOMPARE(fake->http.pendingTargets().filter("/json.2.0.5.php").size(), requests);
        // A failed request leaves the pending list and the next one moves to the front, so index 0
        // is right each time.
        for (int i = 0; i < requests; ++i)
            fake->http.fail(0);
        QVERIFY(screen->refreshVisible());
        const QList<RecordingAlertPresenter::Shown> alerts = fake->alerts.visible();
        // Two failed loads for a guest must still end in one alert, not one per request.
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().message, L::current().SERVER_ERROR());
        // Nothing stored is lost: the rows stay, and a second press loads again.
        QCOMPARE(names(screen->items()), QStringList{"Pekárna"});
        QCOMPARE(AppState::getKovalithLogged().size(), 1);
        // The first failure must leave no loading state behind, or this press would send nothing
        // and the count below would be zero.
        screen->refreshPressed();
        QVERIFY(!screen->refreshVisible());
        QCOMPARE(fake->http.pendingTargets().filter("/json.2.0.5.php").size(), requests);
    }

    // The shown column lists only the keys that matter to a row, and other keys of the screen's
    // row are not compared.
    void rowsComeFromTheLatestRecord_data()
    {
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<QJsonObject>("record"); // empty: the container holds none
        QTest::addColumn<QVariantMap>("shown");
        QJsonObject unrated = company(7, "Pekárna", 0.5);
        // The stored company loses its rating, so a rating that shows in the first case can only
        // have come from the record.
        unrated.remove("hodnoceni");
        QJsonObject rated = company(7, "Pekárna U Mostu", 0.5);
        rated["hodnoceni"] = 4.5;
        rated["pocetHodnoceni"] = 3;
        QJsonObject detail = rated;
        // The record without a distance must not wipe out the stored one. The name and the rating
        // come from the record, while "1.15" still comes from the catalogue.
        detail.remove("distance");
        QTest::newRow("rated since the catalogue was stored") << unrated << rated
                                                              << QVariantMap{{"text", "Pekárna U Mostu"},
                                                                             {"hodnoceni", 4.5},
                                                                             {"pocetHodnoceni", 3},
                                                                             {"distance", "0.50"}};
        QTest::newRow("a detail without a distance keeps the stored one")
            << company(7, "Pekárna", 1.15) << detail
            << QVariantMap{{"text", "Pekárna U Mostu"},
                           {"hodnoceni", 4.5},
                           {"pocetHodnoceni", 3},
                           {"distance", "1.15"}};
        QTest::newRow("no record: the stored company")
            << company(7, "Pekárna", 0.5) << QJsonObject()
            << QVariantMap{{"text", "Pekárna"}, {"hodnoceni", 4.0}, {"distance", "0.50"}};
    }
    void rowsComeFromTheLatestRecord()
    {
        QFETCH(QJsonObject, stored);
        QFETCH(QJsonObject, record);
        QFETCH(QVariantMap, shown);
        // Fed before the screen is loaded, so that the record is there when the rows are built. An
        // empty object stands for no record and is not fed.
        if (!record.isEmpty())
            CompanyDataContainer::defaultInstance().feed(QJsonArray{record});
        storeCatalogues({stored});
        follow({7});
        ScreenTestWindow window;
        QQuickItem* root = window.show("FavoritesScreen { width: 480; height: 800 }");
        QVERIFY(root);
        // A record without a position also asks the service to place it: the sync is answered by name.
        QVERIFY(fake->http.respondToOldest("/syncFavs.php", QString()));
        // value(0) gives an empty variant when the list has no rows, so a missing row fails in the
        // comparisons below instead of ending the run on a bad index.
        const QVariantMap row = qobject_cast<FavoritesScreen*>(root)->items().value(0).toMap();
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            QCOMPARE(row.value(it.key()), it.value());
        // The loop checks only expected keys. This catches the reverse, a rating count that turns
        // up when neither the record nor the stored company has one.
        QVERIFY(!row.contains("pocetHodnoceni") || shown.contains("pocetHodnoceni"));
        // The row as drawn: the stars of the rating, not "no ratings yet".
        QQuickItem* list = ScreenTestWindow::itemNamed(root, "companyList");
        // The view creates its delegates with a delay, so the count and the items inside the rows
        // are polled.
        QTRY_COMPARE(list->property("count").toInt(), 1);
        QQuickItem* noRatings = nullptr;
        // The lookup is part of the polled expression, so the pointer is fetched again on each try
        // and is set once the delegate exists.
        QTRY_VERIFY((noRatings = ScreenTestWindow::itemNamed(list, "noRatings")));
        QVERIFY(!noRatings->isVisible());
        // The count is drawn in brackets, 3 as "(3)", and the text stays empty when there is no
        // count.
        const QString count = shown.contains("pocetHodnoceni")
                                  ? QString("(%1)").arg(shown.value("pocetHodnoceni").toInt())
                                  : QString();
        QCOMPARE(ScreenTestWindow::itemNamed(list, "ratingsCount")->property("text").toString(), count);
    }

    void theInvitationMail()
    {
        auto screen = build<FavoritesScreen>();
        // The address is compared character by character, including the two spaces after the
        // second product name, the missing accents and the unescaped spaces.
        screen->sharePressed();
        QCOMPARE(fake->urlOpener.opened,
                 QStringList{
                     QStringLiteral("mailto:?subject=Vyzkousejte aplikaci Kovalith®&body=Vyzkousejte "
                                    "aplikaci Kovalith®  ve svem smartphonu. Stahnete si ji nyni z webu ") +
                     VELMORA_APP_SITE_HOST});
    }

    // --- tabs -----------------------------------------------------------------------------------------

    void tabs_data()
    {
        // Tabs are numbered 0 to 4 from the left. The value -1 stands for the favorites' map
        // button, which is not a tab.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QStringList>("raised");
        QTest::addColumn<bool>("searchOpen");
        const QStringList none;
        const QStringList home{"homeScreen"};
        QTest::newRow("favorites: home") << "favorites" << 0 << false << home << false;
        QTest::newRow("favorites: map") << "favorites" << 1 << false << QStringList{"mapScreen"} << false;
        // Search has no screen of its own: it raises the home screen, and the open search is
        // passed along in AppState::searchVisible.
        QTest::newRow("favorites: search, over the home list") << "favorites" << 2 << false << home << true;
        QTest::newRow("favorites: itself") << "favorites" << 3 << false << none << false;
        // The account tab leads to the login for a guest and to the owner's section after a login,
        // so both states have a row.
        QTest::newRow("favorites: account, guest")
            << "favorites" << 4 << false << QStringList{"loginScreen"} << false;
        QTest::newRow("favorites: account, owner")
            << "favorites" << 4 << true << QStringList{"userScreen"} << false;
        QTest::newRow("favorites: map button, the favorites' map")
            << "favoritesMap" << -1 << false << QStringList{"favoritesMapScreen"} << false;
        QTest::newRow("user: map") << "user" << 1 << true << QStringList{"mapScreen"} << false;
        QTest::newRow("user: search, over the home list") << "user" << 2 << true << home << true;
        QTest::newRow("user: favorites") << "user" << 3 << true << QStringList{"favoritesScreen"} << false;
        QTest::newRow("user: itself") << "user" << 4 << true << none << false;
    }
    void tabs()
    {
        QFETCH(QString, screen);
        QFETCH(int, tab);
        QFETCH(bool, loggedIn);
        QFETCH(QStringList, raised);
        QFETCH(bool, searchOpen);
        if (loggedIn)
            logInOwner({12});
        std::unique_ptr<TabbedScreen> shown;
        if (screen == "user")
            shown = build<UserScreen>();
        else
            shown = build<FavoritesScreen>();
        QSignalSpy events(shown.get(), &Screen::screenEvent);
        if (tab < 0) {
            // The cast holds because -1 occurs only in the "favoritesMap" row, which takes the
            // else branch above and so builds a FavoritesScreen.
            static_cast<FavoritesScreen*>(shown.get())->favoritesMapPressed();
        } else {
            shown->tabTouched(tab);
            // The marker goes to the touched tab whatever follows.
            QCOMPARE(shown->selectedTab(), tab);
        }
        // The home list comes after the waiting icon.
        fake->scheduler.advance(200);
        // The scope operator is needed because the fetched column named raised hides the helper
        // function.
        QCOMPARE(::raised(events), raised);
        // Compared for every row, so a tab that leaves the search open by mistake fails too.
        QCOMPARE(AppState::searchVisible, searchOpen);
        // Each leads to a screen: the navigator has a view for it.
        for (const QString& id : raised)
            QVERIFY2(!Main::viewOf(id).isEmpty(), qPrintable(id));
    }

    void theSearchTabOpensTheSearchOverTheHomeList()
    {
        auto tabbed = build<FavoritesScreen>();
        QSignalSpy events(tabbed.get(), &Screen::screenEvent);
        tabbed->tabTouched(TabbedScreen::SEARCH_TAB);
        fake->scheduler.advance(200);
        QCOMPARE(raised(events), QStringList{"homeScreen"});

        // The home screen the navigator shows then: its search overlay open, listing what is around.
        ScreenTestWindow window;
        VelmoraTheme::install(window.engine());
        auto* home = qobject_cast<HomeScreen*>(window.show("HomeScreen { width: 480; height: 800 }"));
        QVERIFY(home);
        // Nothing is pressed in this window. The search is open because the tab touched on the
        // other screen left that state in AppState.
        QVERIFY(home->searchResultVisible());
        // An empty search text, as the search button sends for an empty box.
        QCOMPARE(fake->http.pendingTargets().filter("/search.2.0.5.php?fulltext=&").size(), 1);
        const QJsonObject reply{
            {"kovalith", QJsonArray{company(3, "Kavárna", 0.2), company(7, "Pekárna", 0.5)}}};
        // Answered by path, since the home screen may have other requests waiting as well.
        QVERIFY(fake->http.respondToOldest(
            "/search.2.0.5.php", QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact))));
        SearchOverlay* overlay = nullptr;
        // The overlay may not exist yet, so the lookup is repeated and the null check comes before
        // isVisible.
        QTRY_VERIFY((overlay = window.find<SearchOverlay>("searchOverlay")) && overlay->isVisible());
        QTRY_COMPARE(window.find("searchResults")->property("count").toInt(), 2);
    }

    void theFavoritesMapShowsTheFollowedCompaniesAndComesBack_data()
    {
        QTest::addColumn<QList<int>>("followed");
        QTest::addColumn<QString>("pins");
        QTest::newRow("two followed") << QList<int>{7, 3} << "&pins=favs&favs[]=7&favs[]=3";
        // The parameter stays even without ids. Leaving it out would give the same address as the
        // general map, which the map screen loads without it.
        QTest::newRow("nothing followed: no pins") << QList<int>{} << "&pins=favs";
    }
    void theFavoritesMapShowsTheFollowedCompaniesAndComesBack()
    {
        QFETCH(QList<int>, followed);
        QFETCH(QString, pins);
        follow(followed);
        ScreenTestWindow window;
        auto* screen =
            qobject_cast<FavoritesMapScreen*>(window.show("FavoritesMapScreen { width: 480; height: 800 }"));
        QVERIFY(screen);
        QVERIFY(screen->mapVisible());
        // The ids follow in followed order, so 7 and 3 give "favs[]=7&favs[]=3" after the common
        // page address.
        QCOMPARE(screen->mapUrl(), ScreenBase::mapPageUrl() + pins);
        QTRY_VERIFY(screen->mapView());
        // AppState must hold the view of the screen now shown, not one from another map screen.
        QCOMPARE(AppState::mapView(), screen->mapView());
        QCOMPARE(screen->mapView()->property("url").toUrl(), QUrl(screen->mapUrl()));
        QSignalSpy events(screen, &Screen::screenEvent);
        // A pin opens its company, whose back arrow returns here.
        screen->navigateToDetail("http://127.0.0.1:8080/gm/detail/7");
        QCOMPARE(raised(events), QStringList{"detailScreen"});
        QCOMPARE(AppState::getSelectedDetail(), 7);
        QCOMPARE(AppState::getLastScreenEvent(), QString("favoritesMapScreen"));
        QVERIFY(Main::DETAIL_SCREEN_EVENTS.contains("favoritesMapScreen"));
        // The back key leads to the favorites.
        events.clear();
        // Opening a detail takes the map off the screen, so it is shown again first. Otherwise the
        // check that the back key hides it would prove nothing.
        screen->showMap();
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
        QCoreApplication::sendEvent(screen, &back);
        QCOMPARE(raised(events), QStringList{"favoritesScreen"});
        QVERIFY(!screen->mapVisible());
    }

    // The event comes in two steps, first the waiting icon and then the screen change from the
    // scheduler. Checking before the scheduler moves shows that the icon is not skipped.
    void theHomeTabShowsTheWaitingIconFirst()
    {
        auto screen = build<UserScreen>();
        QSignalSpy events(screen.get(), &Screen::screenEvent);
        screen->tabTouched(TabbedScreen::HOME_TAB);
        QCOMPARE(fake->alerts.messages(), QStringList{"<waiting>"});
        QVERIFY(events.isEmpty());
        fake->scheduler.advance(200);
        QCOMPARE(raised(events), QStringList{"homeScreen"});
    }

    // An alert that is already up blocks the home tab. The clock runs five times as far as in the
    // other cases, so an event that is merely late would be caught.
    void theHomeTabDoesNothingUnderAnotherAlert()
    {
        auto screen = build<FavoritesScreen>();
        AppState::showAlert("Chyba", "Pozor", 5000);
        QSignalSpy events(screen.get(), &Screen::screenEvent);
        screen->tabTouched(TabbedScreen::HOME_TAB);
        fake->scheduler.advance(1000);
        QVERIFY(events.isEmpty());
    }

    // --- the owner's section ---------------------------------------------------------------------------

    void theUserScreenClearsAnAlertAndReadsTheSameInEveryLanguage()
    {
        // The alert has to be up before build(), because the screen clears it while it is being
        // created.
        AppState::showAlert("", "");
        auto screen = build<UserScreen>();
        QVERIFY(!AppState::alertPresent());
        // The enumerator is converted because QCOMPARE wants the same type on both sides.
        QCOMPARE(screen->selectedTab(), int(TabbedScreen::ACCOUNT_TAB));
        QCOMPARE(screen->stripTitle(), QString("Sekce pro obchodníky"));
        QCOMPARE(UserScreen::buttonLabels(),
                 (QStringList{"Moje firmy", "Přidat firmu", "Změnit heslo", "Odhlásit"}));
        QCOMPARE(UserScreen::versionLine(), "Kovalith " + QCoreApplication::applicationVersion());
    }

    // The button number is the position in UserScreen::buttonLabels(), so reordering the labels
    // means reordering these rows.
    void theUserScreensButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("raised");
        QTest::newRow("Moje firmy") << 0 << "userListScreen";
        QTest::newRow("Přidat firmu") << 1 << "newItemScreen";
        QTest::newRow("Změnit heslo") << 2 << "changePassScreen";
        QTest::newRow("Odhlásit") << 3 << "loginScreen";
    }
    void theUserScreensButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, raised);
        logInOwner({12});
        auto screen = build<UserScreen>();
        QSignalSpy events(screen.get(), &Screen::screenEvent);
        screen->buttonPressed(button);
        QCOMPARE(::raised(events), QStringList{raised});
        // Only button 3 ends the login. The other three must leave the owner logged in for the
        // screens they open.
        QCOMPARE(AppState::loggedIn(), button != 3);
    }

    void theBackKeys_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("raised");
        QTest::newRow("favorites") << "favorites"
                                   << "homeScreen";
        QTest::newRow("user") << "user"
                              << "homeScreen";
        QTest::newRow("company list") << "list"
                                      << "userScreen";
    }
    void theBackKeys()
    {
        QFETCH(QString, screen);
        QFETCH(QString, raised);
        std::unique_ptr<TabbedScreen> shown;
        if (screen == "favorites")
            shown = build<FavoritesScreen>();
        else if (screen == "user")
            shown = build<UserScreen>();
        else
            shown = build<UserListScreen>();
        QSignalSpy events(shown.get(), &Screen::screenEvent);
        // Checked first, because a screen that does not listen would ignore the key and the
        // failure below would be harder to place.
        QVERIFY(shown->listensForKeys());
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
        QCoreApplication::sendEvent(shown.get(), &back);
        // An accepted key is not handled again further up, so one press causes one step back.
        QVERIFY(back.isAccepted());
        QCOMPARE(::raised(events), QStringList{raised});
        // No longer listening: a second press is the system's.
        QKeyEvent again(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
        QCoreApplication::sendEvent(shown.get(), &again);
        QCOMPARE(events.count(), 1);
    }

    void theCompanyListIsNearestFirstWithoutDistanceLast()
    {
        logInOwner({12, 13, 14, 15});
        // The key is removed rather than left at 0, because a distance of 0 would count as nearest
        // and sort first.
        QJsonObject noDistance = company(15, "Bez polohy", 0);
        noDistance.remove("distance");
        storeCatalogues({company(12, "Daleko", 9.5), noDistance, company(13, "Blízko", 0.3),
                         company(99, "Cizí", 0.1), company(14, "Středně", 2.0)});
        auto screen = build<UserListScreen>();
        // Sorted by 0.3, 2.0 and 9.5 km, then the company without a distance. Company 99 is nearer
        // than these but not among the owner's ids, so it is left out.
        QCOMPARE(names(screen->items()), (QStringList{"Blízko", "Středně", "Daleko", "Bez polohy"}));
    }

    // Company 12 belongs to the owner but has neither a catalogue entry nor a record fed here. It
    // gives no row, and the other owner's company must not fill the gap.
    void anOwnerWithoutCompaniesInTheCatalogueSeesAnEmptyList()
    {
        logInOwner({12});
        storeCatalogues({company(99, "Cizí", 0.1)});
        auto screen = build<UserListScreen>();
        QVERIFY(screen->items().isEmpty());
    }

    // Company 12 is missing from the catalogue, so its row is made from the fed record and sorted
    // in with the rest, 0.3 km before 41.2 km.
    void aCompanyBeyondTheCatalogueIsListedFromItsRecord()
    {
        logInOwner({12, 13});
        storeCatalogues({company(13, "Blízko", 0.3)});
        CompanyDataContainer::defaultInstance().feed(QJsonArray{company(12, "Daleko", 41.2)});
        auto screen = build<UserListScreen>();
        QCOMPARE(names(screen->items()), (QStringList{"Blízko", "Daleko"}));
    }

    void theCompanyListsViewShowsTheRows()
    {
        logInOwner({12, 13});
        storeCatalogues({company(12, "Daleko", 9.5), company(13, "Blízko", 0.3)});
        ScreenTestWindow window;
        QQuickItem* root = window.show("UserListScreen { width: 480; height: 800 }");
        QVERIFY(root);
        QQuickItem* list = ScreenTestWindow::itemNamed(root, "companyList");
        QTRY_COMPARE(list->property("count").toInt(), 2);
        // The note for an empty list must stay hidden while there are rows. The view test below
        // covers the opposite state.
        QVERIFY(!ScreenTestWindow::itemNamed(root, "emptyNote")->isVisible());
    }

    void aTappedCompanyOpensItsEditHub()
    {
        logInOwner({12, 13});
        storeCatalogues({company(12, "Daleko", 9.5), company(13, "Blízko", 0.3)});
        RecordingScreenManager navigator;
        // This screen change is checked at the navigator and not through a spy, so the recorder
        // has to be in place before the row is selected.
        AppState::setScreenManager(&navigator);
        auto screen = build<UserListScreen>();
        // Row 1 counts in sorted order: company 13 at 0.3 km is row 0 and company 12 at 9.5 km is
        // row 1, although 12 comes first in the catalogue.
        screen->rowSelected(1);
        QCOMPARE(AppState::getEditedId(), 12);
        QCOMPARE(AppState::getLastScreenEvent(), QString("userListScreen"));
        QCOMPARE(navigator.shown, QStringList{"editItemHubScreen"});
        // Still selected: the same row again does nothing.
        screen->rowSelected(1);
        QCOMPARE(navigator.shown.size(), 1);
        // The navigator is a local object, so AppState has to let go of its pointer before the
        // function ends.
        AppState::setScreenManager(nullptr);
    }

    // --- the views ------------------------------------------------------------------------------------

    void theViewsLoadWithTheirPictures_data()
    {
        QTest::addColumn<QByteArray>("view");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("favorites") << QByteArray("FavoritesScreen { width: 480; height: 800 }")
                                   << QStringList{"tabStrip",           "titleStrip",  "refreshButton",
                                                  "favoritesMapButton", "shareButton", "companyList"};
        QTest::newRow("user") << QByteArray("UserScreen { width: 480; height: 800 }")
                              << QStringList{"tabStrip", "userButton0", "userButton3", "versionLine"};
        // Nobody is logged in here, so the list has no rows and its note is expected to be
        // visible.
        QTest::newRow("company list") << QByteArray("UserListScreen { width: 480; height: 800 }")
                                      << QStringList{"backButton", "titleStrip", "companyList", "emptyNote"};
    }
    void theViewsLoadWithTheirPictures()
    {
        QFETCH(QByteArray, view);
        QFETCH(QStringList, items);
        ScreenTestWindow window;
        QQuickItem* root = window.show(view);
        QVERIFY(root);
        for (const QString& name : items) {
            QQuickItem* item = ScreenTestWindow::itemNamed(root, name);
            QVERIFY2(item && item->isVisible(), qPrintable(name));
            // Only image items have a loading status to check. The other items just have to exist
            // and be visible.
            if (item->inherits("QQuickImage"))
                QTRY_COMPARE(item->property("status").toInt(), 1); // Image.Ready
        }
        QQuickItem* logo = ScreenTestWindow::itemNamed(root, "headerLogo");
        QTRY_COMPARE(logo->property("status").toInt(), 1);
    }

    void aTouchedTabTakesTheMarker()
    {
        ScreenTestWindow window;
        QQuickItem* root = window.show("UserScreen { width: 480; height: 800 }");
        QVERIFY(root);
        QQuickItem* marker = ScreenTestWindow::itemNamed(root, "tabMarker");
        QQuickItem* search = ScreenTestWindow::itemNamed(root, "searchTab");
        // The five tabs share the width of 480, 96 each. The account tab is number 4, so its
        // marker starts at 384, and search, number 2, puts it at 192.
        QCOMPARE(marker->x(), 4 * 480.0 / 5);
        // The string form is needed because root is a QQuickItem pointer, a type that does not
        // declare screenEvent.
        QSignalSpy events(root, SIGNAL(screenEvent(QString)));
        window.press(search->mapToScene(QPointF(search->width() / 2, search->height() / 2)));
        // Checked before the scheduler moves: the marker answers the touch at once, while the
        // event waits.
        QCOMPARE(marker->x(), 2 * 480.0 / 5);
        fake->scheduler.advance(200);
        QCOMPARE(events.count(), 1);
        QCOMPARE(events.first().first().toString(), QString("homeScreen"));
    }

    void theHelpPointsAtTheFavoritesMapButton()
    {
        // Has to come before the view is loaded, because init() has marked this hint as seen.
        ViewHistory::unregisterView(HelpOverlay::FAVORITES_MAP);
        ScreenTestWindow window;
        QQuickItem* root = window.show("FavoritesScreen { width: 480; height: 800 }");
        QVERIFY(root);
        auto* help = qobject_cast<HelpOverlay*>(ScreenTestWindow::itemNamed(root, "favoritesHelp"));
        QVERIFY(help);
        QQuickItem* button = ScreenTestWindow::itemNamed(root, "favoritesMapButton");
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        // Both points are taken in scene coordinates, since the overlay and the button have
        // different parents. The comparison is polled to let the layout settle.
        QTRY_COMPARE(help->mapToScene(help->anchorPoint()), centre);
        QVERIFY(help->swap());
        QCOMPARE(help->info(), QString("Své oblíbené podniky si můžeš zobrazit na mapě."));
        // A touch on it ends it and reaches nothing below.
        QSignalSpy events(root, SIGNAL(screenEvent(QString)));
        // The touch lands exactly on the map button under the overlay, so zero events proves that
        // the overlay took it.
        window.press(centre);
        QTRY_VERIFY(!ScreenTestWindow::itemNamed(root, "favoritesHelp"));
        QCOMPARE(events.count(), 0);
    }

    // --- the map screen -------------------------------------------------------------------------------

    void theMapScreenShowsTheMapAtOnceAndComesBackFromTheDetail()
    {
        ScreenTestWindow window;
        auto* screen = qobject_cast<MapScreen*>(window.show("MapScreen { width: 480; height: 800 }"));
        QVERIFY(screen);
        // The map is up as soon as the view has loaded, without a call to showMap.
        QVERIFY(screen->mapVisible());
        QTRY_VERIFY(screen->mapView());
        QCOMPARE(AppState::mapView(), screen->mapView());
        // The plain page address, without the pins parameter that the favorites' map adds.
        QCOMPARE(screen->mapView()->property("url").toUrl(), QUrl(ScreenBase::mapPageUrl()));
        QVERIFY(!screen->hasBackArrow());
        QVERIFY(!screen->hasMenu());
        QSignalSpy events(screen, &Screen::screenEvent);
        screen->navigateToDetail("http://127.0.0.1:8080/gm/detail/42");
        QCOMPARE(raised(events), QStringList{"detailScreen"});
        QCOMPARE(AppState::getSelectedDetail(), 42);
        QCOMPARE(AppState::getLastScreenEvent(), QString("mapScreen"));
        // The web view is hidden when the detail opens, so it does not stay over the next screen.
        QVERIFY(!screen->mapView()->property("visible").toBool());
        QVERIFY(!AppState::mapOnReturn);
        // The last part is not a number, so the selected id becomes 0 instead of staying at 42
        // from the step before.
        screen->navigateToDetail("http://127.0.0.1:8080/gm/detail/abc");
        QCOMPARE(AppState::getSelectedDetail(), 0);
    }

    // This map goes back to the home screen, while the favorites' map goes back to the favorites.
    // Both hide the map as they leave.
    void theMapScreensBackKeyLeadsHome()
    {
        ScreenTestWindow window;
        auto* screen = qobject_cast<MapScreen*>(window.show("MapScreen { width: 480; height: 800 }"));
        QVERIFY(screen);
        QSignalSpy events(screen, &Screen::screenEvent);
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
        QCoreApplication::sendEvent(screen, &back);
        QCOMPARE(raised(events), QStringList{"homeScreen"});
        QVERIFY(!screen->mapVisible());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// after the class for its signals and slots to link.
VELMORA_SCREEN_TEST_MAIN_WITH_WEBVIEW(TabbedScreensTest)
#include "TabbedScreens_test.moc"
