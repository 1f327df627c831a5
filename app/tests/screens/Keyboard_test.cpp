#include "Main.h"
#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "data/ViewHistory.h"
#include "data/languages/L.h"
#include "fakes/OwnerFixture.h"
#include "screen/ScreenBase.h"
#include "screen/overlay/TutorialOverlay.h"
#include "themes/VelmoraTheme.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

QJsonObject listed(int id, const QString& name, double distance)
{
    return {{"id", id}, {"nazev", name}, {"distance", distance}, {"hodnoceni", 4}, {"nabidkaText", "Koláče"}};
}

// The focused control by its name in the view, or the name of the control the focus sits inside.
QString nameOf(QQuickItem* item)
{
    for (QQuickItem* at = item; at; at = at->parentItem()) {
        if (!at->objectName().isEmpty())
            return at->objectName();
    }
    return QStringLiteral("(unnamed)");
}

QQuickItem* ringOf(QQuickItem* control)
{
    for (QQuickItem* at = control; at; at = at->parentItem()) {
        if (QQuickItem* ring = ScreenTestWindow::itemNamed(at, QStringLiteral("focusRing")))
            return ring;
    }
    return nullptr;
}

} // namespace

// The desktop's keyboard on the screens: Tab walks a screen's controls in reading order (a form, the home
// list, an editor), Enter presses the focused control, Escape is the back key, and the focused control
// shows its ring only after the keyboard moved the focus.
class KeyboardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    std::unique_ptr<ScreenTestWindow> window;
    std::unique_ptr<QSignalSpy> events;

    // An owner logged in, editing company 12, with three companies listed around; the texts in English.
    void arrange()
    {
        fake = std::make_unique<FakePlatform>();
        fake->useDevice(QStringLiteral("Android Linux"), {480, 800}, 240);
        L::setEnglish();
        ViewHistory::registerView(TutorialOverlay::VIEW_NAME);
        OwnerFixture::logIn(*fake);
        OwnerFixture::storeCompany();
        OwnerFixture::storeCatalogue({listed(OwnerFixture::companyId, "Pekárna", 0.3), listed(20, "Kavárna", 0.4),
                                      listed(21, "Květiny", 1.2)});
        AppState::setEditedId(OwnerFixture::companyId);
    }

    // The screen's view as the navigator shows it: it has the keys.
    Screen* show(const QString& id)
    {
        window = std::make_unique<ScreenTestWindow>(QSize(480, 800));
        VelmoraTheme::install(window->engine());
        auto* screen = qobject_cast<Screen*>(window->showView(Main::viewOf(id)));
        if (!screen)
            return nullptr;
        events = std::make_unique<QSignalSpy>(screen, &Screen::screenEvent);
        QTest::qWait(50);
        return screen;
    }

    QQuickItem* focused() { return window->window().activeFocusItem(); }

    QStringList raised() const
    {
        QStringList ids;
        for (const QList<QVariant>& event : *events)
            ids.append(event.first().toString());
        return ids;
    }

    // Tab `count` times; the control focused after each.
    QStringList tabThrough(int count, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QStringList order;
        for (int i = 0; i < count; ++i) {
            QTest::keyClick(&window->window(), Qt::Key_Tab, modifiers);
            order.append(nameOf(focused()));
        }
        return order;
    }

    void tabTo(const QString& name)
    {
        for (int i = 0; i < 30 && nameOf(focused()) != name; ++i)
            QTest::keyClick(&window->window(), Qt::Key_Tab);
        QCOMPARE(nameOf(focused()), name);
    }

private slots:
    void cleanup()
    {
        events.reset();
        window.reset();
        L::reset();
        fake.reset();
    }

    void tabWalksTheControlsInReadingOrder_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("order");
        // The header first, whatever order the view declares it in: the frame is the view's last part.
        QTest::newRow("login form") << Main::LOGIN_SCREEN
                                    << QStringList{"backArrow",        "emailInput",         "passwordInput",
                                                   "loginButton",      "facebookButton",     "registrationButton",
                                                   "forgottenPassword", "backArrow"};
        QTest::newRow("home list") << Main::HOME_SCREEN
                                   << QStringList{"menuButton", "logo",      "input",     "listRow",
                                                  "listRow",    "listRow",   "leftHalf",  "rightHalf",
                                                  "menuButton"};
        QTest::newRow("basic info editor")
            << Main::EDIT_BASIC_INFO_SCREEN
            << QStringList{"backArrow", "nameInput", "icoInput", "descriptionInput", "jobsSwitch", "hideSwitch",
                           "saveButton", "backArrow"};
    }

    void tabWalksTheControlsInReadingOrder()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, order);
        arrange();
        QVERIFY(show(screen));
        QCOMPARE(tabThrough(int(order.size())), order);
        // Shift+Tab walks the same way back.
        QStringList back = order.mid(0, order.size() - 1);
        std::reverse(back.begin(), back.end());
        QCOMPARE(tabThrough(int(back.size()), Qt::ShiftModifier), back);
    }

    // The home list's rows are reached below the fold too: the list scrolls to the focused row.
    void tabScrollsTheFocusedControlIntoView()
    {
        arrange();
        QJsonArray many;
        for (int id = 30; id < 50; ++id)
            many.append(listed(id, QStringLiteral("Firma %1").arg(id), 0.1 * id));
        OwnerFixture::storeCatalogue(many);
        QVERIFY(show(Main::HOME_SCREEN));
        tabTo(QStringLiteral("listRow"));
        QQuickItem* list = ScreenTestWindow::itemNamed(window->window().contentItem(), QStringLiteral("companyList"));
        QVERIFY(list);
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(&window->window(), Qt::Key_Tab);
        QCOMPARE(nameOf(focused()), QStringLiteral("listRow"));
        const QRectF row = focused()->mapRectToItem(list, QRectF(0, 0, focused()->width(), focused()->height()));
        QVERIFY2(list->property("contentY").toDouble() > 0, "the list has scrolled");
        QVERIFY2(row.top() >= -1 && row.bottom() <= list->height() + 1, "the focused row is in view");
    }

    // Escape is the device's back key: wherever the focus is, it does what the back key does on that
    // screen (the settings swallow it, as their back key does).
    void escapeIsTheBackKey_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("focusOn"); // where the focus is when Escape comes
        QTest::addColumn<QStringList>("leadsTo");
        QTest::newRow("login, in a field") << Main::LOGIN_SCREEN << "passwordInput" << QStringList{Main::HOME_SCREEN};
        QTest::newRow("editor, on its save button")
            << Main::EDIT_BASIC_INFO_SCREEN << "saveButton" << QStringList{Main::EDIT_ITEM_HUB_SCREEN};
        QTest::newRow("editor, in its text area")
            << Main::EDIT_BASIC_INFO_SCREEN << "descriptionInput" << QStringList{Main::EDIT_ITEM_HUB_SCREEN};
        QTest::newRow("settings, on the language list") << Main::SETTINGS_SCREEN << "languagePicker" << QStringList{};
        QTest::newRow("older screen, on a tab") << Main::FAVORITES_SCREEN << "mapTab" << QStringList{Main::HOME_SCREEN};
    }

    void escapeIsTheBackKey()
    {
        QFETCH(QString, screen);
        QFETCH(QString, focusOn);
        QFETCH(QStringList, leadsTo);
        arrange();
        QVERIFY(show(screen));
        QTest::keyClick(&window->window(), Qt::Key_Back);
        QCOMPARE(raised(), leadsTo);

        arrange();
        QVERIFY(show(screen));
        tabTo(focusOn);
        QTest::keyClick(&window->window(), Qt::Key_Escape);
        QCOMPARE(raised(), leadsTo);
        // Taken by the screen: the control kept nothing of it.
        QCOMPARE(nameOf(focused()), focusOn);
    }

    void enterPressesTheFocusedControl_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("raises");
        QTest::newRow("form button, Return") << Main::LOGIN_SCREEN << "registrationButton" << int(Qt::Key_Return)
                                             << Main::REGISTRATION_SCREEN;
        QTest::newRow("form button, keypad Enter") << Main::LOGIN_SCREEN << "registrationButton"
                                                   << int(Qt::Key_Enter) << Main::REGISTRATION_SCREEN;
        QTest::newRow("icon button") << Main::EDIT_BASIC_INFO_SCREEN << "backArrow" << int(Qt::Key_Return)
                                     << Main::EDIT_ITEM_HUB_SCREEN;
        QTest::newRow("list row") << Main::HOME_SCREEN << "listRow" << int(Qt::Key_Return) << Main::DETAIL_SCREEN;
        QTest::newRow("tab of the older screens")
            << Main::FAVORITES_SCREEN << "mapTab" << int(Qt::Key_Return) << Main::MAP_SCREEN;
    }

    void enterPressesTheFocusedControl()
    {
        QFETCH(QString, screen);
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, raises);
        arrange();
        QVERIFY(show(screen));
        tabTo(control);
        QVERIFY(raised().isEmpty());
        QTest::keyClick(&window->window(), Qt::Key(key));
        QTRY_VERIFY2(raised().contains(raises), qPrintable(raised().join(", ")));
    }

    // Enter in a field is the field's (the login's Enter logs in); it presses no other control.
    void enterInAFieldPressesNothingElse()
    {
        arrange();
        QVERIFY(show(Main::EDIT_BASIC_INFO_SCREEN));
        tabTo(QStringLiteral("nameInput"));
        const QStringList before = fake->http.targets();
        QTest::keyClick(&window->window(), Qt::Key_Return);
        QTest::qWait(20);
        QVERIFY(raised().isEmpty());
        QCOMPARE(fake->http.targets(), before);
    }

    // The ring shows where Tab put the focus and goes at the next tap; a tap alone draws none.
    void theFocusRingShowsOnlyAfterTheKeyboard()
    {
        arrange();
        QVERIFY(show(Main::LOGIN_SCREEN));
        QQuickItem* email = ScreenTestWindow::itemNamed(window->window().contentItem(), QStringLiteral("emailInput"));
        QVERIFY(email);
        window->press(email->mapToScene(QPointF(email->width() / 2, email->height() / 2)));
        QVERIFY(email->hasActiveFocus());
        QQuickItem* ring = ringOf(email);
        QVERIFY(ring);
        QVERIFY(!ring->isVisible());

        QTest::keyClick(&window->window(), Qt::Key_Tab);
        QCOMPARE(nameOf(focused()), QStringLiteral("passwordInput"));
        QQuickItem* passwordRing = ringOf(focused());
        QVERIFY(passwordRing && passwordRing->isVisible());

        window->press(email->mapToScene(QPointF(email->width() / 2, email->height() / 2)));
        QVERIFY(!passwordRing->isVisible());
        QVERIFY(!ring->isVisible());
    }

    // An alert with buttons over the screen takes Tab to its buttons and keeps it there; Enter answers it.
    void anAlertTakesTabAndEnter()
    {
        arrange();
        QVERIFY(show(Main::LOGIN_SCREEN));
        QQmlComponent alerts(&window->engine());
        alerts.setData("import QtQuick\nimport Velmora\nAlertView { width: 480; height: 800 }", QUrl("file:///alerts.qml"));
        std::unique_ptr<QQuickItem> overlay(qobject_cast<QQuickItem*>(alerts.create()));
        QVERIFY2(overlay, qPrintable(alerts.errorString()));
        overlay->setParentItem(window->window().contentItem());
        tabTo(QStringLiteral("emailInput"));
        int yes = 0;
        AppState::showAlertWithButtons("Odeslat hodnocení 4?", "Hodnocení", {"Ano", "Ne"}, {[&yes] { ++yes; }, nullptr});
        QTRY_VERIFY(ScreenTestWindow::itemNamed(overlay.get(), QStringLiteral("alertButton1")));
        QCOMPARE(tabThrough(3), (QStringList{"alertButton0", "alertButton1", "alertButton0"}));
        QCOMPARE(tabThrough(1, Qt::ShiftModifier), QStringList{"alertButton1"});
        QTest::keyClick(&window->window(), Qt::Key_Tab);
        QTest::keyClick(&window->window(), Qt::Key_Return);
        QTRY_COMPARE(yes, 1);
        QVERIFY(raised().isEmpty());
    }

    // The open menu keeps Tab inside it, first its own back arrow; closed, the menu is out of reach.
    void theOpenMenuKeepsTab()
    {
        arrange();
        auto* home = qobject_cast<ScreenBase*>(show(Main::HOME_SCREEN));
        QVERIFY(home);
        tabTo(QStringLiteral("menuButton"));
        QTest::keyClick(&window->window(), Qt::Key_Return);
        QQuickItem* menu = nullptr;
        QTRY_VERIFY((menu = ScreenTestWindow::itemNamed(window->window().contentItem(), QStringLiteral("leftMenu"))));
        QTRY_COMPARE(menu->x(), 0.0);
        QTest::keyClick(&window->window(), Qt::Key_Tab);
        QVERIFY(menu->isAncestorOf(focused()));
        QCOMPARE(nameOf(focused()), QStringLiteral("backArrow"));
        for (int i = 0; i < 15; ++i) {
            QTest::keyClick(&window->window(), Qt::Key_Tab);
            QVERIFY2(menu->isAncestorOf(focused()), qPrintable(nameOf(focused())));
        }
        // Closed by its back arrow, the menu leaves Tab to the screen again.
        tabTo(QStringLiteral("backArrow"));
        QTest::keyClick(&window->window(), Qt::Key_Return);
        QTRY_COMPARE(menu->x(), -menu->width());
        QTest::keyClick(&window->window(), Qt::Key_Tab);
        QVERIFY(!menu->isAncestorOf(focused()));
    }
};

VELMORA_SCREEN_TEST_MAIN_WITH_WEBVIEW(KeyboardTest)
#include "Keyboard_test.moc"
