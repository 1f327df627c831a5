/*
 * Checks the frame that ScreenBase puts around a screen: header, footer, map, search overlay,
 * menu, back key and fonts. A test picks a device profile on the fake platform, hands showScreen a
 * build function, and showScreen loads a small QML scene whose root is a TestScreen that runs that
 * function. The test then drives the scene with presses or direct calls and compares item
 * geometry, signals and the shared AppState. That state is static and outlives a single test, so
 * init and cleanup reset parts of it and tear the scene down in a fixed order. Expected sizes are
 * worked out by hand from the profile's dpi, as design units × dpi/196, truncated to whole pixels.
 */
#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "data/Capabilities.h"
#include "data/UnreadCompanyNewsDataContainer.h"
#include "data/service/ServiceHosts.h"
#include "fakes/FakePlatform.h"
#include "platform/DeviceProfile.h"
#include "screen/ScreenBase.h"
#include "themes/VelmoraTheme.h"
#include "utils/window/MapViewSetup.h"
#include "visuals/Footer.h"
#include "visuals/ResizableImage.h"
#include "visuals/SearchBox.h"

#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// Filled as a plain aggregate, so the order of the fields matters: headerHeightAndContentOffset
// builds one from its row as {manufacturer, resolution, dpi}. The resolution is in device pixels,
// not points.
struct Profile {
    QString manufacturer;
    QSize resolution;
    double dpi;
};

// The profile init sets for each test, so sizes without another device named use the scale 240/196
// = 1.22 on a 480 × 800 screen.
const Profile android{QStringLiteral("Android Linux"), {480, 800}, 240};
const Profile iPhone{QStringLiteral("iOS"), {640, 1136}, 326};

// Answers every request with a small page; the map page's own address gets a page with a link.
class LoopbackPages {
public:
    // No port is given, so the system picks a free one and host() reports it; a fixed port could
    // clash with another run on the same machine.
    LoopbackPages()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // One newConnection signal can stand for several waiting sockets, so the queue is
            // drained until it returns null. The sockets are children of the server and go away
            // with it at the latest.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // The socket is also the context object, so the connection ends with it and the
                // lambda cannot run on a deleted socket.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    const QByteArray request = socket->readAll();
                    // The request is not parsed: its first 40 bytes are echoed in the page, which
                    // makes the requested path show up in a screenshot.
                    const QByteArray body =
                        "<html><body style='background:#e8f4ea'>" + request.left(40) + "</body></html>";
                    // Content-Length is taken from the finished body, so it stays right when the
                    // text of the page changes.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                                  "Content-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Closes only after the written bytes have gone out, so the reply is not cut
                    // short, and it matches the Connection: close header.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    // Host and port without a scheme, the form ServiceHosts::setService is given. The address
    // answers only while this object lives, so a test keeps it in a local that spans the whole
    // page load.
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }

private:
    QTcpServer server;
};

} // namespace

// A framed screen whose build each case supplies; without one it keeps the frame's default build.
class TestScreen : public ScreenBase {
    Q_OBJECT

public:
    // Static because the QML engine creates the screen through its default constructor and leaves
    // no way to pass an argument. showScreen sets it before the scene loads and cleanup empties
    // it.
    static inline std::function<void(TestScreen&)> build;

    using ScreenBase::showBackArrow;

    // A supplied build replaces the default one completely; nothing from ScreenBase::initialize()
    // runs unless the build asks for it. An empty function, as from showScreen(nullptr), selects
    // the default.
    void initialize() override
    {
        if (build)
            build(*this);
        else
            ScreenBase::initialize();
    }
};

// Qt Test runs the private slots in the order they are declared, with init before and cleanup
// after each data row. A slot ending in _data fills the table for the slot of the same name.
class FrameTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    // Declared after the fake platform so that it is also destroyed first, the order cleanup
    // follows by hand.
    std::unique_ptr<ScreenTestWindow> view;

    void useProfile(const Profile& profile)
    {
        // Has to happen before showScreen, which reads the screen resolution from Capabilities
        // when it sizes the window.
        fake->useDevice(profile.manufacturer, profile.resolution, profile.dpi);
    }

    // Shows a TestScreen built by the given function. The result belongs to the view and is valid
    // until cleanup or the next call; it is null if the scene's root is not a TestScreen, which is
    // why callers check it first. Callbacks installed by the build may refer to locals of the
    // test, since they are used while the test body still runs.
    TestScreen* showScreen(std::function<void(TestScreen&)> build)
    {
        // Stored before the scene is loaded, because the screen reads it while it is being
        // created.
        TestScreen::build = std::move(build);
        view = std::make_unique<ScreenTestWindow>(
            QSize(Capabilities::screenResolutionX(), Capabilities::screenResolutionY()));
        // Qt 6.4 does not look for modules in the resources by itself.
        view->engine().addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The FrameTest module is the one initTestCase registers. The screen takes its size from
        // its own stage, and ScreenFrame comes after the Rectangle so that it is painted above the
        // background.
        return qobject_cast<TestScreen*>(view->show(R"(
            import FrameTest
            TestScreen {
                id: root
                objectName: "screen"
                width: root.stageWidth
                height: root.stageHeight
                Rectangle { anchors.fill: parent; color: Native.VelmoraTheme.listBackground }
                ScreenFrame { screen: root }
            })"));
    }

    // The centre of a named item, in window coordinates.
    QPointF centreOf(const QString& name)
    {
        QQuickItem* item = view->find(name);
        // A missing item gives a point outside the window, so a press there hits nothing and the
        // test fails on its next check instead of crashing on a null item.
        return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)) : QPointF(-1, -1);
    }

    // A named item's box, in window coordinates.
    QRectF rectOf(const char* name)
    {
        QQuickItem* item = view->find(QString::fromLatin1(name));
        // A missing item gives an empty box at 0,0. Its bottom of 0 would pass a test for "not
        // below", so callers should check the position as well, as footerClearsTheHomeIndicator
        // does with the centre.
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    }

    // Feeds the given number of entries with distinct ids (100, 101, …) into the shared default
    // container; 0 feeds an empty array. Neither init nor cleanup touches that container, so a
    // test that depends on the count has to feed it itself, before the screen is shown.
    static void feedUnreadNews(int count)
    {
        QJsonArray news;
        for (int i = 0; i < count; ++i)
            news.append(QJsonObject{{"id", 100 + i},
                                    {"message", QStringLiteral("News %1").arg(i)},
                                    {"date", "2026-05-01 09:00:00"},
                                    {"zaznam_id", 3 + i}});
        UnreadCompanyNewsDataContainer::defaultInstance().feed(news);
    }

    // Pictures of the frame for the eye, when VELMORA_SCREENSHOTS names a folder.
    void saveScreenshot(const QString& name)
    {
        // Unset and empty are treated alike: no picture. The folder must already exist, since
        // saving does not create it and the QVERIFY then fails. That QVERIFY returns only from
        // this helper; the test is marked as failed, but its body carries on.
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS");
        if (!folder.isEmpty())
            QVERIFY(view->window().grabWindow().save(QDir(folder).filePath(name + ".png")));
    }

private slots:
    // Runs once, before the first test: the type has to be registered before showScreen loads a
    // scene that imports it.
    void initTestCase() { qmlRegisterType<TestScreen>("FrameTest", 1, 0, "TestScreen"); }

    void init()
    {
        // A new platform for each row, created before useProfile writes the default device into
        // it.
        fake = std::make_unique<FakePlatform>();
        // A remembered search makes the header open its search box again (see
        // rememberedSearchReopens), so text left over from one test would change the layout of the
        // next.
        AppState::lastSearch.clear();
        AppState::searchVisible = false;
        useProfile(android);
    }

    void cleanup()
    {
        // The scene goes first, while the platform it was built on still exists. The build
        // function follows, as its captures may point to locals of a test body that has already
        // returned. Qt Test calls this after a failed test too.
        view.reset();
        TestScreen::build = nullptr;
        fake.reset();
        // Clears the stage size, so that one window's size is not carried over to a test that uses
        // another device or no window at all.
        Capabilities::setStageSize({});
    }

    void headerHeightAndContentOffset_data()
    {
        // Heights are in pixels. headerHeight includes the status bar and contentTop is where the
        // part below it begins, so the two agree on Android, where the inset is 0 and the content
        // starts at 0.
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QSize>("resolution");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("statusBar");
        QTest::addColumn<int>("headerHeight");
        QTest::addColumn<int>("contentTop");

        // 60 × 240/196 = 73.47; 60 × 480/196 = 146.94 (truncated, not rounded); 60 × 326/196 = 99.8, + the
        // status bar the app runs under: 20 pt at 2 px (a home-button iPhone), 47 pt at 3 px (a notch).
        QTest::newRow("Android hdpi") << "Android Linux" << QSize(480, 800) << 240.0 << 0 << 73 << 0;
        QTest::newRow("Android xxhdpi") << "Android Linux" << QSize(1080, 1920) << 480.0 << 0 << 146 << 0;
        // 99.8 + 40 = 139.8, truncated to 139. The logo's centre is then expected at 40 + 99/2 =
        // 89.5, compared as 90 after rounding.
        QTest::newRow("iOS") << "iOS" << QSize(640, 1136) << 326.0 << 40 << 139 << 40;
        // 60 × 460/196 = 140.8.
        QTest::newRow("iOS with a notch") << "iOS" << QSize(1170, 2532) << 460.0 << 141 << 281 << 141;
    }

    void headerHeightAndContentOffset()
    {
        QFETCH(QString, manufacturer);
        QFETCH(QSize, resolution);
        QFETCH(double, dpi);
        QFETCH(int, statusBar);
        QFETCH(int, headerHeight);
        QFETCH(int, contentTop);
        // Only the top margin is set, as the header depends on that one. It has to be in place
        // before showScreen lays out the screen.
        fake->device.m_safeArea = QMargins(0, statusBar, 0, 0);
        useProfile({manufacturer, resolution, dpi});

        TestScreen* screen = showScreen([](TestScreen& s) { s.setHeader(); });
        QVERIFY(screen);
        QCOMPARE(screen->headerHeight(), headerHeight);
        QQuickItem* header = view->find("header");
        QVERIFY(header->isVisible());
        // The item's height is a floating-point number and is cut to whole pixels before
        // comparing.
        QCOMPARE(int(header->height()), headerHeight);
        QQuickItem* content = view->find("headerContent");
        QCOMPARE(int(content->mapToScene(QPointF(0, 0)).y()), contentTop);
        // The logo sits level in the part under the status bar.
        QCOMPARE(qRound(centreOf("logo").y()), qRound(contentTop + (headerHeight - contentTop) / 2.0));
        saveScreenshot(QStringLiteral("frame-header-") + QTest::currentDataTag());
    }

    void headerWithTitleAndBackArrow()
    {
        // The inner callback stays on the screen after the build has returned and runs on the
        // later press, so the flag has to live in the test body and not in the build.
        bool back = false;
        TestScreen* screen = showScreen([&back](TestScreen& s) {
            s.setHeader(nullptr, false, false, true, false, QStringLiteral("Nastavení"));
            s.showBackArrow([&back] { back = true; });
        });
        QVERIFY(screen);
        QVERIFY(!view->find("logo")->isVisible());
        QVERIFY(!view->find("searchBox")->isVisible());
        QCOMPARE(view->find("title")->property("text").toString(), QStringLiteral("Nastavení"));
        view->press(centreOf("backArrow"));
        QVERIFY(back);
        // Going back by the arrow leaves the screen deaf to keys, the same end state that backKey
        // checks after its first key press.
        QVERIFY(!screen->listensForKeys());
        saveScreenshot(QStringLiteral("frame-title"));
    }

    void logoTouch_data()
    {
        QTest::addColumn<QPointF>("moveBy");
        QTest::addColumn<bool>("calls");

        QTest::newRow("still") << QPointF(0, 0) << true;
        QTest::newRow("19 px") << QPointF(19, 0) << true;
        // Neither axis reaches 20, but the straight-line distance does: √(12² + 16²) = 20. So
        // distance counts, not each axis, and the limit itself is already too far: 19 still calls,
        // 20 does not.
        QTest::newRow("20 px") << QPointF(12, 16) << false;
        QTest::newRow("a drag") << QPointF(0, 60) << false;
    }

    void logoTouch()
    {
        QFETCH(QPointF, moveBy);
        QFETCH(bool, calls);
        int calledTimes = 0;
        QVERIFY(
            showScreen([&calledTimes](TestScreen& s) { s.setHeader([&calledTimes] { ++calledTimes; }); }));
        const QPoint from = centreOf("logo").toPoint();
        // The offset is added before rounding. As the offsets are whole numbers, both ends round
        // the same way and the distance stays exactly the one in the row.
        const QPoint to = (centreOf("logo") + moveBy).toPoint();
        // Press, move and release are sent one by one because view->press has no place for a
        // movement in between.
        QTest::mousePress(&view->window(), Qt::LeftButton, {}, from);
        QTest::mouseMove(&view->window(), to);
        QTest::mouseRelease(&view->window(), Qt::LeftButton, {}, to);
        QCOMPARE(calledTimes, calls ? 1 : 0);
    }

    void unreadNewsDot_data()
    {
        QTest::addColumn<int>("unread");
        QTest::newRow("none") << 0;
        QTest::newRow("twelve") << 12;
    }

    void unreadNewsDot()
    {
        QFETCH(int, unread);
        // Fed before the screen is built, so the dot has its count from the start.
        feedUnreadNews(unread);
        QVERIFY(showScreen([](TestScreen& s) {
            s.setHeader();
            s.setMenu();
        }));
        QVERIFY(view->find("menuButton")->isVisible());
        // With 12 unread entries the dot is shown and reads "12"; with none it has to be hidden,
        // and its text does not matter.
        QCOMPARE(view->find("unreadDot")->isVisible(), unread > 0);
        if (unread > 0)
            QCOMPARE(view->find("unreadCount")->property("text").toString(), QString::number(unread));
        saveScreenshot(QStringLiteral("frame-menu-") + QTest::currentDataTag());
    }

    void footerWithoutStateShowsBothOff()
    {
        TestScreen* screen = showScreen([](TestScreen& s) { s.setFooter(); });
        QVERIFY(screen);
        // On the 800 px high stage the footer's top is then expected at 800 − 67 + 2 × 1.22 =
        // 735.45, slightly lower than its height alone would put it.
        QCOMPARE(screen->footerHeight(), 67); // 55 × 240/196 = 67.35
        auto* left = view->find<ResizableImage>("leftIcon");
        auto* right = view->find<ResizableImage>("rightIcon");
        // White is the texture of a half that is not selected; the selected half turns orange, as
        // pressingFooterHalves shows.
        QCOMPARE(left->texture(), QStringLiteral("sign_white"));
        QCOMPARE(right->texture(), QStringLiteral("mapPin_white"));
        // Its top lies 2 × s above where the screen ends minus its height.
        QCOMPARE(view->find("footer")->y(), screen->stageHeight() - 67 + 2 * screen->scale());
    }

    // The bar reaches under the home indicator, and its icons stay above it, centred in the bar's own part.
    void footerClearsTheHomeIndicator()
    {
        // Replaces the default device from init with a named profile that brings its own safe
        // area, so no inset has to be set by hand.
        fake->useProfile(*DeviceProfile::byName(QStringLiteral("iphone")));
        TestScreen* screen = showScreen([](TestScreen& s) { s.setFooter(); });
        QVERIFY(screen);
        QCOMPARE(screen->bottomInset(), 102); // 34 pt at 3 px
        // The bar's own part is truncated to 129 before the inset is added, which gives 231.
        QCOMPARE(screen->footerHeight(), 129 + 102); // 55 × 460/196 = 129.08
        QQuickItem* footer = view->find("footer");
        QCOMPARE(footer->height(), double(screen->footerHeight()));
        const double indicatorTop = screen->stageHeight() - screen->bottomInset();
        // The names stay plain C strings because QVERIFY2 prints them as its message, telling
        // which icon failed.
        for (const char* icon : {"leftIcon", "rightIcon"}) {
            const QRectF box = rectOf(icon);
            QVERIFY2(box.bottom() <= indicatorTop, icon);
            // The centre is measured against the upper 129 px only, so 64.5 below the footer's
            // top. One pixel of slack allows for rounding of the icon's position.
            QVERIFY(qAbs(box.center().y() - (footer->y() + 129 / 2.0)) <= 1);
        }
    }

    void pressingFooterHalves_data()
    {
        QTest::addColumn<bool>("leftHalf");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("leftTexture");
        QTest::addColumn<QString>("rightTexture");

        QTest::newRow("left") << true << "fooLeft"
                              << "sign_orange"
                              << "mapPin_white";
        QTest::newRow("right") << false << "fooRight"
                               << "sign_white"
                               << "mapPin_orange";
    }

    void pressingFooterHalves()
    {
        QFETCH(bool, leftHalf);
        QFETCH(QString, state);
        QFETCH(QString, leftTexture);
        QFETCH(QString, rightTexture);
        // A list instead of two flags, so the comparison also catches a second call or a call of
        // the wrong half.
        QStringList calls;
        TestScreen* screen = showScreen([&calls](TestScreen& s) {
            s.setFooter();
            s.footer()->leftFunction = [&calls] { calls << "left"; };
            s.footer()->rightFunction = [&calls] { calls << "right"; };
        });
        QVERIFY(screen);
        Footer* footer = screen->footer();
        // The middle of the bar: 800 − 67/2 = 766.5 on the default device. The press is 10 px from
        // the left or right edge, at x = 10 or 470, well away from the icons.
        const double y = screen->stageHeight() - screen->footerHeight() / 2.0;
        // Anywhere in the half counts, not only the icon.
        view->press(QPointF(leftHalf ? 10 : screen->stageWidth() - 10, y));
        QCOMPARE(footer->footerState(), state);
        QCOMPARE(calls, QStringList{leftHalf ? "left" : "right"});
        QCOMPARE(view->find<ResizableImage>("leftIcon")->texture(), leftTexture);
        QCOMPARE(view->find<ResizableImage>("rightIcon")->texture(), rightTexture);
    }

    void selectingDoesNotCallTheHalves()
    {
        int calls = 0;
        TestScreen* screen = showScreen([&calls](TestScreen& s) {
            // Starts on the left and then selects right before left, so that each call really
            // changes the state and a callback tied to a change would be noticed.
            s.setFooter(QStringLiteral("fooLeft"));
            s.footer()->leftFunction = [&calls] { ++calls; };
            s.footer()->rightFunction = [&calls] { ++calls; };
        });
        QVERIFY(screen);
        Footer* footer = screen->footer();
        QCOMPARE(footer->footerState(), QStringLiteral("fooLeft"));
        footer->selectRight();
        QCOMPARE(view->find<ResizableImage>("rightIcon")->texture(), QStringLiteral("mapPin_orange"));
        footer->selectLeft();
        QCOMPARE(view->find<ResizableImage>("leftIcon")->texture(), QStringLiteral("sign_orange"));
        QCOMPARE(calls, 0);
        saveScreenshot(QStringLiteral("frame-footer"));
    }

    void mapPageAddress_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("address");

        // The gps_ parts are the digits before and after the decimal point, kept as text: 50.087
        // gives 50 and 087, and the leading zero must survive.
        QTest::newRow("Prague") << 50.087 << 14.42
                                << "http://127.0.0.1:8080/gm/index.2.0.4.php?myLat=50.087&myLon=14.42&zoom=16"
                                   "&count=0&center=me&gps_lat_a=50&gps_lat_b=087&gps_lon_a=14&gps_lon_b=42"
                                   "&beginWith=0&showCount=500&square=10";
        // The sign stays with the whole part, so −3.7 gives −3 and 7. A number without decimals
        // gets 0 as its second part.
        QTest::newRow("west, on the meridian")
            << -3.7 << 0.0
            << "http://127.0.0.1:8080/gm/index.2.0.4.php?myLat=-3.7&myLon=0&zoom=16&count=0&center=me"
               "&gps_lat_a=-3&gps_lat_b=7&gps_lon_a=0&gps_lon_b=0&beginWith=0&showCount=500&square=10";
    }

    void mapPageAddress()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, address);
        // Comes before the report, so that AppState is already listening when the position
        // arrives.
        AppState::initializeGeolocation();
        fake->geolocation.report(latitude, longitude);

        QCOMPARE(ScreenBase::mapPageUrl(), address);
    }

    void mapShowsLoadsAndHides()
    {
        LoopbackPages pages;
        // Set before the screen is built, so that the map address formed from it leads to the
        // local server.
        ServiceHosts::setService(pages.host());
        TestScreen* screen = showScreen([](TestScreen& s) {
            s.setHeader();
            s.setFooter(QStringLiteral("fooLeft"));
            s.setMap();
        });
        QVERIFY(screen);
        // No web view, and no web engine, until the map is first shown.
        QVERIFY(screen->hasMap());
        QCOMPARE(screen->mapView(), nullptr);
        QCOMPARE(AppState::mapView(), nullptr);
        QCOMPARE(screen->mapUrl(), ScreenBase::mapPageUrl());

        screen->showMap();
        QObject* map = screen->mapView();
        QVERIFY(map);
        QCOMPARE(AppState::mapView(), map);
        QVERIFY(screen->mapVisible());
        QVERIFY(map->property("visible").toBool());
        QCOMPARE(map->property("url").toUrl(), QUrl(ScreenBase::mapPageUrl()));
        // Between header and footer, reaching the footer's top.
        auto* mapItem = qobject_cast<QQuickItem*>(map);
        QCOMPARE(mapItem->mapToScene(QPointF(0, 0)).y(), double(screen->headerHeight()));
        // The map reaches 2 × scale further than the two heights leave free, because the footer's
        // top lies that much lower. On the default device that is 800 − 73 − 67 + 2.45 = 662.45.
        QCOMPARE(mapItem->height(), screen->stageHeight() - screen->headerHeight() - screen->footerHeight() +
                                        2 * screen->scale());
        // Both conditions are needed: a view that has not begun to load is not loading either, and
        // only the progress of 100 tells the two apart. The long limit leaves time for the web
        // engine to start.
        QTRY_VERIFY_WITH_TIMEOUT(
            !map->property("loading").toBool() && map->property("loadProgress").toInt() == 100, 30000);
        saveScreenshot(QStringLiteral("frame-map"));

        screen->hideMap();
        QVERIFY(!screen->mapVisible());
        QVERIFY(!map->property("visible").toBool());
        // Shown again, the same view.
        screen->showMap();
        // The pointer is compared, so hiding must keep the view and not build a new one with a new
        // page load.
        QCOMPARE(screen->mapView(), map);
        QVERIFY(map->property("visible").toBool());
    }

    void tapOnAPinOpensTheCompany()
    {
        LoopbackPages pages;
        ServiceHosts::setService(pages.host());
        // Any value other than the expected homeScreen will do; it proves that the tap rewrites
        // it.
        AppState::setLastScreenEvent(QStringLiteral("mapScreen"));
        TestScreen* screen = showScreen([](TestScreen& s) {
            s.setFooter();
            s.setMap();
            s.showMap();
        });
        QVERIFY(screen);
        // Attached after the map has been shown but before its load is awaited, so an event caused
        // by the page's own load would be counted.
        QSignalSpy events(screen, &Screen::screenEvent);
        QObject* map = screen->mapView();
        QTRY_VERIFY_WITH_TIMEOUT(
            !map->property("loading").toBool() && map->property("loadProgress").toInt() == 100, 30000);
        // The page's own load is no tap.
        QCOMPARE(events.count(), 0);

        // The path is relative to the loaded page, so the new address keeps the host of the map
        // page, which a pin needs in order to count. The method is called by name because the view
        // is known here only as a QObject.
        QVERIFY(QMetaObject::invokeMethod(map, "runJavaScript",
                                          Q_ARG(QString, QStringLiteral("location.href = '/gm/detail/42'"))));
        QTRY_COMPARE_WITH_TIMEOUT(events.count(), 1, 30000);
        QCOMPARE(events.first().first().toString(), QStringLiteral("detailScreen"));
        QCOMPARE(AppState::getSelectedDetail(), 42);
        QCOMPARE(AppState::getLastScreenEvent(), QStringLiteral("homeScreen"));
        // Opening a company also hides the map.
        QVERIFY(!map->property("visible").toBool());
    }

    void whichLocationsAreTaps_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("selected"); // -1: no navigation

        QTest::newRow("the map page again") << ScreenBase::MAP_PAGE_PATH + "?myLat=1&myLon=2" << -1;
        QTest::newRow("a pin") << QStringLiteral("/gm/detail/17") << 17;
        // A detail address without a usable number still navigates, with 0 as the selected
        // company; only −1 means that nothing happened.
        QTest::newRow("a pin without a number") << QStringLiteral("/gm/detail/abc") << 0;
        QTest::newRow("another host") << QStringLiteral("http://example.org/gm/detail/17") << -1;
        QTest::newRow("the engine's error page") << QStringLiteral("chrome-error://chromewebdata/") << -1;
    }

    void whichLocationsAreTaps()
    {
        QFETCH(QString, location);
        QFETCH(int, selected);
        // Created directly, without a window or a scene: setMap gives it an address and
        // mapLocationChanged is called by hand, so no web engine takes part.
        TestScreen screen;
        screen.setMap();
        QSignalSpy events(&screen, &Screen::screenEvent);
        const QUrl page(screen.mapUrl());
        // Resolving turns a path into an address on the map page's own host, while a full address,
        // such as the other host or the error page, passes through unchanged.
        screen.mapLocationChanged(page.resolved(QUrl(location)));
        QCOMPARE(events.count(), selected == -1 ? 0 : 1);
        // In the rows without navigation this also depends on the selection being −1 when the row
        // begins.
        QCOMPARE(AppState::getSelectedDetail(), selected);
    }

    void navigateToDetail_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("selected");

        // What follows the last slash is read as a number, and 0 stands for a failed reading.
        // "42/" ends in an empty part and gives 0; "7" has no slash, so the whole text is used.
        QTest::newRow("id") << "http://127.0.0.1:8080/gm/detail/42" << 42;
        QTest::newRow("not a number") << "http://127.0.0.1:8080/gm/detail/pekarna" << 0;
        QTest::newRow("trailing slash") << "http://127.0.0.1:8080/gm/detail/42/" << 0;
        QTest::newRow("no slash") << "7" << 7;
    }

    void navigateToDetail()
    {
        QFETCH(QString, location);
        QFETCH(int, selected);
        AppState::setLastScreenEvent(QStringLiteral("favoritesScreen"));
        TestScreen screen;
        QSignalSpy events(&screen, &Screen::screenEvent);
        screen.navigateToDetail(location);
        QCOMPARE(AppState::getSelectedDetail(), selected);
        QCOMPARE(AppState::getLastScreenEvent(), QStringLiteral("homeScreen"));
        QCOMPARE(events.count(), 1);
        QCOMPARE(events.first().first().toString(), QStringLiteral("detailScreen"));
    }

    void searchFocusHidesTheMapAndClosingBringsItBack_data()
    {
        QTest::addColumn<bool>("mapShown");
        // The second row guards against the overlay bringing up a map that was not there before it
        // opened.
        QTest::newRow("map shown") << true;
        QTest::newRow("map not shown") << false;
    }

    void searchFocusHidesTheMapAndClosingBringsItBack()
    {
        QFETCH(bool, mapShown);
        TestScreen* screen = showScreen([](TestScreen& s) {
            s.setSearchResult();
            s.setHeader();
            s.setFooter();
        });
        QVERIFY(screen);
        // A stand-in for the web view: the frame only shows, hides and points it.
        QQuickItem stand;
        // Attached in place of setMap, so showMap uses this item and starts no web engine.
        screen->attachMapView(&stand);
        if (mapShown)
            screen->showMap();

        view->press(centreOf("searchBox"));
        // The overlay opens some time after the press, so it is awaited; closing takes effect at
        // once and is checked directly.
        QTRY_VERIFY_WITH_TIMEOUT(screen->searchResultVisible(), 5000);
        QVERIFY(AppState::searchVisible);
        QVERIFY(!screen->mapVisible());
        // The screen's flag and the item's real visibility are checked separately, since either
        // could change without the other.
        QVERIFY(!stand.isVisible());
        saveScreenshot(QStringLiteral("frame-search-open-") + QTest::currentDataTag());

        screen->hideSearchResult();
        QVERIFY(!screen->searchResultVisible());
        QVERIFY(!AppState::searchVisible);
        QCOMPARE(screen->mapVisible(), mapShown);
        QCOMPARE(stand.isVisible(), mapShown);
    }

    void closingTheSearchEmptiesTheBox()
    {
        // A remembered text makes the search open by itself, which is why the overlay is awaited
        // below without a press.
        AppState::lastSearch = QStringLiteral("pizza");
        TestScreen* screen = showScreen([](TestScreen& s) {
            s.setSearchResult();
            s.setHeader();
        });
        QVERIFY(screen);
        SearchBox* box = screen->searchBox();
        QTRY_VERIFY_WITH_TIMEOUT(screen->searchResultVisible(), 5000);
        screen->hideSearchResult();
        QVERIFY(AppState::lastSearch.isEmpty());
        QCOMPARE(box->getSearchString(), QString());
        // Shrunk back to the magnifier, so a later tap opens it (and the overlay) again.
        QTRY_COMPARE_WITH_TIMEOUT(box->width(), box->closedWidth(), 5000);
        view->press(centreOf("searchBox"));
        QTRY_VERIFY_WITH_TIMEOUT(screen->searchResultVisible(), 5000);
    }

    void rememberedSearchReopens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withOverlay");
        QTest::addColumn<bool>("reopens");
        // The search comes back when there is a text or when the overlay was open; only the row
        // with neither stays closed.
        QTest::newRow("with the overlay") << "pekárna" << true << true;
        QTest::newRow("without one") << "pekárna" << false << true;
        // An open search for an empty text lists every company around; it must come back with its results.
        QTest::newRow("open with an empty text") << "" << true << true;
        QTest::newRow("nothing remembered") << "" << false << false;
    }

    void rememberedSearchReopens()
    {
        QFETCH(QString, text);
        QFETCH(bool, withOverlay);
        QFETCH(bool, reopens);
        AppState::lastSearch = text;
        AppState::searchVisible = withOverlay;
        int restored = 0;
        TestScreen* screen = showScreen([withOverlay, &restored](TestScreen& s) {
            // Connected before the header is set up, because the signal is sent while the screen
            // is being built; a spy made after showScreen would miss it.
            QObject::connect(&s, &ScreenBase::searchRestored, [&restored] { ++restored; });
            if (withOverlay)
                s.setSearchResult();
            s.setHeader();
        });
        QVERIFY(screen);
        SearchBox* box = screen->searchBox();
        QCOMPARE(box->getSearchString(), text);
        QCOMPARE(view->find("input")->property("text").toString(), text);
        // Checked without waiting, so the signal has to have come by the time showScreen returns.
        // It is expected once, and only with an overlay to fill: a reopened box alone does not
        // send it.
        QCOMPARE(restored, reopens && withOverlay ? 1 : 0);
        QCOMPARE(screen->searchResultVisible(), withOverlay);
        // The width is animated and needs waiting for, unlike the text and the overlay above.
        QTRY_COMPARE_WITH_TIMEOUT(box->width(), double(reopens ? box->openWidth() : box->closedWidth()), 5000);
        if (reopens)
            saveScreenshot(QStringLiteral("frame-search-remembered"));
    }

    void menuButtonHidesTheMapAndSelectsTheList()
    {
        TestScreen* screen = showScreen([](TestScreen& s) {
            s.setHeader();
            // Starts on the right half, so the later fooLeft shows that the menu button changed
            // it.
            s.setFooter(QStringLiteral("fooRight"));
            s.setMenu();
        });
        QVERIFY(screen);
        QQuickItem stand;
        screen->attachMapView(&stand);
        screen->showMap();
        QSignalSpy toggles(screen, &ScreenBase::menuToggleRequested);
        // Taken before the position is reported, so a changed address proves that it was formed
        // anew on the press.
        const QString before = screen->mapUrl();
        AppState::initializeGeolocation();
        fake->geolocation.report(49.19, 16.61);
        // The menu's view is made when the button first opens it.
        QVERIFY(!view->find("leftMenu"));

        view->press(centreOf("menuButton"));
        QCOMPARE(toggles.count(), 1);
        QVERIFY(!screen->mapVisible());
        QVERIFY(!stand.isVisible());
        QCOMPARE(screen->footer()->footerState(), QStringLiteral("fooLeft"));
        // The page is loaded again, for where the device is now.
        QVERIFY(screen->mapUrl() != before);
        // A plain QQuickItem has no url property. The value read here is the dynamic one left on
        // the item when the screen points its map view at a page.
        QCOMPARE(stand.property("url").toUrl(), QUrl(ScreenBase::mapPageUrl()));
        // The frame's menu view opens.
        QQuickItem* menu = view->find("leftMenu");
        QVERIFY(menu);
        // The menu slides in until its left edge meets the window's, and on closing ends at a
        // negative x, outside the window.
        QTRY_COMPARE_WITH_TIMEOUT(menu->x(), 0.0, 5000);
        // The same view closes on the next press.
        view->press(centreOf("menuButton"));
        QCOMPARE(view->find("leftMenu"), menu);
        QTRY_VERIFY_WITH_TIMEOUT(menu->x() < 0, 5000);
    }

    void backKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("back") << int(Qt::Key_Back);
        QTest::newRow("Escape on the desktop") << int(Qt::Key_Escape);
    }

    void backKey()
    {
        QFETCH(int, key);
        TestScreen* screen = showScreen(nullptr);
        QVERIFY(screen);
        QVERIFY(screen->listensForKeys());
        // Key events go to the item with active focus, so sending one earlier could miss the
        // screen.
        QTRY_VERIFY(screen->hasActiveFocus());

        QKeyEvent first(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent delivers at once, so the accepted flag can be read on the next line.
        QGuiApplication::sendEvent(&view->window(), &first);
        QVERIFY(first.isAccepted());
        QVERIFY(!screen->listensForKeys());

        // Later presses get the system's default.
        QKeyEvent second(QEvent::KeyPress, key, Qt::NoModifier);
        QGuiApplication::sendEvent(&view->window(), &second);
        // Not accepted means left to the system. The screen handles one back press and then stops
        // listening, so a second press cannot navigate again.
        QVERIFY(!second.isAccepted());
    }

    void otherKeysAreNotTaken()
    {
        TestScreen* screen = showScreen(nullptr);
        QVERIFY(screen);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QGuiApplication::sendEvent(&view->window(), &enter);
        QVERIFY(!enter.isAccepted());
        // An ignored key must not use up the one back press the screen waits for.
        QVERIFY(screen->listensForKeys());
    }

    void defaultBuild()
    {
        TestScreen* screen = showScreen(nullptr);
        QVERIFY(screen);
        QVERIFY(screen->hasHeader() && screen->hasLogo() && screen->hasSearchBox());
        QVERIFY(screen->hasSearchResult() && !screen->searchResultVisible());
        QVERIFY(screen->hasFooter());
        // An empty state means that neither half is selected.
        QCOMPARE(screen->footer()->footerState(), QString());
        QVERIFY(screen->hasMap() && !screen->mapVisible());
        saveScreenshot(QStringLiteral("frame-default"));
    }

    void styleNamesUseTheBundledFonts_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("family");
        QTest::newRow("SourceSansPro") << VelmoraTheme::MAIN_FONT << "Open Sans";
        QTest::newRow("Helvetica") << VelmoraTheme::SECONDARY_FONT << "Liberation Sans";
    }

    void styleNamesUseTheBundledFonts()
    {
        QFETCH(QString, style);
        QFETCH(QString, family);
        // Nothing below reads this object; it is here for what its construction does to the fonts,
        // so it has to come before the lookup.
        VelmoraTheme theme;
        // QFontInfo names the font that was really matched, while QFont::family() would just
        // repeat the requested style name.
        QCOMPARE(QFontInfo(QFont(style)).family(), family);
    }
};

// Written out instead of using one of Qt Test's main macros, because those create the application
// first and leave no room for the steps before it. Flags already set in the environment are kept
// as they are.
int main(int argc, char* argv[])
{
    // The map's web view runs on Qt WebEngine, which wants both before the application exists; as root
    // its sandbox cannot start.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    prepareMapView();
    QGuiApplication app(argc, argv);
    FrameTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "Frame_test.moc"
