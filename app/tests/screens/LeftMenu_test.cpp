/*
 * Drives the real LeftMenu item through a test window and checks its entries, taps, sliding and
 * touch blocking, with a fake platform standing in for device and network. A case first fills the
 * application-wide state (loaded companies, unread news, followed ids, login), then creates the
 * menu over a tap-counting screen, opens it if taps are to land on it, presses scene points and
 * reads back the menu, AppState, the owner's signals and the sent requests. Expected entries are
 * written as one-line strings with placeholders for translated texts, which are filled in only
 * inside the running test. That state is shared by the whole process, so it must be prepared
 * before the menu is shown.
 */
#include "Screen.h"
#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/UnreadCompanyNewsDataContainer.h"
#include "data/constants/MenuConstants.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/push/PushNotificationHelper.h"
#include "fakes/FakePlatform.h"
#include "screen/overlay/LeftMenu.h"
#include "themes/VelmoraTheme.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

// The catalogue every case draws from: company 6 has no name, 9 and 10 are never loaded.
const char* const catalogue = R"([
    {"id": 3, "nazev": "Pekárna U Mostu", "gps_lat": 50.08, "gps_lon": 14.42, "distance": 2.5},
    {"id": 4, "nazev": "Kavárna Luna", "gps_lat": 50.09, "gps_lon": 14.41, "distance": 0.4},
    {"id": 5, "nazev": "Květiny Flora", "gps_lat": 50.10, "gps_lon": 14.40, "distance": 7.1},
    {"id": 6, "gps_lat": 50.11, "gps_lon": 14.39, "distance": 1.0}
])";

// Unread news, listed newest first: 33 belongs to a company not loaded yet, 34 has no text.
const char* const unreadNews = R"([
    {"id": 31, "message": "Fresh rolls until noon", "date": "2026-05-02 09:00:00", "zaznam_id": 3},
    {"id": 33, "message": "Grand opening", "date": "2026-05-01 12:00:00", "zaznam_id": 9},
    {"id": 32, "message": "Open till 22:00 every Friday and Saturday this summer", "date": "2026-05-01 08:00:00", "zaznam_id": 4},
    {"id": 34, "message": "", "date": "2026-04-30 08:00:00", "zaznam_id": 5}
])";

// Builds the body of a successful login answer whose user owns `ids`; an empty list gives an empty
// array, not a missing field. The first name and surname here are the source of "Jan Novák" in
// ownerTop, so change them together.
QString loginReply(const QList<int>& ids)
{
    QJsonArray idList;
    for (int id : ids)
        idList.append(id);
    const QJsonObject user{
        {"id", 5},        {"jmeno", "Jan"}, {"prijmeni", "Novák"}, {"email", "jan@firma.cz"},
        {"token", "t0k"}, {"ids", idList}};
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"success", true}, {"user", user}}).toJson());
}

// "{KEY}" stands for the current language's text of that key.
QString withTexts(QString text)
{
    const ILanguage& t = L::current();
    const QList<std::pair<const char*, QString>> keys{{"SETTINGS", t.SETTINGS()},
                                                      {"LOGIN", t.LOGIN()},
                                                      {"LOGOUT", t.LOGOUT()},
                                                      {"CHANGE_PASSWORD", t.CHANGE_PASSWORD()},
                                                      {"ADD_COMPANY", t.ADD_COMPANY()},
                                                      {"MY_COMPANIES", t.MY_COMPANIES()},
                                                      {"NEWS", t.NEWS()},
                                                      {"FOLLOWING", t.FOLLOWING()},
                                                      {"FOLLOW_SOME_HEADER", t.FOLLOW_SOME_HEADER()},
                                                      {"FOLLOW_SOME_TEXT", t.FOLLOW_SOME_TEXT()}};
    // The braces are part of the search text, so a key matches only as a whole: "{FOLLOWING}" is
    // untouched by the replacement for "FOLLOW_SOME_TEXT". Text without a known placeholder, such
    // as a company name, comes back unchanged.
    for (const auto& [key, value] : keys)
        text.replace(QLatin1Char('{') + QLatin1String(key) + QLatin1Char('}'), value);
    return text;
}

// Qt Test builds the rows of a _data function before init() runs for them, so rows keep their
// placeholders and the test body calls this once its language is set.
QStringList withTexts(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines)
        out.append(withTexts(line));
    return out;
}

// One entry as a line: "#" for a header, the icon (or "-"), the title, " / " and the message, and the ids
// a tap acts on.
QString describe(const MenuItem& item)
{
    // A followed company without icon or message gives "- Květiny Flora fav=5"; a header starts
    // with "#" directly before its icon, as in "#heart_full {NEWS}".
    QString line = (item.header() ? "#" : "") + (item.textureName().isEmpty() ? "-" : item.textureName()) +
                   " " + item.title();
    if (!item.message().isEmpty())
        line += " / " + item.message();
    // An id of -1 means the entry has none of that kind and adds nothing to the line. A news entry
    // carries two ids, the company's and its own: "fav=4 news=32".
    if (item.favoriteID() != -1)
        line += QString(" fav=%1").arg(item.favoriteID());
    if (item.editID() != -1)
        line += QString(" edit=%1").arg(item.editID());
    if (item.newsID() != -1)
        line += QString(" news=%1").arg(item.newsID());
    return line;
}

// These lists are the fixed start of the menu for a guest and for a logged-in user; the rows below
// append the sections that depend on data. Their order is checked, since whole lists are compared.
const QStringList guestTop{"password {SETTINGS}", "login {LOGIN}"};
const QStringList ownerTop{"password {SETTINGS}", "#user Jan Novák", "login {LOGOUT}",
                           "password {CHANGE_PASSWORD}", "plus {ADD_COMPANY}"};
const QStringList followSome{"#heart_empty {FOLLOW_SOME_HEADER} / {FOLLOW_SOME_TEXT}"};

} // namespace

class LeftMenuTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    // The menu inside this window is given a plain pointer to `owner`, so the window has to go
    // before the owner does.
    std::unique_ptr<ScreenTestWindow> view;
    std::unique_ptr<Screen> owner;

    // The reply is registered before logIn() so that deliver() has an answer to hand over. A
    // failing QVERIFY leaves only this helper: the test is marked as failed, but the caller
    // carries on.
    void logInOwning(const QList<int>& ids)
    {
        fake->http.replyTo("/checkUserHash.2.0.1.php", loginReply(ids));
        AppState::logIn("jan@firma.cz", "heslo");
        QVERIFY(fake->http.deliver());
        QVERIFY(AppState::loggedIn());
    }

    // Call this before showMenu(), so the menu is created over finished data. Ids in `owned` or
    // `followed` that the catalogue lacks, such as 9 and 10, play the part of companies still
    // loading. `owned` has no effect for a guest, because it travels only in the login reply.
    void setUpSession(bool loggedIn, const QList<int>& owned, bool withNews, const QList<int>& followed)
    {
        CompanyDataContainer::defaultInstance().feed(QJsonDocument::fromJson(catalogue).array());
        if (loggedIn)
            logInOwning(owned);
        if (withNews)
            UnreadCompanyNewsDataContainer::defaultInstance().feed(
                QJsonDocument::fromJson(unreadNews).array());
        for (int id : followed)
            AppState::pushFavorite(id);
    }

    // The menu's view over a white screen of the stage's size that counts the taps reaching it (with a tap
    // handler, as the list rows take theirs); the menu's owner is `owner`.
    LeftMenu* showMenu()
    {
        // The size is read from the fake device at this moment, so a case that wants another
        // resolution or dpi must set it before calling showMenu().
        const QSize stage(fake->device.screenResolution().width(), AppState::getStageHeight());
        view = std::make_unique<ScreenTestWindow>(stage);
        // The views' module lives in the resources; Qt 6.4 does not look there by itself.
        view->engine().addImportPath(QStringLiteral("qrc:/qt/qml"));
        // LeftMenu is declared after screenUnder and is therefore stacked above it: a press
        // reaches the counter only where the menu lets it through.
        QQuickItem* root = view->show(QStringLiteral("Rectangle {\n"
                                                     "    width: %1; height: %2; color: '#FFFFFF'\n"
                                                     "    Item {\n"
                                                     "        objectName: 'screenUnder'\n"
                                                     "        property int taps: 0\n"
                                                     "        anchors.fill: parent\n"
                                                     "        TapHandler { onTapped: parent.taps++ }\n"
                                                     "    }\n"
                                                     "    LeftMenu { objectName: 'menu' }\n"
                                                     "}\n")
                                          .arg(stage.width())
                                          .arg(stage.height())
                                          .toUtf8());
        // Null is passed on when the QML does not load or the menu is not found, which is why each
        // caller checks the result with QVERIFY before using it.
        if (!root)
            return nullptr;
        auto* menu = view->find<LeftMenu>("menu");
        if (menu)
            menu->setOwner(owner.get());
        return menu;
    }

    static QStringList described(const LeftMenu& menu)
    {
        QStringList lines;
        for (const MenuItem& item : menu.items())
            lines.append(describe(item));
        return lines;
    }

    // Gives the first entry with that title, or -1. Titles can repeat, as a company may be listed
    // under its owner, its news and the followed places; the earliest section then wins.
    static int indexOf(const LeftMenu& menu, const QString& title)
    {
        for (int i = 0; i < menu.items().size(); ++i)
            if (menu.items().at(i).title() == title)
                return int(i);
        return -1;
    }

    // Repeater delegates are only the column's child items, not its QObject children.
    static QQuickItem* itemNamed(QQuickItem* item, const QString& name)
    {
        // Searches depth first, the item itself before its children, and returns null when nothing
        // in the subtree has the name.
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = itemNamed(child, name))
                return found;
        return nullptr;
    }

    // Null means that no entry is drawn at that index, which entries() also uses to show that
    // there is none past the last.
    QQuickItem* entryView(int index) const
    {
        return itemNamed(view->window().contentItem(), QString("entry%1").arg(index));
    }

    // Presses the item's centre in scene coordinates, so the item must exist and already be where
    // it will stay. Hence the tests call openFully() first: during the slide the computed point
    // would be out of date.
    void tapItem(QQuickItem* item) { view->press(item->mapToScene(item->boundingRect().center())); }

    // Opens the menu and waits until the opening has ended.
    static void openFully(LeftMenu& menu)
    {
        menu.open();
        // The hider shows only when the slide in has finished, so it serves as the end signal. A
        // timeout returns from this helper alone and the calling test goes on, already failed.
        QTRY_VERIFY_WITH_TIMEOUT(menu.hiderVisible(), 5000);
    }

private slots:
    // Runs before every data row, not just once per test, so no row sees the platform, language or
    // owner of the one before.
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        L::reset();
        owner = std::make_unique<Screen>();
    }

    // Runs after failed rows too. The window goes first because its menu still refers to the
    // owner, and the platform last because the other two were created while it was in place.
    void cleanup()
    {
        view.reset();
        owner.reset();
        fake.reset();
    }

    // The values of a row are streamed in the order of the columns, and their types must match
    // exactly; this is why empty lists are spelled QList<int>{}.
    void entries_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QList<int>>("owned");
        QTest::addColumn<bool>("withNews");
        QTest::addColumn<QList<int>>("followed");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("guest, no news, nothing followed")
            << false << QList<int>{} << false << QList<int>{} << guestTop + followSome;
        // The news is fed as 31, 33, 32, 34. Reversed that is 34, 32, 33, 31; 34 drops out for its
        // empty text and 33 because company 9 is not loaded, which leaves 32 and 31. News alone
        // does not remove the hint to follow something.
        QTest::newRow("guest with news: oldest first, loaded companies only")
            << false << QList<int>{} << true << QList<int>{}
            << guestTop +
                   QStringList{
                       "#heart_full {NEWS}",
                       "- Kavárna Luna / Open till 22:00 every Friday and Saturday this summer fav=4 news=32",
                       "- Pekárna U Mostu / Fresh rolls until noon fav=3 news=31"} +
                   followSome;
        // Of 5, 3, 9, 6, 4, company 9 is not loaded and 6 has no name. The rest are sorted by
        // distance: 4 (0.4), 3 (2.5), 5 (7.1).
        QTest::newRow("guest following: nearest first, loading and nameless places left out")
            << false << QList<int>{} << false << QList<int>{5, 3, 9, 6, 4}
            << guestTop + QStringList{"#heart_empty {FOLLOWING}", "- Kavárna Luna fav=4",
                                      "- Pekárna U Mostu fav=3", "- Květiny Flora fav=5"};
        // The header stays even with nothing to list, and the hint is absent: what counts is
        // whether any id is followed, not whether its company is loaded.
        QTest::newRow("guest following only companies still loading")
            << false << QList<int>{} << false << QList<int>{9, 10}
            << guestTop + QStringList{"#heart_empty {FOLLOWING}"};
        QTest::newRow("owner without companies")
            << true << QList<int>{} << false << QList<int>{} << ownerTop + followSome;
        // Unlike the followed section, the owner's section has no header until at least one of the
        // owned companies is loaded, so the result equals that of the row above.
        QTest::newRow("owner whose companies are still loading")
            << true << QList<int>{10} << false << QList<int>{} << ownerTop + followSome;
        // Company 3 appears in three sections with different ids, so a tap on each means something
        // else: edit=3 as an owned place, fav=3 news=31 as news, fav=3 as a followed one. The
        // owned id 10 is skipped without hiding the loaded ones.
        QTest::newRow("owner with companies, news and followed")
            << true << QList<int>{4, 10, 3} << true << QList<int>{3}
            << ownerTop +
                   QStringList{
                       "#lookup {MY_COMPANIES}",
                       "- Kavárna Luna edit=4",
                       "- Pekárna U Mostu edit=3",
                       "#heart_full {NEWS}",
                       "- Kavárna Luna / Open till 22:00 every Friday and Saturday this summer fav=4 news=32",
                       "- Pekárna U Mostu / Fresh rolls until noon fav=3 news=31",
                       "#heart_empty {FOLLOWING}",
                       "- Pekárna U Mostu fav=3"};
    }

    void entries()
    {
        QFETCH(bool, loggedIn);
        QFETCH(QList<int>, owned);
        QFETCH(bool, withNews);
        QFETCH(QList<int>, followed);
        QFETCH(QStringList, expected);
        setUpSession(loggedIn, owned, withNews, followed);

        LeftMenu* menu = showMenu();
        QVERIFY(menu);
        QCOMPARE(described(*menu), withTexts(expected));

        // The view draws every entry, each as wide as the panel, then the version line.
        const double panelWidth = menu->stageWidth() - 50 * AppState::getScale();
        // Compares the drawn delegates with the model one by one, as the list above could be right
        // while the view shows something else.
        for (int i = 0; i < menu->items().size(); ++i) {
            QQuickItem* entry = entryView(int(i));
            QVERIFY2(entry, qPrintable(QString("entry %1 is not drawn").arg(i)));
            QCOMPARE(entry->property("title").toString(), menu->items().at(i).title());
            QCOMPARE(entry->property("header").toBool(), menu->items().at(i).header());
            QCOMPARE(entry->width(), panelWidth);
        }
        // The index just past the last entry must find nothing, so no surplus delegate is drawn.
        QVERIFY(!entryView(int(menu->items().size())));
        QCOMPARE(view->find<QQuickItem>("version")->property("text").toString(), QString("Version: 2.0.5"));
    }

    // An empty `event` or `request` means that the tap must cause none. A `selected` of -1 and an
    // `edited` of 0 are the values when no company was chosen.
    void tapOnEntry_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("edited");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("lastScreenEvent");

        const QString none;
        QTest::newRow("settings") << false << "{SETTINGS}"
                                  << "settingsScreen" << -1 << 0 << none << "mapScreen";
        QTest::newRow("login") << false << "{LOGIN}"
                               << "loginScreen" << -1 << 0 << none << "mapScreen";
        QTest::newRow("change password") << true << "{CHANGE_PASSWORD}"
                                         << "changePassScreen" << -1 << 0 << none << "mapScreen";
        QTest::newRow("add company") << true << "{ADD_COMPANY}"
                                     << "newItemScreen" << -1 << 0 << none << "mapScreen";
        QTest::newRow("own company") << true << "Kavárna Luna"
                                     << "editItemHubScreen" << -1 << 4 << none << "mapScreen";
        // A news tap does two things: it opens the detail of the company (3) and sends one request
        // with the device token and the id of the news (31), not of the company.
        QTest::newRow("news") << false << "Pekárna U Mostu"
                              << "detailScreen" << 3 << 0 << "/push_read.php?device=dev-1&id_notifikace=31"
                              << "homeScreen";
        // Leads to the same screen as a news tap but sends nothing. Both change the last screen
        // event from "mapScreen" to "homeScreen", while the other entries leave it alone.
        QTest::newRow("followed company") << false << "Květiny Flora"
                                          << "detailScreen" << 5 << 0 << none << "homeScreen";
        // Headers are drawn like entries but must not react: no signal, no request and no changed
        // id.
        QTest::newRow("user header") << true << "Jan Novák" << none << -1 << 0 << none << "mapScreen";
        QTest::newRow("my companies header")
            << true << "{MY_COMPANIES}" << none << -1 << 0 << none << "mapScreen";
        QTest::newRow("news header") << false << "{NEWS}" << none << -1 << 0 << none << "mapScreen";
        QTest::newRow("following header") << false << "{FOLLOWING}" << none << -1 << 0 << none << "mapScreen";
    }

    void tapOnEntry()
    {
        QFETCH(bool, loggedIn);
        QFETCH(QString, title);
        QFETCH(QString, event);
        QFETCH(int, selected);
        QFETCH(int, edited);
        QFETCH(QString, request);
        QFETCH(QString, lastScreenEvent);
        // This token is the device value in the request expected by the "news" row.
        PushNotificationHelper::setToken("dev-1");
        // The owner's company 4 is also followed, so only 5 is a followed entry of its own title.
        setUpSession(loggedIn, {4}, !loggedIn, {5});
        // A known starting value, so that a row expecting "mapScreen" proves the tap left it
        // untouched.
        AppState::setLastScreenEvent("mapScreen");

        LeftMenu* menu = showMenu();
        QVERIFY(menu);
        openFully(*menu);
        const int index = indexOf(*menu, withTexts(title));
        QVERIFY2(index >= 0, qPrintable("no entry " + withTexts(title)));
        // The spy starts after the opening, so it records only what the tap emits.
        QSignalSpy events(owner.get(), &Screen::screenEvent);
        // Logging in has already sent a request for the owner rows. Remembering the count lets
        // mid(sentBefore) below keep just those caused by the tap.
        const int sentBefore = int(fake->http.requests().size());

        tapItem(entryView(index));

        // Checked without waiting, so the signal, the state changes and the request must all
        // happen while the press is being handled.
        QCOMPARE(events.count(), event.isEmpty() ? 0 : 1);
        if (!event.isEmpty())
            QCOMPARE(events.at(0).at(0).toString(), event);
        QCOMPARE(AppState::getSelectedDetail(), selected);
        QCOMPARE(AppState::getEditedId(), edited);
        QCOMPARE(fake->http.targets().mid(sentBefore),
                 request.isEmpty() ? QStringList() : QStringList{request});
        QCOMPARE(AppState::getLastScreenEvent(), lastScreenEvent);
    }

    void logoutFromTheMenuLeavesItClosedWithGuestEntries()
    {
        setUpSession(true, {4}, false, {});
        LeftMenu* menu = showMenu();
        QVERIFY(menu);
        openFully(*menu);

        tapItem(entryView(indexOf(*menu, L::current().LOGOUT())));

        // Logging out puts the menu away at once instead of sliding it: position, opacity and
        // flattening already have their final values here, with no wait between.
        QVERIFY(!AppState::loggedIn());
        QCOMPARE(menu->state(), MenuConstants::STATE_CLOSED);
        QCOMPARE(menu->x(), -double(menu->stageWidth()));
        QCOMPARE(menu->opacity(), 0.0);
        QVERIFY(!menu->hiderVisible());
        QVERIFY(menu->flattened());
        QCOMPARE(described(*menu), withTexts(guestTop + followSome));
        // The model has changed, but its delegates may follow later, hence the wait. Index 1 held
        // the user header before and holds the login entry for a guest.
        QTRY_COMPARE_WITH_TIMEOUT(entryView(1)->property("title").toString(), L::current().LOGIN(), 5000);

        // The next toggle opens it with those entries.
        menu->toggle();
        QCOMPARE(menu->state(), MenuConstants::STATE_OPEN);
        QTRY_COMPARE_WITH_TIMEOUT(menu->x(), 0.0, 5000);
        QCOMPARE(described(*menu), withTexts(guestTop + followSome));
    }

    // Pins down the order of changes that other code can observe. The state switches at the start
    // of either slide, whereas flattened() is true only when the menu rests closed and
    // hiderVisible() only when it rests open.
    void toggleChangesTheStateAsTheAnimationStarts()
    {
        LeftMenu* menu = showMenu();
        QVERIFY(menu);
        QCOMPARE(menu->state(), MenuConstants::STATE_CLOSED);
        QCOMPARE(menu->x(), -double(menu->stageWidth()));
        QVERIFY(menu->flattened());

        menu->toggle();
        QCOMPARE(menu->state(), MenuConstants::STATE_OPEN);
        QVERIFY(!menu->flattened());
        QVERIFY(!menu->hiderVisible());
        // No event has been processed since toggle(), so the panel has not arrived yet; the waits
        // that follow let the animation run.
        QVERIFY(menu->x() < 0);
        QTRY_COMPARE_WITH_TIMEOUT(menu->x(), 0.0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(menu->opacity(), 1.0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(menu->hiderVisible(), 5000);
        QVERIFY(!menu->flattened());

        menu->toggle();
        QCOMPARE(menu->state(), MenuConstants::STATE_CLOSED);
        // The hider goes as soon as closing begins, but the menu stays unflattened until it has
        // left the stage.
        QVERIFY(!menu->hiderVisible());
        QVERIFY(!menu->flattened());
        QTRY_COMPARE_WITH_TIMEOUT(menu->x(), -double(menu->stageWidth()), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(menu->opacity(), 0.0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(menu->flattened(), 5000);
        QCOMPARE(menu->state(), MenuConstants::STATE_CLOSED);
    }

    void closes_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("back arrow") << "backArrow";
        QTest::newRow("hider") << "hider";
    }

    // Each control must close the menu within the press itself; only the slide that follows is
    // waited for.
    void closes()
    {
        QFETCH(QString, control);
        LeftMenu* menu = showMenu();
        QVERIFY(menu);
        openFully(*menu);

        tapItem(view->find<QQuickItem>(control));

        QCOMPARE(menu->state(), MenuConstants::STATE_CLOSED);
        QTRY_COMPARE_WITH_TIMEOUT(menu->x(), -double(menu->stageWidth()), 5000);
    }

    void touchesOnTheOpenPanelStayInTheMenu()
    {
        LeftMenu* menu = showMenu();
        QVERIFY(menu);
        openFully(*menu);
        QObject* screenUnder = view->find<QObject>("screenUnder");
        // Beside the logo, and below the version line.
        const QList<QPointF> points{{menu->panelWidth() - 10, menu->headerHeight() / 2.0},
                                    {menu->panelWidth() / 2, menu->stageHeight() - 10.0}};

        for (const QPointF& point : points)
            view->press(point);
        // The same two points are pressed again once the menu is gone and then count 2. Without
        // that second half, a zero here could also mean that the points miss the screen
        // altogether.
        QCOMPARE(screenUnder->property("taps").toInt(), 0);

        menu->close();
        QTRY_VERIFY_WITH_TIMEOUT(menu->flattened(), 5000);
        for (const QPointF& point : points)
            view->press(point);
        QCOMPARE(screenUnder->property("taps").toInt(), int(points.size()));
    }

    // Nothing under the menu reacts while any of it is on the stage: not under an entry, not under the
    // strip beside it, not beside the panel while it slides in or out.
    void noTouchReachesTheScreenUnderTheMenu_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("an entry") << "entry";
        QTest::newRow("the strip beside the open panel") << "hider";
        QTest::newRow("beside the panel while it opens") << "opening";
        QTest::newRow("beside the panel while it closes") << "closing";
    }
    void noTouchReachesTheScreenUnderTheMenu()
    {
        QFETCH(QString, where);
        LeftMenu* menu = showMenu();
        QVERIFY(menu);
        QObject* screenUnder = view->find<QObject>("screenUnder");
        // Five pixels from the right edge, halfway down: the panel is narrower than the stage, so
        // even when fully open it does not cover this point.
        const QPointF besideThePanel(menu->stageWidth() - 5.0, menu->stageHeight() / 2.0);
        if (where == "opening") {
            menu->open();
            // Waits until the menu is more than halfway in, then makes sure the hider is not there
            // yet, so the press falls in the middle of the slide and cannot be stopped by the
            // hider.
            QTRY_VERIFY_WITH_TIMEOUT(menu->x() > -menu->stageWidth() / 2.0, 5000);
            QVERIFY(!menu->hiderVisible());
            view->press(besideThePanel);
        } else {
            openFully(*menu);
            if (where == "entry") {
                tapItem(entryView(indexOf(*menu, L::current().SETTINGS())));
            } else if (where == "hider") {
                view->press(besideThePanel);
                QCOMPARE(menu->state(), MenuConstants::STATE_CLOSED);
            } else {
                // Pressed as the slide out begins: no event has run since, so the panel is still on the
                // stage however busy the machine is.
                menu->close();
                QVERIFY(menu->x() > -menu->stageWidth());
                QCOMPARE(menu->state(), MenuConstants::STATE_CLOSED);
                view->press(besideThePanel);
            }
        }
        QCOMPARE(screenUnder->property("taps").toInt(), 0);

        // Once the menu is off the stage the screen takes its touches again.
        if (menu->state() == MenuConstants::STATE_OPEN)
            menu->close();
        QTRY_COMPARE_WITH_TIMEOUT(menu->x(), -double(menu->stageWidth()), 5000);
        view->press(besideThePanel);
        // Exactly one tap: the earlier press is not delivered late, and this point does reach the
        // screen when nothing lies over it.
        QCOMPARE(screenUnder->property("taps").toInt(), 1);
    }

    // The row names become part of the picture's file name, so keep them unique and usable in a
    // path.
    void screenshot_data()
    {
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QSize>("resolution");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("loggedIn");

        QTest::newRow("android-guest") << "Android Linux" << QSize(1080, 1920) << 480.0 << "cs" << false;
        QTest::newRow("android-owner") << "Android Linux" << QSize(1080, 1920) << 480.0 << "cs" << true;
        QTest::newRow("ios-guest") << "iOS Apple" << QSize(750, 1334) << 326.0 << "en" << false;
        QTest::newRow("ios-owner") << "iOS Apple" << QSize(750, 1334) << 326.0 << "en" << true;
    }

    // The open menu as a user sees it, written to screenshots/ beside the test.
    void screenshot()
    {
        QFETCH(QString, manufacturer);
        QFETCH(QSize, resolution);
        QFETCH(double, dpi);
        QFETCH(QString, language);
        QFETCH(bool, loggedIn);
        // The device is changed before anything reads it for this case: L::reset() comes after the
        // language because init() has already run it with the default one, and showMenu() later
        // takes the stage size from the resolution.
        fake->device.m_manufacturer = manufacturer;
        fake->device.m_language = language;
        L::reset();
        fake->device.m_resolution = resolution;
        fake->device.m_dpi = dpi;
        setUpSession(loggedIn, {4, 3}, true, {3, 5, 4});

        LeftMenu* menu = showMenu();
        QVERIFY(menu);
        openFully(*menu);
        const QImage shot = view->window().grabWindow();
        QCOMPARE(shot.size(), QSize(resolution.width(), AppState::getStageHeight()));

        // The panel's colour (the accent that the entries' white text reads on) at 95 % over the white
        // screen, the hider's at 50 % beside it.
        const auto near = [](QColor actual, QColor expected) {
            // Allows each channel to be off by 3, which absorbs rounding in the blending of
            // translucent layers.
            return std::abs(actual.red() - expected.red()) <= 3 &&
                   std::abs(actual.green() - expected.green()) <= 3 &&
                   std::abs(actual.blue() - expected.blue()) <= 3;
        };
        const int panelWidth = int(menu->panelWidth());
        // Sampled 4 px inside the panel's right edge; the hider is sampled 4 px outside it, so
        // both readings depend on panelWidth() being the true edge.
        const QColor panel = shot.pixelColor(panelWidth - 4, 2);
        const QColor accent = QColor::fromRgb(VelmoraTheme::ACCENT);
        // Blends one channel over white: 0 becomes 12.75, rounded to 13, 100 becomes 108 and 255
        // stays 255.
        const auto over95 = [](int channel) { return int(std::lround(channel * 0.95 + 255 * 0.05)); };
        QVERIFY2(near(panel, QColor(over95(accent.red()), over95(accent.green()), over95(accent.blue()))),
                 qPrintable(panel.name()));
        const QColor hider = shot.pixelColor(panelWidth + 4, shot.height() / 2);
        // At 50 % over white a channel of 17 gives (17 + 255) / 2 = 136.
        QVERIFY2(near(hider, QColor(136, 136, 136)), qPrintable(hider.name()));

        const QString dir = QCoreApplication::applicationDirPath() + "/screenshots";
        // mkpath() also succeeds when the directory exists, so repeated runs work and replace the
        // earlier pictures.
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(shot.save(dir + "/LeftMenu-" + QTest::currentDataTag() + ".png"));
    }
};

// Supplies main() with the application object that the window needs. The .moc include must follow
// the class, because Q_OBJECT is used in a source file and its generated code needs the full
// definition.
QTEST_MAIN(LeftMenuTest)
#include "LeftMenu_test.moc"
