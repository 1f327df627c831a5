#pragma once

#include "CommandLine.h"
#include "KovalithNG.h"
#include "Main.h"
#include "Screen.h"
#include "data/AppState.h"
#include "renderer/MainListItemRenderer.h"
#include "screen/account/LoginScreen.h"
#include "tour/TourDriver.h"
#include "utils/window/MapViewSetup.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <unistd.h>

// Each e2e test is one executable that includes this header once.
Q_IMPORT_QML_PLUGIN(Velmora_NativePlugin)
Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

// The whole app, in this process as `velmora` runs it: KovalithNG with the real Qt platform (network,
// stores in a temporary folder, a fixed position), every host pointed at one service, and the window
// driven with the tour's own input helpers.
class AppUnderTest {
public:
    // In Prague, where half of the demo catalogue lies.
    static constexpr double kLatitude = 50.0755;
    static constexpr double kLongitude = 14.4378;
    // Bounds every wait for a state; generous, because loads and slides run at their own pace on a busy
    // machine. Nothing is timed.
    static constexpr int kWaitMs = 30000;

    AppUnderTest() = default;
    AppUnderTest(const AppUnderTest&) = delete;
    AppUnderTest& operator=(const AppUnderTest&) = delete;

    // Starts the app against `serviceHost` (HOST:PORT) and waits for its window. Unless it is the app's
    // first start, the device has seen the tutorial already, so the home list is not covered.
    bool start(const QString& serviceHost, bool firstStart = false)
    {
        if (!m_dataDir.isValid())
            return false;
        if (!firstStart && !markTutorialSeen())
            return false;
        CommandLine options;
        options.serviceHost = serviceHost;
        options.webHost = serviceHost;
        options.mapsHost = serviceHost;
        options.mapsSiteHost = serviceHost;
        options.analyticsHost = serviceHost;
        options.pushGateway = pushGateway;
        options.graphHost = graphHost;
        options.dataDir = m_dataDir.filePath(QStringLiteral("app"));
        options.position = QGeoCoordinate(kLatitude, kLongitude);
        m_entry = std::make_unique<KovalithNG>(options);
        if (!m_entry->start())
            return false;
        m_window = nullptr;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            auto* quick = qobject_cast<QQuickWindow*>(window);
            if (quick && quick->findChild<Main*>())
                m_window = quick;
        }
        if (!m_window || !QTest::qWaitForWindowExposed(m_window))
            return false;
        m_driver = std::make_unique<TourDriver>(m_window, m_dataDir.filePath(QStringLiteral("shots")));
        return true;
    }

    // Also lets a test point the app at a Graph host (the Facebook login) and at a push broker (HOST:PORT;
    // none: the device registers but receives nothing).
    QString graphHost;
    QString pushGateway;

    // Closes the app; a later start() is the next start of the same device (its data folder kept).
    void stop()
    {
        m_driver.reset();
        m_entry.reset();
        AppState::reset();
    }

    QQuickWindow* window() const { return m_window; }
    TourDriver& driver() { return *m_driver; }
    Main* main() const { return m_window ? m_window->findChild<Main*>() : nullptr; }
    Screen* screen() const { return main() ? main()->currentScreenItem() : nullptr; }
    template <class T> T* screenAs() const { return qobject_cast<T*>(screen()); }

    // True once `id` is the shown screen and its slide has ended.
    bool waitForScreen(const QString& id)
    {
        return QTest::qWaitFor(
            [&] {
                Main* navigator = main();
                if (!navigator || navigator->currentScreen() != id || !screen())
                    return false;
                QQuickItem* stack = stackView();
                return stack && !stack->property("busy").toBool() && screen()->x() == 0;
            },
            kWaitMs);
    }

    // Opens the left menu (once no alert holds the screen) and gives its entry that `which` picks, once
    // the menu has slid in.
    QQuickItem* openMenuEntry(const std::function<bool(const QString& title)>& which)
    {
        if (!QTest::qWaitFor([] { return !AppState::alertPresent(); }, kWaitMs))
            return nullptr;
        driver().tap(find(QStringLiteral("menuButton")));
        QQuickItem* entry = nullptr;
        const bool opened = QTest::qWaitFor(
            [&] {
                for (int i = 0; i < 12 && !entry; ++i) {
                    QQuickItem* e = find(QStringLiteral("entry%1").arg(i));
                    if (e && which(e->property("title").toString()))
                        entry = e;
                }
                QQuickItem* menu = find(QStringLiteral("leftMenu"));
                return entry && menu && menu->x() == 0 && menu->opacity() == 1;
            },
            kWaitMs);
        return opened ? entry : nullptr;
    }

    void tapOnScreen(const QString& objectName)
    {
        QQuickItem* item = find(objectName);
        QVERIFY2(item, qPrintable(objectName));
        driver().tap(item);
    }

    // Taps button `index` of the alert on show, once one with that button is up.
    void tapAlertButton(int index = 0)
    {
        QQuickItem* button = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                return (button = findIn(m_window->contentItem(), QStringLiteral("alertButton%1").arg(index)));
            },
            kWaitMs));
        driver().tap(button);
    }

    void logIn(const QString& email, const QString& password)
    {
        QVERIFY(waitForScreen(Main::LOGIN_SCREEN));
        auto* login = screenAs<LoginScreen>();
        login->setEmail(email);
        login->setPassword(password);
        tapOnScreen(QStringLiteral("loginButton"));
        QVERIFY(waitForScreen(Main::HOME_SCREEN));
        QVERIFY(AppState::loggedIn());
    }

    // The visible item of that name on the shown screen.
    QQuickItem* find(const QString& objectName) const { return findIn(screen(), objectName); }
    static QQuickItem* findIn(QQuickItem* root, const QString& objectName)
    {
        if (!root || !root->isVisible())
            return nullptr;
        if (root->objectName() == objectName)
            return root;
        for (QQuickItem* child : root->childItems()) {
            if (QQuickItem* found = findIn(child, objectName))
                return found;
        }
        return nullptr;
    }

    // Every visible item under `root` of class T, as the list draws them: top to bottom.
    template <class T> static QList<T*> visibleOf(QQuickItem* root)
    {
        QList<T*> found;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item || !item->isVisible())
                return;
            if (T* typed = qobject_cast<T*>(item))
                found.append(typed);
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(root);
        std::stable_sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return found;
    }

    // The row a list draws for the company `id`, when it is on screen.
    static MainListItemRenderer* rowOf(QQuickItem* list, int id)
    {
        for (MainListItemRenderer* row : visibleOf<MainListItemRenderer>(list)) {
            if (row->item().value(QStringLiteral("id")).toInt() == id)
                return row;
        }
        return nullptr;
    }

    // The catalogue request for the app's position, as the service is asked for it directly.
    static QString catalogueTarget(int showCount, int square)
    {
        return QStringLiteral("/json.2.0.5.php?gps_lat_a=50&gps_lat_b=0755&gps_lon_a=14&gps_lon_b=4378"
                              "&beginWith=0&showCount=%1&square=%2")
            .arg(showCount)
            .arg(square);
    }

private:
    QQuickItem* stackView() const
    {
        return main() ? main()->findChild<QQuickItem*>(QStringLiteral("navigator")) : nullptr;
    }

    bool markTutorialSeen()
    {
        QDir dir(m_dataDir.filePath(QStringLiteral("app")));
        QFile views(dir.filePath(QStringLiteral("viewsHistory.json")));
        return dir.mkpath(QStringLiteral(".")) && views.open(QIODevice::WriteOnly) &&
               views.write(R"({"views":{"tutorial":true}})") > 0;
    }

    QTemporaryDir m_dataDir;
    std::unique_ptr<KovalithNG> m_entry;
    QPointer<QQuickWindow> m_window;
    std::unique_ptr<TourDriver> m_driver;
};

// The app's own start (main.cpp) around a QtTest object.
#define VELMORA_E2E_MAIN(TestObject)                                                                         \
    int main(int argc, char* argv[])                                                                         \
    {                                                                                                        \
        /* As root, WebEngine's sandbox cannot start. */                                                     \
        if (geteuid() == 0 && !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox"))  \
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS",                                                            \
                    qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + QByteArrayLiteral(" --no-sandbox"));             \
        /* The test session's keyring is shared by every test of a run: a login saved there would start the  \
           other apps logged in. Without a bus the login lasts for this run, as on a desktop without one. */ \
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("unix:path=/nonexistent/velmora-e2e"));        \
        prepareMapView();                                                                                    \
        QGuiApplication app(argc, argv);                                                                     \
        QGuiApplication::setApplicationName(QStringLiteral("Velmora"));                                      \
        QGuiApplication::setOrganizationName(QStringLiteral("Velmora"));                                     \
        TestObject test;                                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
