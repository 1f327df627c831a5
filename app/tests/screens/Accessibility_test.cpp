#include "Main.h"
#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "data/LocalStore.h"
#include "data/ViewHistory.h"
#include "data/languages/L.h"
#include "fakes/OwnerFixture.h"
#include "screen/ScreenBase.h"
#include "screen/overlay/TutorialOverlay.h"
#include "themes/VelmoraTheme.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlProperty>
#include <QRegularExpression>
#include <QTest>
#include <memory>

namespace {

// What a screen reader needs of a control: a role that says what it is and a name that says what it does.
bool described(QQuickItem* item)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    if (!accessible)
        return false;
    const QAccessible::Role role = accessible->role();
    return role != QAccessible::NoRole && role != QAccessible::Pane && role != QAccessible::Client &&
           !accessible->text(QAccessible::Name).trimmed().isEmpty();
}

bool hasTapHandler(const QQuickItem* item)
{
    for (const QObject* child : item->children()) {
        if (child->inherits("QQuickTapHandler"))
            return true;
    }
    return false;
}

// A list's delegates are the items of its content item, but for its header, footer and highlight.
bool isListDelegate(const QQuickItem* item)
{
    const QQuickItem* content = item->parentItem();
    const QQuickItem* list = content ? content->parentItem() : nullptr;
    if (!list || !list->inherits("QQuickItemView") || list->property("contentItem").value<QQuickItem*>() != content)
        return false;
    return item != list->property("headerItem").value<QQuickItem*>() &&
           item != list->property("footerItem").value<QQuickItem*>() &&
           item != list->property("highlightItem").value<QQuickItem*>();
}

// Something a finger or the keyboard can act on. Scroll containers take drags but are no control.
bool interactive(const QQuickItem* item)
{
    if (item->inherits("QQuickFlickable") || item->inherits("QQuickScrollBar") || item->inherits("QQuickScrollView"))
        return false;
    // A text takes presses only for the links in it, or when a tap handler makes it a control.
    if (item->inherits("QQuickText"))
        return hasTapHandler(item) || item->property("text").toString().contains(QLatin1String("<a "));
    return item->inherits("QQuickMouseArea") || hasTapHandler(item) || item->inherits("QQuickAbstractButton") ||
           item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit") ||
           item->inherits("QQuickComboBox") || isListDelegate(item) ||
           item->acceptedMouseButtons() != Qt::NoButton;
}

// Taken out of what a screen reader reads: a catcher that only keeps touches from the screen under it.
bool ignored(QQuickItem* item)
{
    const QQmlProperty property(item, QStringLiteral("Accessible.ignored"), qmlContext(item));
    return property.isValid() && property.read().toBool();
}

// A touch area that fills a visual leaves the description to that visual.
bool describedHere(QQuickItem* item)
{
    if (ignored(item))
        return true;
    if (described(item))
        return true;
    const bool area = item->inherits("QQuickMouseArea") || item->inherits("QQuickTextInput") ||
                      item->inherits("QQuickTextEdit");
    return area && item->parentItem() && described(item->parentItem());
}

QString pathOf(const QQuickItem* item)
{
    QStringList names;
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        QString name = QString::fromLatin1(at->metaObject()->className());
        name.remove(QRegularExpression(QStringLiteral("_QML.*$")));
        if (!at->objectName().isEmpty())
            name += QLatin1Char('#') + at->objectName();
        names.prepend(name);
        if (names.size() == 4)
            break;
    }
    return names.join(QLatin1String(" > "));
}

// Every shown control under `root` that a screen reader could not tell about.
void collectUndescribed(QQuickItem* root, QStringList& found)
{
    if (!root->isVisible() || root->opacity() == 0)
        return;
    if (interactive(root) && root->isEnabled() && !describedHere(root))
        found.append(pathOf(root));
    // A control's inner parts (a switch's knob, a field's placeholder) are read as the control.
    if (root->inherits("QQuickAbstractButton") || root->inherits("QQuickComboBox") ||
        root->inherits("QQuickTextInput"))
        return;
    for (QQuickItem* child : root->childItems())
        collectUndescribed(child, found);
}

QJsonObject listed(int id, const QString& name, double distance, int rating, const QString& offer)
{
    return {{"id", id},          {"nazev", name},        {"kategorie", "Pekárna"}, {"distance", distance},
            {"hodnoceni", rating}, {"nabidkaText", offer}, {"gps_lat", 50.08},     {"gps_lon", 14.42}};
}

} // namespace

// Every screen of the navigator, in each offered language, read as a screen reader reads it: each control
// a finger can press or the keyboard reach has a role and a name.
class AccessibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    std::unique_ptr<ScreenTestWindow> window;

    // The state the tour reaches each screen in: an owner logged in, editing their company 12, which is
    // also the selected company and a followed one; a list of companies around.
    void arrange(const QString& language, bool tutorialSeen = true)
    {
        fake = std::make_unique<FakePlatform>();
        fake->useDevice(QStringLiteral("Android Linux"), {480, 800}, 240);
        L::setCurrentLanguage(language);
        if (tutorialSeen)
            ViewHistory::registerView(TutorialOverlay::VIEW_NAME);
        OwnerFixture::logIn(*fake);
        const QJsonArray catalogue{
            OwnerFixture::company({{"hodnoceni", 3}, {"distance", 0.3}}),
            listed(20, "Kavárna U Mostu", 0.4, 4, "Espresso za 39 Kč"),
            listed(21, "Květinářství Lilie", 1.2, 0, ""),
        };
        OwnerFixture::storeCatalogue(catalogue);
        AppState::store().set("favorites", QJsonArray{OwnerFixture::companyId});
        AppState::getFavorites();
        AppState::selectDetail(OwnerFixture::companyId);
        AppState::setEditedId(OwnerFixture::companyId);
    }

    QQuickItem* showScreen(const QString& id)
    {
        window = std::make_unique<ScreenTestWindow>(QSize(480, 800));
        VelmoraTheme::install(window->engine());
        QQuickItem* shown = window->showView(Main::viewOf(id));
        if (!shown)
            return nullptr;
        // What the screen asks for at its start (opening hours, news, the map picture) stays unanswered:
        // the controls are there before it comes.
        fake->http.replyTo(QStringLiteral("/api/get/opening-hours/"), QStringLiteral(R"({"success":"true","data":[]})"));
        fake->http.deliverAll();
        QTest::qWait(50);
        return shown;
    }

    QStringList undescribed() const
    {
        QStringList found;
        collectUndescribed(window->window().contentItem(), found);
        return found;
    }

private slots:
    void initTestCase()
    {
        // As when a screen reader runs: the kit's controls then describe themselves too.
        QAccessible::setActive(true);
    }

    void cleanup()
    {
        window.reset();
        L::reset();
        fake.reset();
    }

    void everyControlOfEveryScreenHasARoleAndAName_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("landmark"); // a control the screen shows in this state: it was built
        // Each screen with the control that shows it was reached with its content.
        const QHash<QString, QString> landmarks{
            {Main::WAITING_SCREEN, QString()},
            {Main::HOME_SCREEN, "listRow"},
            {Main::DETAIL_SCREEN, "followHeart"},
            {Main::MAP_SCREEN, "leftHalf"},
            {Main::FAVORITES_SCREEN, "refreshButton"},
            {Main::LOGIN_SCREEN, "loginButton"},
            {Main::REGISTRATION_SCREEN, "termsSwitch"},
            {Main::CHANGE_PASS_SCREEN, "changeButton"},
            {Main::USER_SCREEN, "userButton0"},
            {Main::USER_LIST_SCREEN, "listRow"},
            {Main::SETTINGS_SCREEN, "languagePicker"},
            {Main::EDIT_ITEM_HUB_SCREEN, "tile_sendPush"},
            {Main::EDIT_BASIC_INFO_SCREEN, "descriptionInput"},
            {Main::EDIT_CONTACTS_SCREEN, "phoneInput"},
            {Main::EDIT_SOCIAL_SCREEN, "facebookInput"},
            {Main::EDIT_COMPANY_ADDRESS_SCREEN, "refreshGpsButton"},
            {Main::EDIT_OPENING_HOURS_SCREEN, "until6"},
            {Main::EDIT_COMPANY_PICTURE_SCREEN, "cameraButton"},
            {Main::EDIT_COMPANY_OFFER_SCREEN, "offerInput"},
            {Main::SEND_PUSH_SCREEN, "messageInput"},
            {Main::ACTIVATE_PREMIUM_SCREEN, "sendButton"},
            {Main::NEW_ITEM_SCREEN, "jobsSwitch"},
            {Main::FAVORITES_MAP_SCREEN, "rightHalf"},
        };
        for (const QString& language : {L::CZECH, L::ENGLISH}) {
            for (const Main::ScreenEntry& entry : Main::screens()) {
                QTest::addRow("%s %s", qPrintable(language), qPrintable(entry.id))
                    << language << entry.id << landmarks.value(entry.id, QStringLiteral("(no landmark)"));
            }
        }
    }

    void everyControlOfEveryScreenHasARoleAndAName()
    {
        QFETCH(QString, language);
        QFETCH(QString, screen);
        QFETCH(QString, landmark);
        arrange(language);
        QVERIFY2(!Main::viewOf(screen).isEmpty(), "every registered screen has a view");
        QVERIFY(showScreen(screen));
        if (!landmark.isEmpty()) {
            QQuickItem* shownLandmark = ScreenTestWindow::itemNamed(window->window().contentItem(), landmark);
            QVERIFY2(shownLandmark && shownLandmark->isVisible(), qPrintable(landmark));
        }
        const QStringList missing = undescribed();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // What a screen reader says: a row in one go, the stars as a score, the heart as its state, icons by
    // what they do; in the interface language.
    void namesSayWhatTheControlsAre_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        const QString en = L::ENGLISH;
        const QString cs = L::CZECH;
        QTest::newRow("en row") << en << Main::HOME_SCREEN << "listRow" << "Pekárna, 300 m, rated 3 of 5, Koláče";
        QTest::newRow("cs row") << cs << Main::HOME_SCREEN << "listRow" << "Pekárna, 300 m, hodnocení 3 z 5, Koláče";
        QTest::newRow("en stars") << en << Main::DETAIL_SCREEN << "ratingStars" << "rated 3 of 5";
        QTest::newRow("cs stars") << cs << Main::DETAIL_SCREEN << "ratingStars" << "hodnocení 3 z 5";
        QTest::newRow("en heart, followed") << en << Main::DETAIL_SCREEN << "followHeart" << "Following";
        QTest::newRow("cs heart, followed") << cs << Main::DETAIL_SCREEN << "followHeart" << "Sledováno";
        QTest::newRow("en back") << en << Main::DETAIL_SCREEN << "backArrow" << "Back";
        QTest::newRow("cs back") << cs << Main::DETAIL_SCREEN << "backArrow" << "Zpět";
        QTest::newRow("en menu") << en << Main::HOME_SCREEN << "menuButton" << "Menu";
        QTest::newRow("cs menu") << cs << Main::HOME_SCREEN << "menuButton" << "Nabídka";
        QTest::newRow("en call") << en << Main::DETAIL_SCREEN << "phoneRow" << "Call";
        QTest::newRow("cs map") << cs << Main::HOME_SCREEN << "rightHalf" << "Mapa firem";
    }

    void namesSayWhatTheControlsAre()
    {
        QFETCH(QString, language);
        QFETCH(QString, screen);
        QFETCH(QString, control);
        QFETCH(QString, name);
        arrange(language);
        QVERIFY(showScreen(screen));
        QQuickItem* item = ScreenTestWindow::itemNamed(window->window().contentItem(), control);
        QVERIFY2(item, qPrintable(control));
        // A row of icon and value names the icon.
        if (QQuickItem* icon = item->childItems().value(0); icon && !described(item))
            item = icon;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    // The heart says what a press does before the company is followed, and what it is after.
    void theHeartSaysFollowUntilFollowed()
    {
        arrange(L::ENGLISH);
        AppState::store().set("favorites", QJsonArray{});
        AppState::getFavorites();
        QVERIFY(showScreen(Main::DETAIL_SCREEN));
        QQuickItem* heart = ScreenTestWindow::itemNamed(window->window().contentItem(), "followHeart");
        QVERIFY(heart);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(heart);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Follow"));
        QVERIFY(!accessible->state().checked);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(accessible->text(QAccessible::Name), QStringLiteral("Following"));
        QVERIFY(accessible->state().checked);
    }

    // What the frame lays over a screen: the left menu with an owner's entries, the search overlay; and
    // the tutorial over the home screen of a first start.
    void everyControlOfTheFramesOverlaysHasARoleAndAName_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("overlay");
        for (const QString& language : {L::CZECH, L::ENGLISH}) {
            QTest::addRow("%s left menu", qPrintable(language)) << language << "leftMenu";
            QTest::addRow("%s search", qPrintable(language)) << language << "search";
            QTest::addRow("%s tutorial", qPrintable(language)) << language << "tutorial";
        }
    }

    void everyControlOfTheFramesOverlaysHasARoleAndAName()
    {
        QFETCH(QString, language);
        QFETCH(QString, overlay);
        arrange(language, overlay != QLatin1String("tutorial"));
        auto* home = qobject_cast<ScreenBase*>(showScreen(Main::HOME_SCREEN));
        QVERIFY(home);
        if (overlay == QLatin1String("tutorial")) {
            QTRY_VERIFY(ScreenTestWindow::itemNamed(window->window().contentItem(), "tutorialPage1"));
        } else if (overlay == QLatin1String("leftMenu")) {
            home->menuButtonPressed();
            QTRY_VERIFY(ScreenTestWindow::itemNamed(window->window().contentItem(), "leftMenu"));
            QQuickItem* menu = ScreenTestWindow::itemNamed(window->window().contentItem(), "leftMenu");
            QTRY_COMPARE(menu->x(), 0.0);
            QVERIFY(ScreenTestWindow::itemNamed(menu, "entry0"));
        } else {
            home->showSearchResult();
            QTRY_VERIFY(home->searchResultVisible());
            QTRY_VERIFY(ScreenTestWindow::itemNamed(window->window().contentItem(), "searchOverlay"));
        }
        const QStringList missing = undescribed();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }
};

VELMORA_SCREEN_TEST_MAIN_WITH_WEBVIEW(AccessibilityTest)
#include "Accessibility_test.moc"
