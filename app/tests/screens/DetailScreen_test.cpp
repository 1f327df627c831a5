/*
 * Runs the company detail screen against a fake platform, with the tests deciding when a service
 * request is answered, failed or left open. A test puts a company into the static container or
 * leaves it out, selects it in AppState, loads the screen in a window and then checks request
 * paths, alerts, analytics events and the QML items found by object name. Selection, held records
 * and the device must be set before the screen is made. Service calls stay inside the fake, but
 * pictures travel over a real loopback socket, so checks that depend on a loaded picture wait with
 * the event loop running. AppState, the container and Capabilities are static and outlive a
 * screen, which is why setup and teardown surround each data row.
 */
#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "data/Capabilities.h"
#include "data/CompanyDataContainer.h"
#include "data/StartupProgress.h"
#include "data/facebook/FacebookConnector.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/push/PushNotificationHelper.h"
#include "data/service/ServiceHosts.h"
#include "data/service/ServiceRequest.h"
#include "fakes/FakePlatform.h"
#include "screen/browsing/DetailScreen.h"
#include "utils/window/MapViewSetup.h"
#include "velmora_settings.h"
#include "visuals/FullScreenImageDisplay.h"
#include "visuals/ResizableImage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <cmath>
#include <memory>
#include <unistd.h>

namespace {

// The values handed to the fake device before a screen opens. The name never reaches the fake: it
// labels data rows and screenshot files, and the screenshot test picks the profile by it.
struct Profile {
    QString name;
    QString manufacturer;
    QSize resolution;
    double dpi;
};

// The default device that init sets. Worked numbers in the tests below use its width of 480.
const Profile android{QStringLiteral("android"), QStringLiteral("Android Linux"), {480, 800}, 240};
const Profile iPhone{QStringLiteral("ios"), QStringLiteral("iOS"), {640, 1136}, 326};

// The expected request paths spell this id out as "id=7", "/7", "zaznam=7" and "zaznam[]=7", so
// changing it here means changing those strings as well.
constexpr int kId = 7;

// The pictures the detail loads (offer, logo, map), drawn here and served on a loopback port, which
// keeps every address asked for.
class PictureServer {
public:
    // Listening without a port number lets the system pick a free one, so test runs side by side
    // do not collide. The addresses can be built only after this constructor has run.
    PictureServer()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // Takes connections until the queue is empty, when nextPendingConnection returns null.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // The socket is also the context object of the connection, so the handler goes
                // when the socket goes. The sockets are children of the server and are deleted
                // with it at the latest.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    // "GET /media/demo/logo/0.png HTTP/1.1" split at the spaces has the path with
                    // its query as part 1. With fewer parts value() gives an empty array instead
                    // of reading past the end, and the offer picture is sent.
                    const QString target = QString::fromLatin1(request.split(' ').value(1));
                    // Noted before the reply is written, so a path in this list proves that the
                    // picture was asked for, not that it was received or decoded.
                    targets.append(target);
                    const QByteArray body = picture(target);
                    // The length must be that of the encoded body, as the client takes the end of
                    // the picture from it. "Connection: close" announces the disconnect below, so
                    // the client opens a new connection for its next picture.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n"
                                  "Content-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Closes only after the bytes still waiting to be written have gone out, so
                    // the picture is not cut short.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    // Without a scheme, as the maps host setting takes it; origin() adds the scheme for the
    // addresses written into a company record.
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }
    QString origin() const { return QStringLiteral("http://") + host(); }

    QStringList targets;

private:
    // Encodes into memory. The buffer must be open for writing before the image is saved to it,
    // and it fills the byte array it points to.
    static QByteArray png(const QImage& image)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // Chooses by the path alone: the static map first, then anything with "/logo/" in it, and the
    // offer for all the rest. No path is refused, so a mistyped address still loads a picture and
    // must be caught by comparing addresses.
    static QByteArray picture(const QString& target)
    {
        if (target.startsWith(QLatin1String("/maps/api/staticmap"))) {
            // Blocks of a town between white streets, one main road across.
            QImage map(640, 355, QImage::Format_RGB32);
            map.fill(QColor(0xE8, 0xE4, 0xDA));
            QPainter p(&map);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::white, 26));
            // Streets at x = 40, 275 and 510; the next, 745, would lie outside the 640 wide
            // picture.
            for (int x = 40; x < 640; x += 235)
                p.drawLine(x, 0, x, 355);
            // Streets at y = 60 and 290; the next would be at 520, below the 355 high picture.
            for (int y = 60; y < 355; y += 230)
                p.drawLine(0, y, 640, y);
            p.setPen(QPen(QColor(0xFF, 0xD5, 0x70), 30));
            // Starts above the top edge and ends right of the picture's side, so the ends of the
            // thick line do not show.
            p.drawLine(380, -10, 660, 110);
            p.fillRect(QRect(90, 110, 120, 80), QColor(0xCD, 0xE6, 0xC0));
            return png(map);
        }
        if (target.contains(QLatin1String("/logo/"))) {
            QImage logo(160, 160, QImage::Format_RGB32);
            logo.fill(QColor(0xF4, 0xE3, 0xEC));
            QPainter p(&logo);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(QColor(0xC2, 0x3B, 0x6E));
            p.setPen(Qt::NoPen);
            // Six petals, 60 degrees apart. Saving and restoring inside the loop sets the origin
            // back each time; without it the shifts and turns would add up and the petals would
            // leave the picture.
            for (int petal = 0; petal < 6; ++petal) {
                p.save();
                p.translate(80, 80);
                p.rotate(petal * 60);
                // Relative to the flower's centre the petal reaches from 52 to 8 above it, so its
                // inner end lies under the disc of radius 16 drawn after the loop.
                p.drawEllipse(QRectF(-14, -52, 28, 44));
                p.restore();
            }
            p.setBrush(QColor(0xF2, 0xB8, 0x2E));
            p.drawEllipse(QPointF(80, 80), 16, 16);
            return png(logo);
        }
        // The offer: stripes behind a white card with a round badge.
        QImage offer(480, 270, QImage::Format_RGB32);
        offer.fill(QColor(0xF8, 0xF5, 0xEC));
        QPainter p(&offer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2A, 0x9D, 0x8F));
        // The stripes lean 100 to the right on their way up, so they have to begin left of the
        // picture: the one at x = -90 meets the top edge at 10 to 50 and fills the upper left
        // corner.
        for (int x = -200; x < 600; x += 110) {
            QPainterPath stripe;
            stripe.addPolygon(
                QPolygonF({QPointF(x, 270), QPointF(x + 40, 270), QPointF(x + 140, 0), QPointF(x + 100, 0)}));
            p.drawPath(stripe);
        }
        p.setBrush(Qt::white);
        // From 150 to 330 and from 85 to 185, which puts its middle at (240, 135), the middle of
        // the 480 by 270 picture and of the badge below.
        p.drawRect(150, 85, 180, 100);
        p.setBrush(QColor(0x2A, 0x9D, 0x8F));
        p.drawEllipse(QPointF(240, 135), 36, 36);
        return png(offer);
    }

    // Declared after the list of paths and therefore destroyed before it, so the handlers that
    // append to the list are gone first.
    QTcpServer server;
};

// A company as the demo catalogue has them; `changes` replaces or adds keys.
QJsonObject demoCompany(const QString& origin, const QJsonObject& changes = {})
{
    // The picture addresses lead to the test's own server. The record has no key for the number of
    // ratings and an empty Twitter address, so tests about these add them through the changes.
    QJsonObject o{{"id", kId},
                  {"ico", "77805375"},
                  {"nazev", QStringLiteral("Květinářství Veselý")},
                  {"kategorie", QStringLiteral("Květinářství")},
                  {"id_kategorie", 6},
                  {"telefon", "+420 728 602 832"},
                  {"email", "info@kvetinarstvivesely0.cz"},
                  {"www", "www.kvetinarstvivesely0.cz"},
                  {"nabidkaText", QStringLiteral("Pokojové rostliny se slevou 20 %")},
                  {"nabidkaUrl", origin + "/media/demo/offer/0.png"},
                  {"info", QStringLiteral("Řezané květiny, vazba kytic a rozvoz po městě.")},
                  {"url_img", origin + "/media/demo/logo/0.png"},
                  {"gps_lat", 50.0012},
                  {"gps_lon", 15.0021},
                  {"ulice", QStringLiteral("Kolínská 49")},
                  {"mesto", QStringLiteral("Květnice")},
                  {"psc", "242 79"},
                  {"prace", "1"},
                  {"stav", "visible"},
                  {"premiumEndDate", "2027-05-05 07:37:50"},
                  {"offerDate", "2026-12-13 06:57:46"},
                  {"hodnoceni", 4.67},
                  {"twitter", ""},
                  {"facebook", "https://www.facebook.com/kvetinarstvivesely0"},
                  {"insta", "www.instagram.com/kvetinarstvivesely0"}};
    // A null in the changes ends up as null in the record and does not remove the key. An
    // undefined value has no effect here, since QJsonObject drops a key given one and the demo
    // value then stays.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// Wraps one company in the array the detail service answers with; an empty array in the same place
// means that it does not know the company.
QString detailReply(const QJsonObject& company)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"kovalith", QJsonArray{company}}}).toJson());
}

// Monday first: five days from 08:00 to 18:00, Saturday from 09:00 to 13:00, and a last day from
// 00:00 to 00:00, which the screen writes as closed. The order matters, as the lines are matched
// with the day names by position.
const QString weekReply = QStringLiteral(
    R"({"success":"true","data":[{"from":"08:00","until":"18:00"},{"from":"08:00","until":"18:00"},)"
    R"({"from":"08:00","until":"18:00"},{"from":"08:00","until":"18:00"},{"from":"08:00","until":"18:00"},)"
    R"({"from":"09:00","until":"13:00"},{"from":"00:00","until":"00:00"}]})");

QString newsReply(const QJsonArray& entries)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"success", "true"}, {"data", entries}}).toJson());
}

// Dated newest first, though the ids run 2, 1, 3, so the ids say nothing about the order on the
// screen.
const QJsonArray demoNews{
    QJsonObject{
        {"id", 2}, {"date", 1796830569}, {"message", QStringLiteral("O státním svátku bude zavřeno.")}},
    QJsonObject{{"id", 1},
                {"date", 1796528703},
                {"message", QStringLiteral("Děkujeme za vaše hodnocení, vážíme si ho.")}},
    QJsonObject{
        {"id", 3},
        {"date", 1796000000},
        {"message", QStringLiteral("Nově u nás koupíte i sušené květiny a dárkové kytice na objednávku.")}}};

// Compares the beginning only, so whatever follows the prefix in a path does not matter.
int countOf(const QStringList& targets, const QString& prefix)
{
    return int(std::count_if(targets.begin(), targets.end(),
                             [&](const QString& t) { return t.startsWith(prefix); }));
}

} // namespace

// Qt Test runs a method with a "_data" partner once per row, with init and cleanup around each
// row. The data methods run outside that pair, so they cannot use the fakes or the picture server,
// which do not exist then.
class DetailScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    std::unique_ptr<PictureServer> pictures;
    // Owns the window and the screen in it. Pointers returned by showScreen, openCompany and find
    // are dead once this is reset or replaced.
    std::unique_ptr<ScreenTestWindow> view;

    // Has to come before the screen is made, since the window takes its size from the device at
    // that moment. A test may call it again to replace the default from init.
    void useProfile(const Profile& profile)
    {
        fake->useDevice(profile.manufacturer, profile.resolution, profile.dpi);
    }

    DetailScreen* showScreen()
    {
        // Assigning drops the window of an earlier call before the new screen is loaded, so a test
        // that opens two companies in turn has one screen at a time.
        view = std::make_unique<ScreenTestWindow>(
            QSize(Capabilities::screenResolutionX(), Capabilities::screenResolutionY()));
        // The cast gives null when the loaded root is not a DetailScreen, so callers check the
        // result before they use it.
        return qobject_cast<DetailScreen*>(view->show(R"(
            DetailScreen {
                objectName: "screen"
                width: stageWidth
                height: stageHeight
            })"));
    }

    // Opens the detail of a company the app already holds, answering the hours and the news.
    DetailScreen* openCompany(const QJsonObject& changes = {}, const QJsonArray& news = demoNews)
    {
        // Feeding comes before the selection and the screen: with a held record the first request
        // is for the hours, and no detail is asked for.
        CompanyDataContainer::defaultInstance().feed({demoCompany(pictures->origin(), changes)});
        AppState::selectDetail(kId);
        AppState::setLastScreenEvent(QStringLiteral("homeScreen"));
        fake->http.replyTo("/api/get/opening-hours/", weekReply);
        fake->http.replyTo("/api/get/record-all-notifications/", newsReply(news));
        // Replies are prepared before this, but nothing is answered until deliverAll, so the
        // screen first stands in its loading state.
        DetailScreen* screen = showScreen();
        if (!screen)
            return nullptr;
        // Also answers the requests that earlier answers set off: the hours first, then what the
        // screen asks for once it has them.
        fake->http.deliverAll();
        settle();
        // Null unless the screen came all the way to Shown, so checking the result of this call
        // also checks the loading.
        return screen->status() == DetailScreen::Status::Shown ? screen : nullptr;
    }

    // Lets the columns lay out what changed (a frame drawn polishes every item first).
    void settle() { view->window().grabWindow(); }

    QQuickItem* find(const QString& name) const { return view->find(name); }

    // Scrolls the column so that `item` stands under the header, then taps its centre.
    void pressInColumn(QQuickItem* item)
    {
        // The first settling makes the positions current before they are measured.
        settle();
        QQuickItem* flick = find("detailColumn");
        QQuickItem* content = flick->property("contentItem").value<QQuickItem*>();
        // Measured in the scrolled content and not in the window, so the value does not depend on
        // how far the column is scrolled already.
        const double top = content->mapFromItem(item, QPointF(0, 0)).y();
        // The farthest the column can scroll; zero when the content is shorter than the view,
        // which would otherwise give a negative limit.
        const double most = std::max(0.0, flick->property("contentHeight").toDouble() - flick->height());
        // Leaves 20 above the item but stays within the ends. With a limit of 1300, an item at 500
        // scrolls to 480, one at 10 to 0 and one at 1900 to 1300.
        flick->setProperty("contentY", std::min(std::max(0.0, top - 20), most));
        settle();
        // The scene position is taken after the scroll and the second settling; worked out earlier
        // it would point to where the item used to be.
        view->press(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
    }

    // The items named `name` under `root` in the display tree, in drawing order.
    static QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& name)
    {
        // Depth first, a match before the matches inside it. The root itself is not tested. Going
        // through the visual children also reaches items that a repeater made, which findChildren
        // can miss because it follows QObject parents.
        QList<QQuickItem*> found;
        for (QQuickItem* child : root->childItems()) {
            if (child->objectName() == name)
                found.append(child);
            found += itemsNamed(child, name);
        }
        return found;
    }

    // Gives the texts in the order of the items. Hidden messages are left out, so a comparison
    // with this list also checks that nothing more is visible.
    QStringList shownNews() const
    {
        QStringList texts;
        for (QQuickItem* message : itemsNamed(find("news"), "newsMessage")) {
            if (message->isVisible())
                texts.append(message->property("text").toString());
        }
        return texts;
    }

    // The frame is drawn and checked on every call, even when no folder is set and nothing is
    // saved. A failed check here marks the test as failed but returns only from this helper, so
    // the caller goes on.
    void saveScreenshot(const QString& name)
    {
        const QImage shot = view->window().grabWindow();
        QVERIFY(!shot.isNull());
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS");
        if (!folder.isEmpty())
            QVERIFY(shot.save(QDir(folder).filePath(name + ".png")));
    }

private slots:
    // The platform comes first, as the device is set on it. The picture server must be listening
    // before its address can become the maps host.
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        FacebookConnector::reset();
        L::reset();
        pictures = std::make_unique<PictureServer>();
        ServiceHosts::setMaps(pictures->host());
        useProfile(android);
    }

    void cleanup()
    {
        // The screen goes first, while the fakes it talks to still exist: on its way out it can
        // still take down an alert such as the busy indicator.
        view.reset();
        pictures.reset();
        fake.reset();
        FacebookConnector::reset();
        // The stage size is static and would carry over into the next test, which may use another
        // device.
        Capabilities::setStageSize({});
    }

    // A company not held yet: its detail, then the hours, then the read mark and the news; the map picture
    // comes from the maps host.
    void requestsInOrder()
    {
        // The token is set so that it can be found again in the path of the read mark below.
        PushNotificationHelper::setToken("dev-1");
        AppState::selectDetail(kId);
        DetailScreen* screen = showScreen();
        QVERIFY(screen);
        const QString detail = QStringLiteral("/json_detail.2.0.1.php?id=7");
        // The container's lookup starts its own load beside the screen's request.
        QCOMPARE(fake->http.targets(), QStringList({detail, detail}));
        // Nothing of the company is visible while its data is on the way.
        QVERIFY(!find("header")->isVisible());
        QVERIFY(!find("detailColumn")->isVisible());

        const QString reply = detailReply(demoCompany(pictures->origin()));
        // The index counts the open requests, so after this answer the screen's own request has
        // moved to 0 and the next line uses the same number. The answer to the container does not
        // advance the screen, which waits for its own.
        fake->http.respond(0, reply); // the container's own
        QCOMPARE(fake->http.targets().size(), 2);
        fake->http.respond(0, reply); // the screen's
        QCOMPARE(fake->http.targets().last(), QStringLiteral("/api/get/opening-hours/7"));
        QCOMPARE(screen->status(), DetailScreen::Status::Loading);
        // The display event belongs to the moment the company is shown, not to the arrival of its
        // detail.
        QVERIFY(fake->analytics.events.isEmpty());

        fake->http.respond(0, weekReply);
        // The first three paths are the two detail requests and the hours, so the comparison
        // starts at index 3.
        QCOMPARE(fake->http.targets().mid(3), QStringList({"/api/set/record-all-read/token=dev-1&zaznam=7",
                                                           "/api/get/record-all-notifications/7"}));
        // The screen counts as shown while the read mark and the news are still unanswered; it
        // does not wait for either.
        QCOMPARE(screen->status(), DetailScreen::Status::Shown);
        QVERIFY(find("header")->isVisible());
        QCOMPARE(screen->title(), QStringLiteral("Květinářství Veselý"));
        QCOMPARE(fake->analytics.names(), QStringList{"Detail Displayed"});
        QCOMPARE(fake->analytics.events.front().properties,
                 QJsonObject({{"company id", kId}, {"company name", QStringLiteral("Květinářství Veselý")}}));
        QVERIFY(fake->alerts.visible().isEmpty());

        // The full address is compared, so the order of the parameters counts too. The comma
        // between the coordinates is encoded as %2C, and the key is encoded the same way as in the
        // screen's address.
        const QString map = QStringLiteral("/maps/api/staticmap?center=50.0012%2C15.0021&key=") +
                            ServiceRequest::encode(VELMORA_MAPS_API_KEY) + "&zoom=18&size=640x355";
        QCOMPARE(screen->mapUrl(), pictures->origin() + map);
        // The picture comes over a real socket, which needs the event loop; the ten seconds are a
        // ceiling, not a delay.
        QTRY_VERIFY_WITH_TIMEOUT(pictures->targets.contains(map), 10000);
        // The pin appears once the map picture is there.
        QTRY_VERIFY_WITH_TIMEOUT(find("mapPin")->isVisible(), 10000);
    }

    void unknownCompanyEndsInAMessage_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("heldWithoutName");
        QTest::addColumn<int>("detailRequests");

        // Five of the screen's own; six lookups of the container, each starting its own load.
        QTest::newRow("service does not know it") << R"({"kovalith":[]})" << false << 11;
        // A reply that cannot be parsed is treated like one without the company: the screen
        // repeats its request the same number of times before it gives up.
        QTest::newRow("reply is not JSON") << "<html>" << false << 11;
        // A record without a name is held: only the screen asks.
        QTest::newRow("held without a name") << R"({"kovalith":[{"id":7,"nazev":""}]})" << true << 5;
    }

    void unknownCompanyEndsInAMessage()
    {
        QFETCH(QString, reply);
        QFETCH(bool, heldWithoutName);
        QFETCH(int, detailRequests);

        // The empty name is what counts: the container finds the record and starts no load of its
        // own, but the screen does not accept the record and keeps asking.
        if (heldWithoutName)
            CompanyDataContainer::defaultInstance().feed({QJsonObject{{"id", kId}, {"nazev", ""}}});
        fake->http.replyTo("/json_detail", reply, true);
        AppState::selectDetail(kId);
        // The back arrow checked at the end has to lead to this screen.
        AppState::setLastScreenEvent(QStringLiteral("favoritesScreen"));
        DetailScreen* screen = showScreen();
        QVERIFY(screen);
        fake->http.deliverAll();

        // The exact number shows that the repeating ends by itself, and not because the test
        // stopped answering.
        QCOMPARE(countOf(fake->http.targets(), "/json_detail.2.0.1.php?id=7"), detailRequests);
        // Nothing more is asked.
        QCOMPARE(fake->http.deliverAll(), 0);
        QCOMPARE(screen->status(), DetailScreen::Status::CompanyUnknown);
        QQuickItem* message = find("failureMessage");
        QVERIFY(message->isVisible());
        // The text itself is not compared, only that there is one.
        QVERIFY(!message->property("text").toString().isEmpty());
        QVERIFY(!find("detailColumn")->isVisible());
        QVERIFY(!find("followHeart")->isVisible());
        QVERIFY(fake->alerts.visible().isEmpty());
        saveScreenshot(QStringLiteral("detail-unknown-") + QTest::currentDataTag());

        // Set up after the loading, so it counts only what the tap on the arrow sends.
        QSignalSpy events(screen, &Screen::screenEvent);
        QQuickItem* back = find("backArrow");
        QVERIFY(back->isVisible());
        // The arrow belongs to the header and does not scroll, so the tap needs no helper that
        // moves the column first.
        view->press(back->mapToScene(QPointF(back->width() / 2, back->height() / 2)));
        QCOMPARE(events.count(), 1);
        QCOMPARE(events.front().front().toString(), QStringLiteral("favoritesScreen"));
    }

    void hoursThatDoNotComeShowTheHeldRecord_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("hours request fails") << true;
        QTest::newRow("hours request unanswered") << false;
    }

    void hoursThatDoNotComeShowTheHeldRecord()
    {
        // Both rows end in the same stored view. They differ in how the screen gets there, and in
        // whether the first request is still open afterwards.
        QFETCH(bool, fails);
        PushNotificationHelper::setToken("dev-1");
        CompanyDataContainer::defaultInstance().feed({demoCompany(pictures->origin())});
        AppState::selectDetail(kId);
        AppState::setLastScreenEvent(QStringLiteral("homeScreen"));
        DetailScreen* screen = showScreen();
        QVERIFY(screen);
        // For a held company the hours are the first and only request so far, which makes index 0
        // in the lines below the hours request.
        QCOMPARE(fake->http.targets(), QStringList{"/api/get/opening-hours/7"});
        // The busy indicator while the screen waits.
        QCOMPARE(fake->alerts.visible().size(), 1);
        QVERIFY(fake->alerts.visible().front().waitingIcon);
        if (fails) {
            // No connection: the held record at once, not after the wait.
            fake->http.fail(0);
        } else {
            // Tests the limit from both sides: one millisecond before it the screen is still
            // loading, and the last one turns it to the stored record. The clock is virtual, so
            // nothing really waits, and the request stays open for a late answer.
            fake->scheduler.advance(DetailScreen::HOURS_WAIT_MS - 1);
            QCOMPARE(screen->status(), DetailScreen::Status::Loading);
            fake->scheduler.advance(1);
        }
        settle();

        QCOMPARE(screen->status(), DetailScreen::Status::Stored);
        QVERIFY(fake->alerts.visible().isEmpty());
        QVERIFY(find("backArrow")->isVisible());
        QVERIFY(find("followHeart")->isVisible());
        QCOMPARE(screen->title(), QStringLiteral("Květinářství Veselý"));
        QVERIFY(find("detailColumn")->isVisible());
        // Compared with the screen's own band text, as the demo offer carries a date that is added
        // to it.
        QCOMPARE(find("offerText")->property("text").toString(), screen->offerBandText());
        QCOMPARE(find("offlineText")->property("text").toString(), L::current().OFFLINE_STORED_RECORD());
        QCOMPARE(find("offlineRetry")->property("text").toString(), L::current().TRY_AGAIN());
        QVERIFY(!find("failureMessage")->isVisible());
        // The hours are not part of the held record, so the stored view has none to show.
        QVERIFY(screen->openingHoursText().isEmpty());
        // The stored view already counts as a display. The same comparison near the end shows that
        // changing to the full detail does not count a second time.
        QCOMPARE(fake->analytics.names(), QStringList{"Detail Displayed"});
        // Neither the read mark nor the news are asked for without the service.
        QCOMPARE(fake->http.targets().size(), 1);
        saveScreenshot(QStringLiteral("detail-stored-") + QTest::currentDataTag());

        // The retry asks for the hours again; a failure leaves the record as it was.
        QQuickItem* retry = find("offlineRetry");
        view->press(retry->mapToScene(QPointF(retry->width() / 2, retry->height() / 2)));
        QVERIFY(screen->retrying());
        // The newest request is meant: in the unanswered row the first hours request is still open
        // in front of it.
        QCOMPARE(fake->http.pendingTargets().last(), QStringLiteral("/api/get/opening-hours/7"));
        // Failing the last open request hits the retry in both rows and leaves the unanswered
        // first request alone, which is answered late further down.
        fake->http.fail(fake->http.pendingCount() - 1);
        QCOMPARE(screen->status(), DetailScreen::Status::Stored);
        QVERIFY(!screen->retrying());
        // A failed retry is quiet: the note about the stored record stays and no alert is put over
        // it.
        QVERIFY(fake->alerts.visible().isEmpty());

        // Hours that come, late or retried, show the whole detail after all.
        if (!fails)
            fake->http.respond(0, weekReply);
        else {
            // In this row the first request failed long ago and the tapped retry has failed too,
            // so a third request is needed before hours can come.
            screen->retry();
            fake->http.respond(fake->http.pendingCount() - 1, weekReply);
        }
        settle();
        QCOMPARE(screen->status(), DetailScreen::Status::Shown);
        QVERIFY(!find("offlineNote")->isVisible());
        QVERIFY(!screen->openingHoursText().isEmpty());
        // Looks for the paths anywhere in the list, since the rows differ in length: the failing
        // one has asked for the hours three times by now, the unanswered one twice.
        QVERIFY(fake->http.targets().contains("/api/set/record-all-read/token=dev-1&zaznam=7"));
        QVERIFY(fake->http.targets().contains("/api/get/record-all-notifications/7"));
        QCOMPARE(fake->analytics.names(), QStringList{"Detail Displayed"});

        // The back key still leads back.
        QSignalSpy events(screen, &Screen::screenEvent);
        // Sent to the screen directly, so the result does not depend on which item in the window
        // has the focus.
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
        QCoreApplication::sendEvent(screen, &back);
        QCOMPARE(events.count(), 1);
        QCOMPARE(events.front().front().toString(), QStringLiteral("homeScreen"));
    }

    void aCompanyThatCannotBeAskedForOffersARetry_data()
    {
        QTest::addColumn<int>("status");
        // Zero stands for a request that gets no answer at all; the test turns it into a failure
        // instead of a reply with a status.
        QTest::newRow("no connection") << 0;
        QTest::newRow("service unavailable") << 503;
    }

    void aCompanyThatCannotBeAskedForOffersARetry()
    {
        QFETCH(int, status);
        AppState::selectDetail(kId);
        AppState::setLastScreenEvent(QStringLiteral("favoritesScreen"));
        DetailScreen* screen = showScreen();
        QVERIFY(screen);
        const QString detail = QStringLiteral("/json_detail.2.0.1.php?id=7");
        // The container's own load, then the screen's.
        QCOMPARE(fake->http.targets(), QStringList({detail, detail}));
        // Two requests are open. The one dealt with leaves the list, so index 0 is the container's
        // in the first round and the screen's in the second.
        for (int i = 0; i < 2; ++i) {
            if (status == 0)
                fake->http.fail(0);
            else
                fake->http.respond(0, "<html>busy</html>", status);
        }
        settle();

        // Not asked again and again: one failure says it, with the way back and a retry.
        QCOMPARE(fake->http.targets().size(), 2);
        QCOMPARE(screen->status(), DetailScreen::Status::Unreachable);
        QCOMPARE(find("failureMessage")->property("text").toString(), L::current().SERVER_ERROR());
        QVERIFY(find("backArrow")->isVisible());
        QVERIFY(find("failureRetry")->isVisible());
        QVERIFY(!find("detailColumn")->isVisible());
        QVERIFY(fake->alerts.visible().isEmpty());
        saveScreenshot(QStringLiteral("detail-unreachable-") + QTest::currentDataTag());

        // The retry asks again under the busy indicator and shows the company once it comes.
        QQuickItem* retry = find("failureRetry");
        view->press(retry->mapToScene(QPointF(retry->width() / 2, retry->height() / 2)));
        // The tap puts the screen back into loading, which can be checked because the replies are
        // prepared only after this.
        QCOMPARE(screen->status(), DetailScreen::Status::Loading);
        QVERIFY(fake->alerts.visible().front().waitingIcon);
        fake->http.replyTo("/json_detail", detailReply(demoCompany(pictures->origin())), true);
        fake->http.replyTo("/api/get/opening-hours/", weekReply);
        fake->http.replyTo("/api/get/record-all-notifications/", newsReply(demoNews));
        // Answers the whole chain from the detail through the hours to the news, so the screen has
        // everything when it is checked.
        fake->http.deliverAll();
        settle();
        QCOMPARE(screen->status(), DetailScreen::Status::Shown);
        QCOMPARE(screen->title(), QStringLiteral("Květinářství Veselý"));
        QVERIFY(!find("failureMessage")->isVisible());
        QVERIFY(fake->alerts.visible().isEmpty());

        // The failure and the retry must not have changed where the arrow leads.
        QSignalSpy events(screen, &Screen::screenEvent);
        QQuickItem* back = find("backArrow");
        view->press(back->mapToScene(QPointF(back->width() / 2, back->height() / 2)));
        QCOMPARE(events.count(), 1);
        QCOMPARE(events.front().front().toString(), QStringLiteral("favoritesScreen"));
    }

    void theRetriesRunWhenTheServiceIsBack()
    {
        CompanyDataContainer::defaultInstance().feed({demoCompany(pictures->origin())});
        AppState::selectDetail(kId);
        DetailScreen* screen = showScreen();
        QVERIFY(screen);
        // The failed request takes the screen to the stored record at once and leaves nothing
        // open, so a request seen after the signal must come from the signal.
        fake->http.fail(0);
        QCOMPARE(screen->status(), DetailScreen::Status::Stored);
        QCOMPARE(fake->http.pendingCount(), 0);

        // The start-up loads reach the service again: the app is no longer offline.
        emit AppState::startupProgress().offlineChanged();
        QCOMPARE(fake->http.pendingTargets(), QStringList{"/api/get/opening-hours/7"});
        fake->http.respond(0, weekReply);
        QCOMPARE(screen->status(), DetailScreen::Status::Shown);
    }

    void offerPictureShownOrNot_data()
    {
        // A JSON value and not a string, so that a null and an empty text can be told apart in the
        // rows.
        QTest::addColumn<QJsonValue>("offerUrl");
        QTest::addColumn<bool>("shown");
        // Only the path, because the picture server and its port do not exist while the rows are
        // made; the test puts the address in front.
        QTest::newRow("a picture") << QJsonValue("/media/demo/offer/0.png") << true;
        // An address without a file behind the host counts as no picture, though the text is not
        // empty.
        QTest::newRow("bare root of the service") << QJsonValue("http://127.0.0.1:8080/") << false;
        QTest::newRow("empty") << QJsonValue("") << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
    }

    void offerPictureShownOrNot()
    {
        QFETCH(QJsonValue, offerUrl);
        QFETCH(bool, shown);
        // Completes the first row only. The full address does not begin with a slash, and null
        // turns into an empty string.
        if (offerUrl.toString().startsWith('/'))
            offerUrl = pictures->origin() + offerUrl.toString();
        DetailScreen* screen = openCompany({{"nabidkaUrl", offerUrl}});
        QVERIFY(screen);
        QCOMPARE(screen->hasOfferPicture(), shown);
        QCOMPARE(find("offerImage")->isVisible(), shown);
        // The full-screen picture is made with it, hidden.
        auto* fullScreen = view->find<FullScreenImageDisplay>("fullScreenImage");
        // Without an offer picture the full-screen item is not merely hidden, it is not there at
        // all.
        QCOMPARE(fullScreen != nullptr, shown);
        if (fullScreen)
            QVERIFY(!fullScreen->isVisible());
        // The offer text still has its band.
        QVERIFY(find("offerBand")->isVisible());
    }

    void offerBandAndItsDate_data()
    {
        QTest::addColumn<QString>("offerText");
        QTest::addColumn<QJsonValue>("offerDate");
        QTest::addColumn<QString>("band");

        const QString offer = QStringLiteral("Kytice dne za 199 Kč");
        // The first moment whose date is shown. The hour has no leading zero but the minutes have
        // two digits, so midnight reads 0:00.
        QTest::newRow("2015") << offer << QJsonValue("2015-01-01 00:00:00") << offer + " (1. 1. 2015 - 0:00)";
        QTest::newRow("minutes with two digits")
            << offer << QJsonValue("2026-03-05 09:05:00") << offer + " (5. 3. 2026 - 9:05)";
        // One second before the row above, and the date is left out: the year decides, and the
        // offer text stands alone.
        QTest::newRow("2014") << offer << QJsonValue("2014-12-31 23:59:59") << offer;
        QTest::newRow("2009") << offer << QJsonValue("2009-06-01 10:00:00") << offer;
        QTest::newRow("no date") << offer << QJsonValue(QJsonValue::Null) << offer;
        // A date alone makes no band; the offer text is what it needs.
        QTest::newRow("no offer text") << QString() << QJsonValue("2026-03-05 09:05:00") << QString();
    }

    void offerBandAndItsDate()
    {
        QFETCH(QString, offerText);
        QFETCH(QJsonValue, offerDate);
        QFETCH(QString, band);
        DetailScreen* screen = openCompany({{"nabidkaText", offerText}, {"offerDate", offerDate}});
        QVERIFY(screen);
        // An empty expectation means that the band is hidden, so its text is compared only when
        // there is one.
        QCOMPARE(find("offerBand")->isVisible(), !band.isEmpty());
        if (!band.isEmpty())
            QCOMPARE(find("offerText")->property("text").toString(), band);
    }

    void columnsWithAndWithoutOffer_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("text");
        QTest::newRow("picture and text") << true << true;
        QTest::newRow("text only") << false << true;
        QTest::newRow("picture only") << true << false;
        QTest::newRow("no offer") << false << false;
    }

    void columnsWithAndWithoutOffer()
    {
        QFETCH(bool, picture);
        QFETCH(bool, text);
        // An empty address or text stands for the part that is missing, so the four rows cover
        // each combination.
        DetailScreen* screen = openCompany(
            {{"nabidkaUrl", picture ? pictures->origin() + "/media/demo/offer/0.png" : QString()},
             {"nabidkaText", text ? QStringLiteral("Pokojové rostliny se slevou 20 %") : QString()}});
        QVERIFY(screen);
        // 480 on the default device, so the left column ends and the stars begin at 480 * 2 / 5 =
        // 192.
        const int w = Capabilities::screenResolutionX();
        QQuickItem* row = find("companyRow");
        QQuickItem* logo = find("logo");
        QQuickItem* stars = find("ratingStars");
        QQuickItem* title = find("nameTitle");
        // Two fifths for the logo and hours, three fifths for the rest.
        QVERIFY(row->mapFromItem(logo, QPointF(logo->width(), 0)).x() <= w * 2 / 5);
        QCOMPARE(int(row->mapFromItem(stars, QPointF(0, 0)).x()), w * 2 / 5);
        // The name inside the column needs an offer picture or an offer text above it. The title
        // in the header is another item and is not meant here.
        QCOMPARE(title->isVisible(), picture || text);
        const double starsTop = row->mapFromItem(stars, QPointF(0, 0)).y();
        if (picture || text) {
            QCOMPARE(title->property("text").toString(), QStringLiteral("Květinářství Veselý"));
            // With a name the stars begin below its lower edge; without one they move up into its
            // place.
            QVERIFY(starsTop > row->mapFromItem(title, QPointF(0, title->height())).y());
        } else {
            // The stars start the right column, level with the logo.
            QCOMPARE(starsTop, row->mapFromItem(logo, QPointF(0, 0)).y());
        }
        // Stars and share button two thirds of the column wide.
        QCOMPARE(stars->width(), std::floor(stars->parentItem()->width() * 2 / 3));
        QCOMPARE(find("shareButton")->width(), stars->width());
    }

    void openingHoursBesideTheDayNames_data()
    {
        QTest::addColumn<QString>("hoursReply");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a week") << weekReply << true;
        // An empty list is a successful answer, so the screen is shown in full and just leaves out
        // the hours.
        QTest::newRow("none stored") << R"({"success":"true","data":[]})" << false;
    }

    void openingHoursBesideTheDayNames()
    {
        QFETCH(QString, hoursReply);
        QFETCH(bool, shown);
        // Opened step by step, since openCompany would answer the hours with the full week.
        CompanyDataContainer::defaultInstance().feed({demoCompany(pictures->origin())});
        AppState::selectDetail(kId);
        DetailScreen* screen = showScreen();
        QVERIFY(screen);
        // Only the hours are answered; the requests that follow stay open and do not hold up the
        // display.
        fake->http.respond(0, hoursReply);
        QCOMPARE(screen->status(), DetailScreen::Status::Shown);
        settle();
        const QString names = find("dayNames")->property("text").toString();
        const QString times = find("openingHours")->property("text").toString();
        QCOMPARE(find("dayNames")->isVisible(), shown);
        if (!shown) {
            // Both texts are empty, so no day names are left standing without times beside them.
            QVERIFY(names.isEmpty() && times.isEmpty());
            return;
        }
        const ILanguage& texts = L::current();
        // Two separate texts of seven lines each: a line of the one belongs to the line at the
        // same place in the other, so both must keep the same number of lines.
        QCOMPARE(names.split('\n').size(), 7);
        // The names are cut to two letters in the current language, followed by a colon and a
        // space.
        QCOMPARE(names.split('\n').front(), texts.MONDAY().left(2) + ": ");
        // The last entry of the reply runs from 00:00 to 00:00 and reads as closed, not as a span
        // of time.
        QCOMPARE(times.split('\n'),
                 QStringList({"08:00 - 18:00", "08:00 - 18:00", "08:00 - 18:00", "08:00 - 18:00",
                              "08:00 - 18:00", "09:00 - 13:00", texts.CLOSED()}));
    }

    void linksOpenOutside_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QJsonObject>("company");
        QTest::addColumn<QString>("opened");

        // The number goes into the address with its spaces, exactly as stored.
        QTest::newRow("phone as stored")
            << "phoneRow" << QJsonObject{{"telefon", "+420 728 602 832"}} << "tel:+420 728 602 832";
        QTest::newRow("e-mail") << "emailRow" << QJsonObject{{"email", "info@kvetiny.cz"}}
                                << "mailto:info@kvetiny.cz";
        QTest::newRow("web without scheme")
            << "webRow" << QJsonObject{{"www", "www.kvetiny.cz"}} << "http://www.kvetiny.cz";
        QTest::newRow("web with https")
            << "webRow" << QJsonObject{{"www", "https://kvetiny.cz/akce"}} << "https://kvetiny.cz/akce";
        QTest::newRow("facebook with scheme")
            << "facebookButton" << QJsonObject{{"facebook", "https://www.facebook.com/kvetiny"}}
            << "https://www.facebook.com/kvetiny";
        QTest::newRow("instagram without scheme")
            << "instagramButton" << QJsonObject{{"insta", "www.instagram.com/kvetiny"}}
            << "http://www.instagram.com/kvetiny";
        QTest::newRow("twitter name") << "twitterButton" << QJsonObject{{"twitter", "twitter.com/kvetiny"}}
                                      << "http://twitter.com/kvetiny";
        // An empty expectation means that nothing may be opened; a missing address is tried both
        // as an empty text and as null.
        QTest::newRow("facebook missing") << "facebookButton" << QJsonObject{{"facebook", ""}} << QString();
        QTest::newRow("twitter missing")
            << "twitterButton" << QJsonObject{{"twitter", QJsonValue::Null}} << QString();
    }

    void linksOpenOutside()
    {
        QFETCH(QString, button);
        QFETCH(QJsonObject, company);
        QFETCH(QString, opened);
        QVERIFY(openCompany(company));
        QQuickItem* item = find(button);
        QVERIFY(item);
        // Contact rows and network buttons treat a missing value differently: a row is hidden,
        // while a button stays in place at half opacity and does nothing when tapped.
        if (button.endsWith("Row")) {
            QVERIFY(item->isVisible());
            // The icon at the row's left end.
            QQuickItem* icon = item->childItems().front();
            pressInColumn(icon);
        } else {
            QCOMPARE(item->opacity(), opened.isEmpty() ? 0.5 : 1.0);
            pressInColumn(item);
        }
        // Compares the whole list, so one tap opens one address and a dimmed button none.
        QCOMPARE(fake->urlOpener.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    }

    void contactRowsOnlyWithAValue()
    {
        // An empty text and a null both hide their row, and the web row beside them is not
        // affected.
        QVERIFY(openCompany({{"telefon", ""}, {"email", QJsonValue::Null}, {"www", "www.kvetiny.cz"}}));
        QVERIFY(!find("phoneRow")->isVisible());
        QVERIFY(!find("emailRow")->isVisible());
        QVERIFY(find("webRow")->isVisible());
    }

    void mapPinOpensTheMapSite()
    {
        QVERIFY(openCompany());
        QQuickItem* pin = find("mapPin");
        // The pin waits for the map picture, which arrives over the socket.
        QTRY_VERIFY_WITH_TIMEOUT(pin->isVisible(), 10000);
        QQuickItem* map = find("map");
        // Its tip on the map's centre.
        QCOMPARE(map->mapFromItem(pin, QPointF(pin->width() / 2, pin->height())),
                 QPointF(map->width() / 2, map->height() / 2));
        // 480 / 1.8 is 266.67, which is cut to 266; the height is a whole number and is not
        // rounded up.
        QCOMPARE(map->height(), double(int(Capabilities::screenResolutionX() / 1.8)));
        QVERIFY(find("addressBox")->isVisible());
        // Drops the display event of the opening, so that the tap's own event is the only one
        // left.
        fake->analytics.events.clear();
        // The map site is a host of its own, not the static-map host that drew the picture.
        ServiceHosts::setMapsSite(QStringLiteral("maps.example.org"));
        pressInColumn(pin);
        // The coordinates are separated by an encoded space here, while the static map takes a
        // comma.
        QCOMPARE(fake->urlOpener.opened, QStringList{"https://maps.example.org/maps?q=50.0012%2015.0021"});
        QCOMPARE(fake->analytics.names(), QStringList{"Map Pin Clicked"});
        QCOMPARE(fake->analytics.events.front().properties,
                 QJsonObject({{"company id", kId}, {"company name", QStringLiteral("Květinářství Veselý")}}));
    }

    void addressBoxNeedsStreetCityAndPostcode()
    {
        // Street and city are still there: one missing part of the three is enough to hide the
        // box.
        QVERIFY(openCompany({{"psc", ""}}));
        QVERIFY(!find("addressBox")->isVisible());
    }

    void newestNewsFirst_data()
    {
        QTest::addColumn<QJsonArray>("entries");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("firstTime");

        QJsonArray seven;
        // Out of order on purpose, so that neither the order of arrival nor its reverse gives the
        // right result.
        const QList<qint64> dates{1796000300, 1796000100, 1796000700, 1796000200,
                                  1796000600, 1796000400, 1796000500};
        // The message carries the last three digits of the date: 1796000700 becomes "News 700",
        // which lets the expected order be read off the texts.
        for (qint64 date : dates)
            seven.append(
                QJsonObject{{"date", date}, {"message", QStringLiteral("News %1").arg(date % 1000)}});
        // At most five entries are shown, so the two oldest, 200 and 100, fall away.
        QTest::newRow("five newest of seven")
            << seven << QStringList({"News 700", "News 600", "News 500", "News 400", "News 300"})
            << DetailScreen::dateText(QDateTime::fromSecsSinceEpoch(1796000700));
        // A date of fewer digits is older, not newer.
        QTest::newRow("dates of different length")
            << QJsonArray{QJsonObject{{"date", 999999999}, {"message", "Old"}},
                          QJsonObject{{"date", "1796000000"}, {"message", "New"}}}
            << QStringList({"New", "Old"})
            << DetailScreen::dateText(QDateTime::fromSecsSinceEpoch(1796000000));
        // An entry without a message still takes its place in the list, with an empty text beside
        // its time.
        QTest::newRow("entry without message")
            << QJsonArray{QJsonObject{{"date", 1796000000}}} << QStringList({""})
            << DetailScreen::dateText(QDateTime::fromSecsSinceEpoch(1796000000));
        QTest::newRow("none") << QJsonArray() << QStringList() << QString();
    }

    void newestNewsFirst()
    {
        QFETCH(QJsonArray, entries);
        QFETCH(QStringList, shown);
        QFETCH(QString, firstTime);
        DetailScreen* screen = openCompany({}, entries);
        QVERIFY(screen);
        QCOMPARE(shownNews(), shown);
        // The heading goes with the entries and does not stand over an empty list.
        QCOMPARE(find("newsHeader")->isVisible(), !shown.isEmpty());
        if (!shown.isEmpty()) {
            // The expected time comes from the same function as the shown one, so the test gives
            // the same result in any time zone. The check below makes sure that the text really
            // has a date and a time part.
            QCOMPARE(screen->news().front().toMap().value("time").toString(), firstTime);
            QVERIFY(firstTime.contains(" - "));
        }
    }

    void newsThatFailAddNothing()
    {
        CompanyDataContainer::defaultInstance().feed({demoCompany(pictures->origin())});
        AppState::selectDetail(kId);
        fake->http.replyTo("/api/get/opening-hours/", weekReply);
        // The news alone fail. The hours have come, so the screen stays fully shown and no alert
        // reports the missing news.
        fake->http.failOn("/api/get/record-all-notifications/");
        DetailScreen* screen = showScreen();
        fake->http.deliverAll();
        QCOMPARE(screen->status(), DetailScreen::Status::Shown);
        QVERIFY(shownNews().isEmpty());
        QVERIFY(!find("newsHeader")->isVisible());
        QVERIFY(fake->alerts.visible().isEmpty());
    }

    // With jobs the band is taller and shows the jobs text under the picture; without, the picture alone.
    void endBandWithJobs()
    {
        double heightWithout = 0;
        // The pass without jobs has to come first, since it measures the height that the second
        // one is compared with. Feeding the same id again puts the new value in place of the old
        // record.
        for (const QString prace : {"0", "1"}) {
            QVERIFY(openCompany({{"prace", prace}}));
            const bool jobs = prace == "1";
            QQuickItem* band = find("endBand");
            auto* monkey = band->findChild<ResizableImage*>();
            QVERIFY(monkey);
            QCOMPARE(monkey->texture(), QStringLiteral("monkeyPin"));
            QQuickItem* jobsText = find("jobsText");
            QCOMPARE(jobsText->isVisible(), jobs);
            if (!jobs) {
                heightWithout = band->height();
                continue;
            }
            QCOMPARE(jobsText->property("text").toString(), L::current().JOB_OFFERS());
            // Half the height of the text is asked for and not all of it, so the check does not
            // depend on the exact margins.
            QVERIFY(band->height() > heightWithout + jobsText->height() / 2);
            // The text begins at or below the picture's lower edge, so the two do not overlap.
            QVERIFY(band->mapFromItem(jobsText, QPointF(0, 0)).y() >=
                    band->mapFromItem(monkey, QPointF(0, monkey->height())).y());
        }
    }

    void heartFollowsAndUnfollows_data()
    {
        QTest::addColumn<bool>("followedAtStart");
        QTest::newRow("not followed") << false;
        QTest::newRow("followed") << true;
    }

    void heartFollowsAndUnfollows()
    {
        QFETCH(bool, followedAtStart);
        // Set before the opening, as the heart takes its first look from the favourites held then.
        if (followedAtStart)
            AppState::pushFavorite(kId);
        // Clears what following the company may have sent, so that only the screen's own requests
        // are answered during the opening.
        fake->http.clear();
        DetailScreen* screen = openCompany();
        QVERIFY(screen);
        auto* heart = view->find<ResizableImage>("followHeart");
        QVERIFY(heart->isVisible());
        QCOMPARE(heart->texture(), followedAtStart ? QString("heart_full") : QString("heart_empty"));
        // At the header's right end.
        QVERIFY(heart->mapToScene(QPointF(heart->width(), 0)).x() <= Capabilities::screenResolutionX());
        QVERIFY(heart->mapToScene(QPointF(0, heart->height())).y() <= screen->headerHeight());

        fake->http.clear();
        fake->analytics.events.clear();
        // Taken once for both taps. The first changes the state and the second changes it back, so
        // the end is compared with the start.
        const QPointF centre = heart->mapToScene(QPointF(heart->width() / 2, heart->height() / 2));
        view->press(centre);
        view->press(centre);

        // No push token is set in this test, so the path carries the word "null" in its place.
        const QString follow = "/saveFavorites.php?zaznam[]=7&token=null&os=Android";
        const QString unfollow = "/removeFavorites.php?zaznam[]=7&token=null&os=Android";
        QCOMPARE(fake->http.targets(),
                 followedAtStart ? QStringList({unfollow, follow}) : QStringList({follow, unfollow}));
        QCOMPARE(fake->analytics.names(), followedAtStart
                                              ? QStringList({"Favorite removed", "Favorite added"})
                                              : QStringList({"Favorite added", "Favorite removed"}));
        for (const auto& event : fake->analytics.events)
            QCOMPARE(
                event.properties,
                QJsonObject({{"company id", kId}, {"company name", QStringLiteral("Květinářství Veselý")}}));
        // None of the requests has been answered, so heart and favourites follow the taps without
        // waiting for the service.
        QCOMPARE(heart->texture(), followedAtStart ? QString("heart_full") : QString("heart_empty"));
        QCOMPARE(AppState::getFavorites().contains(kId), followedAtStart);
    }

    void ratingWithTheStars_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("logged out") << false;
        QTest::newRow("logged in") << true;
    }

    void ratingWithTheStars()
    {
        QFETCH(bool, loggedIn);
        if (loggedIn) {
            // The reply below gives the user the id 5, which has to turn up again in the rating
            // request.
            AppState::logIn("jana@example.com", "heslo");
            fake->http.replyTo(
                "/checkUserHash",
                R"({"success":true,"user":{"id":5,"jmeno":"Jana",)"
                R"("prijmeni":"Nová","email":"jana@example.com","token":"tok-123","ids":[]}})");
            fake->http.deliverAll();
            QVERIFY(AppState::loggedIn());
        }
        QVERIFY(openCompany());
        // Clears the requests of the opening, so that what follows comes from the star alone.
        fake->http.clear();

        // The fourth star.
        QQuickItem* stars = find("ratingStars");
        QList<QQuickItem*> starItems;
        // The star is found by the rating it stands for and not by its place among the children,
        // which may include other items.
        for (QQuickItem* child : stars->childItems()) {
            if (child->property("rating").toInt() == 4)
                starItems.append(child);
        }
        QCOMPARE(starItems.size(), 1);
        pressInColumn(starItems.front());

        const ILanguage& texts = L::current();
        const auto shown = fake->alerts.visible();
        QCOMPARE(shown.size(), 1);
        if (!loggedIn) {
            QCOMPARE(shown.front().message, texts.PLEASE_LOGIN_TO_RATE());
            // The hint goes away by itself; the virtual clock moves on by its two seconds without
            // any waiting.
            fake->scheduler.advance(2000);
            QVERIFY(fake->alerts.visible().isEmpty());
            QVERIFY(fake->http.targets().filter("/hodnoceni.php").isEmpty());
            return;
        }
        QCOMPARE(shown.front().message, texts.SEND_RATING_("4"));
        QCOMPARE(shown.front().buttons, (QStringList{texts.YES(), texts.NO()}));
        // A tap on a star only asks for confirmation; the rating is sent when the first button,
        // yes, is pressed.
        QVERIFY(fake->http.targets().isEmpty());
        fake->alerts.press(0);
        QCOMPARE(fake->http.targets().size(), 1);
        // Only the beginning is compared: user, company and stars have to be right, and what
        // follows is left open.
        QVERIFY(fake->http.targets().front().startsWith(
            "/hodnoceni.php?id_uzivatele=5&id_zaznamu=7&hodnoceni=4&"));
    }

    void shareThroughFacebook_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("event");
        // The status travels as a number, because the column is an int, and is turned back into
        // the enum in the test.
        QTest::newRow("shared") << int(FacebookExtension::ShareStatus::Succeeded) << "Sharing successful";
        // Giving up the share is reported in the same way as a failure, in the event and in the
        // alert.
        QTest::newRow("cancelled") << int(FacebookExtension::ShareStatus::Cancelled)
                                   << "Sharing unsuccessful";
    }

    void shareThroughFacebook()
    {
        QFETCH(int, status);
        QFETCH(QString, event);
        QVERIFY(openCompany());
        fake->http.clear();
        fake->analytics.events.clear();
        pressInColumn(find("shareButton"));

        const ILanguage& texts = L::current();
        QCOMPARE(fake->analytics.names(), QStringList{"Share Button Clicked"});
        QCOMPARE(fake->alerts.visible().size(), 1);
        QCOMPARE(fake->alerts.visible().front().message, texts.SHARE());
        QCOMPARE(fake->alerts.visible().front().title, texts.WAIT());
        // The link needs a hash from the service, so this request comes first and the waiting
        // alert stands until the share is over.
        QCOMPARE(fake->http.targets(), QStringList{"/shareHash.php?id=7"});

        fake->http.respond(0, "hash=abc123");
        // The share dialog is opened only once the hash is there.
        QCOMPARE(fake->facebook.shares.size(), 1);
        const FacebookExtension::LinkShare& share = fake->facebook.shares.front();
        QCOMPARE(share.title, QStringLiteral("Květinářství Veselý"));
        QCOMPARE(share.description, QStringLiteral("Pokojové rostliny se slevou 20 %"));
        // The company's logo goes with the share, not the picture of the offer, although the
        // description is the offer's text.
        QCOMPARE(share.imageUrl, pictures->origin() + "/media/demo/logo/0.png");
        QCOMPARE(share.link, ServiceHosts::web() + "/profile/index.php?h=abc123");

        QVERIFY(fake->facebook.finish(FacebookExtension::ShareStatus(status)));
        QCOMPARE(fake->analytics.names().last(), event);
        const auto shown = fake->alerts.visible();
        // One alert, so the result has taken the place of the waiting alert and does not stand on
        // top of it.
        QCOMPARE(shown.size(), 1);
        const bool ok = status == int(FacebookExtension::ShareStatus::Succeeded);
        QCOMPARE(shown.front().message, ok ? texts.SHARING_SUCCESSFUL() : texts.SHARING_UNSUCCESSFUL());
        QCOMPARE(shown.front().title, ok ? texts.SUCCESS() : texts.FAILED());
        QCOMPARE(shown.front().buttons, QStringList{texts.OK()});
    }

    // Under the hours: whether it is open now (the virtual clock stands on a Monday noon), today's line
    // marked; beside the stars, a company nobody has rated says so.
    void openNowLineAndRatingsNote_data()
    {
        QTest::addColumn<QJsonValue>("rating");
        QTest::addColumn<QJsonValue>("count"); // the added key with the number of ratings
        QTest::addColumn<bool>("noRatings");
        QTest::addColumn<QString>("countText");
        // Marks a key that the row does not set; the test checks for it before it builds the
        // changes.
        const QJsonValue absent(QJsonValue::Undefined);
        QTest::newRow("rated") << QJsonValue(4.67) << absent << false << QString();
        QTest::newRow("not rated yet") << QJsonValue(0) << absent << true << QString();
        QTest::newRow("no rating key") << absent << absent << true << QString();
        QTest::newRow("rated, with the count")
            << QJsonValue(4.67) << QJsonValue(12) << false << "12 hodnocení";
        QTest::newRow("one rating") << QJsonValue(5) << QJsonValue(1) << false << "1 hodnocení";
        // A count of zero shows the note and no number, so "0" never stands beside the stars.
        QTest::newRow("the count says nobody") << QJsonValue(0) << QJsonValue(0) << true << QString();
    }
    void openNowLineAndRatingsNote()
    {
        QFETCH(QJsonValue, rating);
        QFETCH(QJsonValue, count);
        QFETCH(bool, noRatings);
        QFETCH(QString, countText);
        QJsonObject changes;
        // An undefined rating cannot simply be passed on: the object would drop the key and the
        // demo rating of 4.67 would stay. Null takes its place, so the record has no usable
        // rating.
        if (!rating.isUndefined())
            changes.insert("hodnoceni", rating);
        else
            changes.insert("hodnoceni", QJsonValue::Null);
        // Here leaving the key out is enough, since the demo record has no count to fall back on.
        if (!count.isUndefined())
            changes.insert("pocetHodnoceni", count);
        QVERIFY(openCompany(changes));
        QCOMPARE(find("ratingsCount")->isVisible(), !countText.isEmpty());
        QCOMPARE(find("ratingsCount")->property("text").toString(), countText);
        QQuickItem* line = find("openNow");
        QVERIFY(line && line->isVisible());
        // Monday's hours are 08:00 to 18:00 and the clock stands at noon, so the line says open
        // and names the closing time.
        QCOMPARE(line->property("text").toString(), QStringLiteral("Otevřeno · zavírá v 18:00"));
        QQuickItem* mark = find("todayMark");
        QVERIFY(mark && mark->isVisible());
        // Monday is the first line of the hours, so its mark sits at the very top.
        QCOMPARE(mark->y(), 0.0);
        QCOMPARE(find("noRatings")->isVisible(), noRatings);
        if (noRatings)
            QCOMPARE(find("noRatings")->property("text").toString(), L::current().NO_RATINGS_YET());
    }

    // A share that has no link to share ends in the failure alert, not in a waiting alert left standing.
    void sharingWithoutALinkSaysItFailed_data()
    {
        QTest::addColumn<QString>("reply"); // null: the request fails
        QTest::newRow("no connection") << QString();
        QTest::newRow("no hash in the reply") << "error=1";
    }
    void sharingWithoutALinkSaysItFailed()
    {
        QFETCH(QString, reply);
        QVERIFY(openCompany());
        fake->http.clear();
        fake->analytics.events.clear();
        pressInColumn(find("shareButton"));
        // The null string marks the failing request, so the test must ask for null and not for
        // empty, which would also match an empty reply.
        if (reply.isNull())
            fake->http.fail(0);
        else
            fake->http.respond(0, reply);

        const ILanguage& texts = L::current();
        // Without a hash there is no link, so the share dialog is never opened.
        QVERIFY(fake->facebook.shares.isEmpty());
        const auto shown = fake->alerts.visible();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.front().message, texts.SHARING_UNSUCCESSFUL());
        QCOMPARE(shown.front().title, texts.FAILED());
        // Both ways of failing are counted with the same event as a cancelled share.
        QCOMPARE(fake->analytics.names(), (QStringList{"Share Button Clicked", "Sharing unsuccessful"}));
    }

    void offerPictureFullScreen()
    {
        QVERIFY(openCompany());
        QQuickItem* plus = find("offerPlus");
        // The button for the larger view appears only once the offer picture has loaded.
        QTRY_VERIFY_WITH_TIMEOUT(plus->isVisible(), 10000);
        fake->analytics.events.clear();
        pressInColumn(plus);
        auto* fullScreen = view->find<FullScreenImageDisplay>("fullScreenImage");
        QVERIFY(fullScreen->isVisible());
        QCOMPARE(fake->analytics.names(), QStringList{"Fullscreen image opened"});
        // Starts in the upper left corner of the window and takes its full width, so it covers the
        // header too.
        QCOMPARE(fullScreen->mapToScene(QPointF(0, 0)), QPointF(0, 0));
        QCOMPARE(fullScreen->width(), double(Capabilities::screenResolutionX()));
        // Any point will do, as the picture fills the screen and a tap on it closes it.
        view->press({100, 300});
        QTRY_VERIFY(!fullScreen->isVisible());
    }

    // Over the full-screen picture the back key closes the picture alone; the next press leaves the screen.
    void backKeyOverThePictureClosesOnlyThePicture()
    {
        DetailScreen* screen = openCompany();
        QVERIFY(screen);
        QQuickItem* plus = find("offerPlus");
        QTRY_VERIFY_WITH_TIMEOUT(plus->isVisible(), 10000);
        pressInColumn(plus);
        auto* fullScreen = view->find<FullScreenImageDisplay>("fullScreenImage");
        QVERIFY(fullScreen->isVisible());
        // Counts from here on, with the picture already open, so both presses are seen apart.
        QSignalSpy events(screen, &Screen::screenEvent);

        // Sent through the window and not to an item, so the test also covers who gets the key
        // first while the picture is open.
        QTest::keyClick(&view->window(), Qt::Key_Escape);
        QVERIFY(!fullScreen->isVisible());
        QCOMPARE(events.count(), 0);

        QTest::keyClick(&view->window(), Qt::Key_Escape);
        QCOMPARE(events.count(), 1);
        QCOMPARE(events.front().front().toString(), QStringLiteral("homeScreen"));
    }

    void backKeyReturns_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::newRow("company shown") << true;
        QTest::newRow("still loading") << false;
    }

    void backKeyReturns()
    {
        QFETCH(bool, loaded);
        DetailScreen* screen = nullptr;
        if (loaded) {
            screen = openCompany();
        } else {
            // The hours are never answered in this row, so the screen is still loading and its
            // busy indicator is up when the key comes.
            CompanyDataContainer::defaultInstance().feed({demoCompany(pictures->origin())});
            AppState::selectDetail(kId);
            screen = showScreen();
        }
        QVERIFY(screen);
        // Set after the opening, which in the first row named another screen, so the target is
        // read when the key is pressed and not when the screen is made.
        AppState::setLastScreenEvent(QStringLiteral("mapScreen"));
        QSignalSpy events(screen, &Screen::screenEvent);
        QTest::keyClick(&view->window(), Qt::Key_Escape);
        QCOMPARE(events.count(), 1);
        QCOMPARE(events.front().front().toString(), QStringLiteral("mapScreen"));
        // The navigator drops the screen; its busy indicator goes with it.
        view.reset();
        QVERIFY(fake->alerts.visible().isEmpty());
    }

    // The header's title ends with "…" before the heart, whatever the device; a name that fits stands whole.
    void titleEndsBeforeTheHeart_data()
    {
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QSize>("resolution");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("elided");
        const QString longName = QStringLiteral("Květinářství, zahradnictví a vazba kytic Veselý a synové, "
                                                "rozvoz po Kutné Hoře, Kolíně a okolí");
        // Four sizes from 480 to 1600 wide and of differing density, since the space left for the
        // title depends on both.
        const QList<Profile> profiles{
            android,
            iPhone,
            {QStringLiteral("phone"), QStringLiteral("Android Linux"), {1080, 1920}, 420},
            {QStringLiteral("tablet"), QStringLiteral("Android Linux"), {1600, 2560}, 320}};
        for (const Profile& p : profiles) {
            // The row names are put together from the profile, so a failure names the device and
            // the length of the name.
            QTest::addRow("%s, long name", qPrintable(p.name))
                << p.manufacturer << p.resolution << p.dpi << longName << true;
            QTest::addRow("%s, short name", qPrintable(p.name))
                << p.manufacturer << p.resolution << p.dpi << QStringLiteral("Luna") << false;
        }
    }
    void titleEndsBeforeTheHeart()
    {
        QFETCH(QString, manufacturer);
        QFETCH(QSize, resolution);
        QFETCH(double, dpi);
        QFETCH(QString, name);
        QFETCH(bool, elided);
        // Replaces the device set by init and has to come before the opening, which takes the
        // sizes from it.
        fake->useDevice(manufacturer, resolution, dpi);
        QVERIFY(openCompany({{"nazev", name}}));
        QQuickItem* title = find("title");
        QQuickItem* heart = find("followHeart");
        // Both edges are taken in scene coordinates, since title and heart need not have the same
        // parent.
        const double titleRight = title->mapToScene(QPointF(title->width(), 0)).x();
        QVERIFY2(titleRight <= heart->mapToScene(QPointF(0, 0)).x(),
                 qPrintable(QStringLiteral("title ends at %1").arg(titleRight)));
        // Qt Quick sets this when the text did not fit and was cut. The text property keeps the
        // full name, as the next line checks, because the "…" exists only in the drawing.
        QCOMPARE(title->property("truncated").toBool(), elided);
        QCOMPARE(title->property("text").toString(), name);
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::newRow("android") << android.name;
        QTest::newRow("ios") << iPhone.name;
    }

    // Top and scrolled to the map and news on each profile; nothing runs off the screen's sides.
    void screenshots()
    {
        QFETCH(QString, profile);
        // The two rows carry the names of the two profiles, so anything but the first means the
        // second.
        useProfile(profile == android.name ? android : iPhone);
        DetailScreen* screen = openCompany();
        QVERIFY(screen);
        // Both appear only after their pictures have loaded; waiting for them keeps half-loaded
        // pictures out of the screenshots.
        QTRY_VERIFY_WITH_TIMEOUT(find("offerPlus")->isVisible() && find("mapPin")->isVisible(), 10000);
        QQuickItem* logo = find("logo");
        QTRY_COMPARE_WITH_TIMEOUT(logo->property("status").toInt(), 1 /* Image.Ready */, 10000);

        const int w = Capabilities::screenResolutionX();
        QQuickItem* content = find("detailColumn")->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* item : content->findChildren<QQuickItem*>()) {
            // Hidden items and those without a width cannot run off the screen, and their
            // positions may mean nothing.
            if (!item->isVisible() || item->width() <= 0)
                continue;
            // Half a pixel is allowed on each side for fractional positions. Only the sides are
            // checked, since the column is meant to be longer than the screen. The item's name is
            // printed when it fails.
            const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            QVERIFY2(box.left() >= -0.5 && box.right() <= w + 0.5, qPrintable(item->objectName()));
        }
        QQuickItem* title = find("title");
        QCOMPARE(int(title->mapToScene(QPointF(0, 0)).y()), screen->headerOffset());
        saveScreenshot("detail-top-" + profile);

        QQuickItem* flick = find("detailColumn");
        // Puts the top of the map at the top of the column. The news heading has to come into view
        // with it, or the screenshot would miss the news.
        flick->setProperty("contentY", content->mapFromItem(find("map"), QPointF(0, 0)).y());
        QTRY_VERIFY(find("newsHeader")->mapToScene(QPointF(0, 0)).y() < screen->stageHeight());
        saveScreenshot("detail-map-news-" + profile);

        // The farthest scroll position, the content's height less the visible height, where the
        // last item has to end exactly at the bottom of the screen.
        flick->setProperty("contentY", flick->property("contentHeight").toDouble() - flick->height());
        settle();
        // The end band closes the column at the screen's bottom edge.
        QQuickItem* band = find("endBand");
        QCOMPARE(qRound(band->mapToScene(QPointF(0, band->height())).y()), screen->stageHeight());
        saveScreenshot("detail-end-" + profile);

        flick->setProperty("contentY", 0);
        // Called directly and not by a tap, because tapping was tested above and would need the
        // column to be scrolled to the button.
        screen->offerPlusPressed();
        auto* fullScreen = view->find<FullScreenImageDisplay>("fullScreenImage");
        QVERIFY(fullScreen->isVisible());
        // Waits for the large picture itself, which is an image of its own with its own loading; 1
        // is again the ready state.
        QTRY_COMPARE_WITH_TIMEOUT(find("fullScreenPicture")->property("status").toInt(), 1, 10000);
        saveScreenshot("detail-fullscreen-" + profile);
    }
};

// A main of its own in place of the usual Qt Test macro, because the settings below have to be
// made before the application object is built.
int main(int argc, char* argv[])
{
    // The frame's view brings Qt WebEngine along, which wants both before the application exists; as root
    // its sandbox cannot start.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    prepareMapView();
    QGuiApplication app(argc, argv);
    DetailScreenTest test;
    // Tells Qt Test where the source lies, which its own main macros would otherwise do.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "DetailScreen_test.moc"
