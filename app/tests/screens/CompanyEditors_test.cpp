/*
 * Drives the company editing screens against a fake platform and checks the requests they send,
 * the alerts they put up and the screen events they raise. init() stores a company for each test
 * or data row, show() makes one screen without a view, the test sets its properties and calls its
 * save, then answers the waiting requests by index. Saves, reloads and messages wait in the same
 * queue, so the order of the answers matters. Outcomes are read from the fake's alerts, from
 * raised() and from AppState, which outlives the screens. viewsLoad() differs: it loads the real
 * views in a window shared by its rows.
 */
#include "Main.h"
#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/tracking/Tracker.h"
#include "fakes/OwnerFixture.h"
#include "screen/editing/ActivatePremiumScreen.h"
#include "screen/editing/EditAddressScreen.h"
#include "screen/editing/EditBasicInfoScreen.h"
#include "screen/editing/EditCompanyOfferScreen.h"
#include "screen/editing/EditContactsScreen.h"
#include "screen/editing/EditItemHubScreen.h"
#include "screen/editing/EditOpeningHoursScreen.h"
#include "screen/editing/EditSocialScreen.h"
#include "screen/editing/NewItemScreen.h"
#include "screen/editing/SendPushScreen.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// The reload of company 12, which the tests look for to tell whether a save went on to fetch the
// record again.
const QString detailPath = QStringLiteral("/json_detail.2.0.1.php?id=12");
// A successful reply that holds no days. Here success is the string "true", not a JSON boolean.
const QString emptyWeek = QStringLiteral(R"({"success":"true","data":[]})");

// The service's replies to an owner's request, as one table serves every screen that sends one: status 0
// stands for a request that did not complete.
struct OwnerReply {
    int status;
    QString body;
};

// The index counts the requests still waiting, not those sent: once request 0 is answered, the
// next one waiting becomes 0.
void answer(FakePlatform& fake, int index, const OwnerReply& reply)
{
    // 0 is not an HTTP status, so it has to be caught here before it reaches respond(); the body
    // is then ignored.
    if (reply.status == 0)
        fake.http.fail(index);
    else
        fake.http.respond(index, reply.body, reply.status);
}

// The time goes out in UTC as ISO text, so it ends in Z whatever the zone of the machine.
// Fractions of a second are dropped, which does no harm because the text for the owner stops at
// minutes.
QString limitReply(const QDateTime& freeAt)
{
    return "{\"success\":false,\"error\":\"at most 10 messages a "
           "day\",\"reason\":\"daily_limit\",\"retryAt\":\"" +
           freeAt.toUTC().toString(Qt::ISODate) + "\"}";
}

// The refusals of the message to followers, with what the owner is told of each (`told` names the text;
// "limit" is the daily limit's, which names a time three hours on).
void messageRefusalRows()
{
    // Appends to the table of the calling _data function, which must already have added the
    // columns status, body and told in that order. This first row shows that a 200 alone is no
    // success: the body has to be readable too.
    QTest::newRow("200 not JSON") << 200 << "<html>Hotel Wi-Fi: log in first</html>"
                                  << "unreadable";
    // This row and the next share status 403 and differ in the reason, so the text has to be
    // chosen by the reason and not by the status.
    QTest::newRow("403 premium ended")
        << 403 << R"({"success":false,"error":"premium is not active","reason":"premium_inactive"})"
        << "premium";
    QTest::newRow("403 not the owner")
        << 403 << "{\"success\":false,\"error\":\"not the owner's login\",\"reason\":\"not_owner\"}"
        << "owner";
    // The body "limit" is a marker that rowReply() swaps for a real reply, because the time in it
    // depends on the fake clock when the test runs. The second "limit" is the key toldText()
    // reads.
    QTest::newRow("429 eleventh of the day") << 429 << "limit"
                                             << "limit";
    // A refusal with no reason field falls back to the general text.
    QTest::newRow("400") << 400 << R"({"success":false,"error":"too long: message"})"
                         << "refused";
    QTest::newRow("503") << 503 << R"({"success":false,"error":"store unreachable"})"
                         << "unavailable";
    QTest::newRow("network error") << 0 << ""
                                   << "connection";
}

// The reply of a row, and the text it gives the owner.
OwnerReply rowReply(int status, const QString& body, const QDateTime& now)
{
    // Adds 3 * 3600 = 10800 seconds, the same span as in toldText(); the two have to change
    // together or the limit row fails.
    return {status, body == QLatin1String("limit") ? limitReply(now.addSecs(3 * 3600)) : body};
}

// Builds the expected text from the current language, so the checks follow the translations
// instead of repeating them.
QString toldText(const QString& told, const QDateTime& now)
{
    const ILanguage& t = L::current();
    if (told == QLatin1String("limit")) {
        // The reply carries UTC but the owner reads local time, so both the hour and the day are
        // taken after conversion. With a local now of 12:00 the text names 15:00 today; with 22:30
        // it names 01:30 and takes the form for tomorrow.
        const QDateTime freeAt = now.addSecs(3 * 3600).toLocalTime();
        const QString time = freeAt.toString(QStringLiteral("HH:mm"));
        return t.MESSAGE_LIMIT_REACHED() + QLatin1Char('\n') +
               (freeAt.date() == now.toLocalTime().date() ? t.NEXT_MESSAGE_AT_(time)
                                                          : t.NEXT_MESSAGE_TOMORROW_AT_(time));
    }
    // "offer" stands for a message taken after an offer save: there the alert's message names the
    // offer, and its title says that the notification went out.
    const QHash<QString, QString> texts{
        {"sent", t.NOTIFICATION_SENT()},
        {"offer", t.CURRENT_OFFER()},
        {"unreadable", t.REPLY_NOT_UNDERSTOOD()},
        {"premium", t.PREMIUM_NOT_ACTIVE()},
        {"owner", t.NOT_ALLOWED()},
        {"refused", t.REQUEST_REFUSED()},
        {"unavailable", t.SERVICE_UNAVAILABLE()},
        {"connection", t.SERVER_ERROR()},
    };
    // An unknown key gives an empty string, so a mistyped row shows up as a mismatch against the
    // alert's text.
    return texts.value(told);
}

} // namespace

// The company editors: what each save sends, and each outcome: alerts, the reload and the way back to
// the hub; the address editor's position, the opening hours, the message to followers, the premium
// request and a new company.
class CompanyEditorsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FakePlatform> fake;
    // The one screen under test, owned here through its base class; show() replaces it, and tests
    // reset it early to act out leaving the screen.
    std::unique_ptr<EditingScreen> screen;
    // Listens to the newest screen alone, since show() makes a new spy each time.
    std::unique_ptr<QSignalSpy> events;
    // Made by viewsLoad() on its first row and kept for the later ones, so cleanup() leaves it
    // alone.
    std::unique_ptr<ScreenTestWindow> window;

    // Makes a screen of type T the way the QML engine would, but without a view. The returned
    // pointer stays valid until the next show() or screen.reset().
    template <class T> T* show()
    {
        auto* made = new T;
        screen.reset(made);
        // The spy is attached before the two setup calls, so an event raised during setup is
        // recorded as well.
        events = std::make_unique<QSignalSpy>(made, &Screen::screenEvent);
        // With no engine here, the two steps it would take around setting properties are called by
        // hand and in its order. The cast reaches them through the interface, where both are
        // public.
        static_cast<QQmlParserStatus&>(*made).classBegin();
        static_cast<QQmlParserStatus&>(*made).componentComplete();
        return made;
    }
    // The ids of the screen events in the order they came, since the last show() or
    // events->clear().
    QStringList raised() const
    {
        QStringList ids;
        // A spy entry is the argument list of one emission; the screen's id is its first argument.
        for (const QList<QVariant>& event : *events)
            ids.append(event.first().toString());
        return ids;
    }
    // The one save request sent.
    QString saveTarget() const
    {
        // Counts answered requests as well as waiting ones, so a test that saves twice has to
        // clear the fake's requests in between. With any other count it returns text such as "2
        // saves", which makes the failed comparison say what went wrong.
        const QStringList saves = fake->http.targets().filter("/mobileEdit");
        return saves.size() == 1 ? saves.first() : QString("%1 saves").arg(saves.size());
    }
    // True when the icon is the sole alert, so a message standing beside it fails the check too.
    bool waitingIconUp() const
    {
        const auto visible = fake->alerts.visible();
        return visible.size() == 1 && visible.front().waitingIcon;
    }

private slots:
    void cleanupTestCase() { window.reset(); }
    void init()
    {
        // The platform comes first, because the stored company and the screens made later work on
        // it. Qt runs init() and cleanup() around each data row, so no row sees another's requests
        // or alerts.
        fake = std::make_unique<FakePlatform>();
        OwnerFixture::editStoredCompany(*fake);
    }
    void cleanup()
    {
        // Taken down in the reverse order of use: the spy, the screen it watched, then the
        // platform, which is still there while the screen goes.
        events.reset();
        screen.reset();
        fake.reset();
    }

    // The tail is what follows "&instagram=" in the request, up to its end. It starts with &
    // because the stored company has no Instagram entry.
    void basicInformationSavesWithVisibility_data()
    {
        QTest::addColumn<bool>("hide");
        QTest::addColumn<bool>("jobs");
        QTest::addColumn<QString>("tail");
        // hide is turned into a word, invisible or visible, while jobs goes as 0 or 1.
        QTest::newRow("hidden, no jobs")
            << true << false << "&prace=0&twitter=&state=invisible&token=owner-token";
        QTest::newRow("shown, jobs") << false << true << "&prace=1&twitter=&state=visible&token=owner-token";
    }
    void basicInformationSavesWithVisibility()
    {
        QFETCH(bool, hide);
        QFETCH(bool, jobs);
        QFETCH(QString, tail);
        auto* basic = show<EditBasicInfoScreen>();
        // The fields start from the stored record before anything is typed.
        QCOMPARE(basic->property("nazev").toString(), QString("Pekárna"));
        QVERIFY(!basic->property("hidden").toBool());
        // The name holds characters that would break the query if sent raw: an unescaped & would
        // end the parameter early. Escaped, & is %26, = is %3D, a space is %20, and á becomes its
        // two UTF-8 bytes, %C3%A1.
        basic->setProperty("nazev", "Pekárna & syn = rodina");
        basic->setProperty("hidden", hide);
        basic->setProperty("jobs", jobs);
        basic->saveInfo();
        // The icon goes up with the request and is checked before any answer is given.
        QVERIFY(waitingIconUp());
        const QString target = saveTarget();
        QVERIFY2(
            target.startsWith("/mobileEdit2.0.5.php?itemId=12&nazev=Pek%C3%A1rna%20%26%20syn%20%3D%20rodina"
                              "&ulice="),
            qPrintable(target));
        // The description left alone goes as the record holds it.
        QVERIFY(target.contains("&popis=Chl%C3%A9b&"));
        QVERIFY2(target.endsWith("&instagram=" + tail), qPrintable(target));
    }

    void aHiddenCompanyStartsWithTheHideSwitchOn()
    {
        // The record has to be stored before show(), since the screen takes its starting values
        // while it is set up.
        OwnerFixture::storeCompany(OwnerFixture::company({{"stav", "invisible"}, {"prace", "0"}}));
        auto* basic = show<EditBasicInfoScreen>();
        QVERIFY(basic->property("hidden").toBool());
        QCOMPARE(basic->prace(), QString("0"));
    }

    void basicInformationOutcomes()
    {
        auto* basic = show<EditBasicInfoScreen>();
        basic->saveInfo();
        // The body is not looked at for this save: any text with a success status counts as saved.
        fake->http.respond(0, "anything");
        // Saved: the alert with OK, the reload already on its way, the hub only after OK.
        QCOMPARE(fake->alerts.visible().size(), 1);
        QCOMPARE(fake->alerts.visible().front().title, QString("Successfully saved"));
        QCOMPARE(fake->alerts.visible().front().buttons, QStringList{"OK"});
        QCOMPARE(fake->http.pendingTargets(), QStringList{detailPath});
        QVERIFY(raised().isEmpty());
        // The reload is still unanswered here, so OK leads to the hub without waiting for it.
        fake->alerts.press(0);
        QCOMPARE(raised(), QStringList{Main::EDIT_ITEM_HUB_SCREEN});

        // Failed: a timed failure alert; the screen stays and can save again.
        events->clear();
        // Drops the reload still waiting from the first half; otherwise index 0 below would be
        // that reload and not the new save.
        fake->http.clear();
        basic->saveInfo();
        fake->http.fail(0);
        QCOMPARE(fake->alerts.visible().size(), 1);
        QCOMPARE(fake->alerts.visible().front().title, QString("Failed"));
        // The failure alert has no button to press here; it goes by itself after 1500 ms on the
        // fake clock.
        fake->scheduler.advance(1500);
        QVERIFY(fake->alerts.visible().isEmpty());
        QVERIFY(raised().isEmpty());
        basic->saveInfo();
        // The failed save and the one after it: a failure must not leave the screen refusing to
        // save.
        QCOMPARE(fake->http.targets().filter("/mobileEdit").size(), 2);
    }

    void contactsAndSocialWaitForTheReload_data()
    {
        // duration is how long, in milliseconds, the alert for a successful save stays up when the
        // reload does not answer.
        QTest::addColumn<QString>("editor");
        QTest::addColumn<int>("duration");
        QTest::newRow("contacts") << "contacts" << 18001;
        QTest::newRow("social") << "social" << 1500;
    }
    void contactsAndSocialWaitForTheReload()
    {
        QFETCH(QString, editor);
        QFETCH(int, duration);
        // Opens a fresh editor, edits one field and saves. show() also renews the spy, so raised()
        // starts empty in each part of the test. A failing check in here leaves the lambda alone,
        // and the test body goes on after it.
        const auto save = [&] {
            if (editor == "contacts") {
                auto* contacts = show<EditContactsScreen>();
                QCOMPARE(contacts->property("phone").toString(), QString("+420 777 123 456"));
                contacts->setProperty("phone", "+420 602 000 111");
                contacts->saveInfo();
                // A plus sign is replaced by the marker [!PLUS!] before the value is escaped, so
                // "+420" is sent as %5B%21PLUS%21%5D420.
                QVERIFY(saveTarget().contains("&telefon=%5B%21PLUS%21%5D420%20602%20000%20111&email="));
            } else {
                auto* social = show<EditSocialScreen>();
                social->setProperty("twitter", "https://twitter.com/pekarna?a=1&b=2");
                social->saveInfo();
                // The link's own ?, & and = have to be escaped, or "b=2" would arrive as a
                // separate parameter.
                QVERIFY(saveTarget().endsWith("&twitter=https%3A%2F%2Ftwitter.com%2Fpekarna%3Fa%3D1%26b%3D2"
                                              "&token=owner-token"));
            }
            QVERIFY(saveTarget().startsWith("/mobileEdit2.0.4.php?"));
        };

        // Saved and reloaded: the Czech title in English too, then the hub once the reload is in.
        save();
        // This answers the save, which then asks for the record again; that reload becomes the new
        // index 0 and is answered below.
        fake->http.respond(0, "");
        QCOMPARE(fake->alerts.visible().size(), 1);
        QCOMPARE(fake->alerts.visible().front().title, EditContactsScreen::SAVED_TITLE);
        QVERIFY(raised().isEmpty());
        fake->http.respond(0, OwnerFixture::detailReply());
        // The reload's answer closes the alert itself; no button is pressed on this way to the
        // hub.
        QVERIFY(fake->alerts.visible().isEmpty());
        QCOMPARE(raised(), QStringList{Main::EDIT_ITEM_HUB_SCREEN});

        // A reload that never comes: the alert lasts its time and the screen stays.
        fake->http.clear();
        save();
        fake->http.respond(0, "");
        // Stops one millisecond short and then takes the last step, which pins the time exactly:
        // for contacts the alert is still up at 18000 and gone at 18001.
        fake->scheduler.advance(duration - 1);
        QCOMPARE(fake->alerts.visible().size(), 1);
        fake->scheduler.advance(1);
        QVERIFY(fake->alerts.visible().isEmpty());
        // The alert running out is not a way to the hub; only the reload's answer is.
        QVERIFY(raised().isEmpty());

        // Failed: the Czech failure title for 1500 ms.
        fake->http.clear();
        save();
        fake->http.fail(0);
        QCOMPARE(fake->alerts.visible().front().title, EditContactsScreen::FAILED_TITLE);
        fake->scheduler.advance(1500);
        QVERIFY(fake->alerts.visible().isEmpty());
        QVERIFY(raised().isEmpty());

        // Refused by the service (an error status): failed too, no reload.
        fake->http.clear();
        save();
        // The request did complete, so this takes another path than fail(), and the error status
        // alone has to count as a failure.
        fake->http.respond(0, R"({"success":false,"error":"not your company"})", 403);
        QCOMPARE(fake->alerts.visible().front().title, EditContactsScreen::FAILED_TITLE);
        QVERIFY(fake->http.pendingTargets().isEmpty());
        QVERIFY(raised().isEmpty());
    }

    // lat and lon are the texts expected in the fields after a refresh. A position that was
    // refused gives 0 and 0, and a device without geolocation gives 1 and 1, so the two cases can
    // be told apart.
    void addressRefreshTakesThePosition_data()
    {
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::newRow("position") << true << false << "49.1951"
                                  << "16.6068";
        QTest::newRow("refused") << true << true << "0"
                                 << "0";
        QTest::newRow("no geolocation") << false << false << "1"
                                        << "1";
    }
    void addressRefreshTakesThePosition()
    {
        QFETCH(bool, supported);
        QFETCH(bool, muted);
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        // The fake is set up before AppState starts geolocation, and the position is reported
        // before the screen opens, so getGPS() has its result at once.
        fake->geolocation.supported = supported;
        fake->geolocation.muted = muted;
        AppState::initializeGeolocation();
        fake->geolocation.report(49.1951, 16.6068);
        auto* address = show<EditAddressScreen>();
        // Opening the editor shows the stored position; a reported one replaces it only when the
        // owner asks.
        QCOMPARE(address->property("lat").toString(), QString("50.0606153"));
        address->getGPS();
        QCOMPARE(address->property("lat").toString(), lat);
        QCOMPARE(address->property("lon").toString(), lon);
        // The refresh fills in the fields and sends nothing; saving remains a separate step.
        QVERIFY(fake->http.targets().filter("/mobileEdit").isEmpty());
    }

    void addressSavesAsTypedThenWaitsForTheReload()
    {
        auto* address = show<EditAddressScreen>();
        address->setProperty("street", "Dlouhá 83");
        address->setProperty("psc", "110 00");
        // A decimal comma is not turned into a point: it is sent as typed, with the comma escaped
        // as %2C. The longitude is left alone and goes as the record holds it.
        address->setProperty("lat", "50,1");
        address->saveInfo();
        QVERIFY2(saveTarget().contains("&ulice=Dlouh%C3%A1%2083&mesto=Kou%C5%99im&psc=110%2000&"),
                 qPrintable(saveTarget()));
        QVERIFY(saveTarget().contains("&gps_lat=50%2C1&gps_lon=14.4564978&"));
        fake->http.respond(0, "");
        QCOMPARE(fake->alerts.visible().front().title, QString("Successfully saved"));
        QVERIFY(raised().isEmpty());
        // As with contacts, the answer to the reload raises the hub without a press.
        fake->http.respond(0, OwnerFixture::detailReply());
        QCOMPARE(raised(), QStringList{Main::EDIT_ITEM_HUB_SCREEN});
    }

    void openingHoursKeepWhatIsTyped()
    {
        auto* hours = show<EditOpeningHoursScreen>();
        // The screen asks for the hours itself while being set up, so request 0 is the load and
        // must be answered before a save can follow.
        QCOMPARE(hours->status(), EditingScreen::Status::Loading);
        QVERIFY(waitingIconUp());
        fake->http.respond(0, emptyWeek);
        QCOMPARE(hours->status(), EditingScreen::Status::Shown);
        QVERIFY(fake->alerts.visible().isEmpty());
        // Seven days with two times each make 14 entries: day d has its opening at 2 * d and its
        // closing at 2 * d + 1. An empty reply still fills the whole list with blanks.
        QCOMPARE(hours->times(), QStringList(14, QString()));
        QCOMPARE(hours->dayLabels().first(), QString("Monday:"));
        hours->setTime(0, "8:00");
        hours->setTime(1, "16.30");
        // Index 13 is 2 * 6 + 1, the closing time of the last day, sent as data[6][until]. Words
        // are accepted, as the times are not checked for form.
        hours->setTime(13, "by appointment");
        // Index 2 is the opening time of the second day. 250 characters go in and the request
        // below holds 200, so longer text is cut.
        hours->setTime(2, QString(250, 'x'));
        hours->saveInfo();
        QVERIFY(waitingIconUp());
        // The load was sent first, so the save is the last target.
        const QString target = fake->http.targets().last();
        QVERIFY2(target.startsWith("/api/set/opening-hours/token=owner-token&zaznam=12&data[0][from]=8%3A00"
                                   "&data[0][until]=16.30&data[1][from]=" +
                                   QString(200, 'x') + "&data[1][until]=&"),
                 qPrintable(target));
        QVERIFY(target.endsWith("&data[6][from]=&data[6][until]=by%20appointment"));
    }

    void openingHoursThatCannotBeReadCanBeAskedForAgain_data()
    {
        // A null string picks fail(), while an empty one would still be sent as a reply; that is
        // why the test asks isNull() and not isEmpty().
        QTest::addColumn<QString>("reply"); // null: I/O error
        QTest::newRow("I/O error") << QString();
        QTest::newRow("not JSON") << "<html>502 Bad Gateway</html>";
        // This reply is valid JSON, but its success value is neither of the two known words, so it
        // must not pass for an empty week.
        QTest::newRow("neither true nor false") << R"({"success":"error","data":[]})";
    }
    void openingHoursThatCannotBeReadCanBeAskedForAgain()
    {
        QFETCH(QString, reply);
        auto* hours = show<EditOpeningHoursScreen>();
        if (reply.isNull())
            fake->http.fail(0);
        else
            fake->http.respond(0, reply);
        QCOMPARE(hours->status(), EditingScreen::Status::Failed);
        // The failed load is shown by the screen's status and its retry text, not by an alert.
        QVERIFY(fake->alerts.visible().isEmpty());
        QCOMPARE(hours->retryText(), QStringLiteral("Try again"));
        hours->saveInfo(); // nothing read, nothing to save
        QCOMPARE(fake->http.targets().filter("/api/set/").size(), 0);

        hours->retry();
        QCOMPARE(hours->status(), EditingScreen::Status::Loading);
        // Both the failed load and the repeated one are counted, since targets() keeps requests
        // that have been answered.
        QCOMPARE(fake->http.targets().filter("/api/get/opening-hours/").size(), 2);
        // One day is enough for the week to be shown; the reply need not hold all seven.
        fake->http.respond(0, R"({"success":"true","data":[{"from":"8:00","until":"16:00"}]})");
        QCOMPARE(hours->status(), EditingScreen::Status::Shown);
        QCOMPARE(hours->times().first(), QString("8:00"));
    }

    // message is the alert's text. The title is the same for success and failure, so the message
    // alone tells the owner the outcome.
    void openingHoursResultsReturnToTheHub_data()
    {
        QTest::addColumn<QString>("reply"); // null: I/O error
        QTest::addColumn<QString>("message");
        QTest::newRow("saved") << R"({"success":"true"})"
                               << "Successfully saved";
        QTest::newRow("refused") << R"({"success":"false"})"
                                 << "Failed";
        QTest::newRow("not JSON") << "<html>502 Bad Gateway</html>"
                                  << "Failed";
        QTest::newRow("I/O error") << QString() << "Failed";
    }
    void openingHoursResultsReturnToTheHub()
    {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        auto* hours = show<EditOpeningHoursScreen>();
        // The load has to be answered first: a save before the hours are read sends nothing.
        fake->http.respond(0, emptyWeek);
        hours->saveInfo();
        if (reply.isNull())
            fake->http.fail(0);
        else
            fake->http.respond(0, reply);
        QCOMPARE(fake->alerts.visible().size(), 1);
        QCOMPARE(fake->alerts.visible().front().title, QString("Opening hours"));
        QCOMPARE(fake->alerts.visible().front().message, message);
        // OK leads to the hub after a failed save too, unlike the other editors, which stay open
        // when a save fails.
        fake->alerts.press(0);
        QCOMPARE(raised(), QStringList{Main::EDIT_ITEM_HUB_SCREEN});
    }

    // Whichever editor saved, the owner ends on the hub (the offer editor by its back arrow), and the hub
    // says what was saved; a save that did not go through says nothing there, and a note is said once.
    void everySavedEditorIsConfirmedOnTheHub_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("note");
        // Pairs the key that the test picks the screen by with the name the hub puts in front of
        // its note; for example "hours" gives "Opening hours: Successfully saved".
        const struct {
            const char* editor;
            const char* part;
        } editors[] = {{"basic", "Basic information"}, {"contacts", "Contacts"},
                       {"social", "Social media"},     {"address", "Address and GPS"},
                       {"hours", "Opening hours"},     {"offer", "Current offer"}};
        // Two rows for each editor, one saved and one failed; a failed save expects an empty note.
        for (const auto& e : editors) {
            QTest::addRow("%s saved", e.editor)
                << e.editor << true << QString(e.part) + ": Successfully saved";
            QTest::addRow("%s failed", e.editor) << e.editor << false << QString();
        }
    }
    void everySavedEditorIsConfirmedOnTheHub()
    {
        QFETCH(QString, editor);
        QFETCH(bool, saved);
        QFETCH(QString, note);
        const bool hours = editor == "hours";
        EditingScreen* shown = nullptr;
        if (editor == "basic")
            shown = show<EditBasicInfoScreen>();
        else if (editor == "contacts")
            shown = show<EditContactsScreen>();
        else if (editor == "social")
            shown = show<EditSocialScreen>();
        else if (editor == "address")
            shown = show<EditAddressScreen>();
        else if (hours)
            shown = show<EditOpeningHoursScreen>();
        else
            shown = show<EditCompanyOfferScreen>();
        // Without this answer, index 0 below would be the load of the hours and not the save.
        if (hours)
            fake->http.respond(0, emptyWeek);
        // The pointer is of the base type, so saveInfo is looked up by name on the actual screen;
        // it has to stay known to Qt's meta-object system under that name.
        QVERIFY(QMetaObject::invokeMethod(shown, "saveInfo"));
        if (!saved)
            fake->http.fail(0);
        else
            fake->http.respond(0, hours ? R"({"success":"true"})" : "");
        // Some editors wait for the reload before they leave. It is answered by its path, since
        // other requests may be waiting beside it.
        if (fake->http.pendingTargets().contains(detailPath))
            fake->http.respondToOldest(detailPath, OwnerFixture::detailReply());
        const auto visible = fake->alerts.visible();
        // An alert with a button waits for OK, while a timed one has no button and must not be
        // pressed.
        if (!visible.isEmpty() && !visible.front().buttons.isEmpty())
            fake->alerts.press(0);
        if (editor == "offer")
            shown->backClick();
        // The other editors' failed saves are left out of this check, as they do not lead to the
        // hub by themselves.
        if (saved || hours)
            QCOMPARE(raised(), QStringList{Main::EDIT_ITEM_HUB_SCREEN});

        // Making the hub destroys the editor, so the note has to be kept outside the screen that
        // saved.
        auto* hub = show<EditItemHubScreen>();
        QCOMPARE(hub->savedNote(), note);
        // The first hub has used up the note, so a second one opened right after it has none.
        QVERIFY(show<EditItemHubScreen>()->savedNote().isEmpty());
    }

    // titles lists the alerts in the order they were shown, with the waiting icons left out.
    // messageSent says whether a message to followers must follow the save.
    void offerSaveThenTheMessage_data()
    {
        QTest::addColumn<bool>("premium");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<bool>("ioError");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("messageSent");
        QTest::newRow("premium, followers told")
            << true << true << false << QStringList{"Uploading", "Sending message", "Text message sent"}
            << true;
        QTest::newRow("premium, switch off")
            << true << false << false << QStringList{"Uploading", "Successfully saved"} << false;
        // The test turns the switch on even without premium; the save still must not send a
        // message.
        QTest::newRow("premium ran out: switch off and disabled")
            << false << true << false << QStringList{"Uploading", "Successfully saved"} << false;
        QTest::newRow("failed save tells nobody")
            << true << true << true << QStringList{"Uploading", "Failed"} << false;
    }
    void offerSaveThenTheMessage()
    {
        QFETCH(bool, premium);
        QFETCH(bool, toggle);
        QFETCH(bool, ioError);
        QFETCH(QStringList, titles);
        QFETCH(bool, messageSent);
        // The two end dates lie on either side of the fake clock's present, one making premium
        // active and the other making it run out.
        OwnerFixture::storeCompany(OwnerFixture::company(
            {{"premiumEndDate", premium ? "2026-07-01 00:00:00" : "2026-06-01 00:00:00"}}));
        auto* offer = show<EditCompanyOfferScreen>();
        QCOMPARE(offer->pushAllowed(), premium);
        // The switch starts on when premium is active and off when it is not, before the test sets
        // it.
        QCOMPARE(offer->property("pushToggle").toBool(), premium);
        QCOMPARE(offer->property("nabidka").toString(), QString("Koláče"));
        offer->setProperty("pushToggle", toggle);
        offer->setProperty("nabidka", "Čerstvé koláče & káva");
        offer->saveInfo();
        // The flag lives in AppState and not in the screen, so it can still be read after the
        // screen is gone.
        QVERIFY(AppState::isUploadingOffer());
        QVERIFY(!offer->saveEnabled());
        const auto& sent = fake->http.requests().last();
        // The whole record travels in the query string, which is why the text below has to be
        // escaped and the body stays empty.
        QCOMPARE(sent.method, QString("GET"));
        QVERIFY(sent.body.isEmpty());
        QVERIFY2(sent.target.startsWith("/mobileEdit2.0.7.php?itemId=12&"), qPrintable(sent.target));
        QVERIFY(
            sent.target.contains("&nabidka-text=%C4%8Cerstv%C3%A9%20kol%C3%A1%C4%8De%20%26%20k%C3%A1va&"));
        QVERIFY(sent.target.endsWith("&twitter=&second=1&date=1&token=owner-token"));
        // Leaving the screen does not stop the save; the hub's flag stays until it ends.
        screen.reset();
        // The message must not go out before the save has succeeded, or followers could be told of
        // an offer that was not stored.
        QVERIFY(fake->http.targets().filter("/sendNotification").isEmpty());
        if (ioError)
            fake->http.fail(0);
        else
            fake->http.respond(0, "");
        // The flag comes down on failure as well; left up, it would show an upload that has ended.
        QVERIFY(!AppState::isUploadingOffer());
        if (messageSent) {
            // The screen is already destroyed, so the text of the message has to come from what
            // was kept when the save began.
            QCOMPARE(
                fake->http.pendingTargets().filter("/sendNotification").first(),
                QString(
                    "/sendNotification.php?zaznam_id=12&message=%C4%8Cerstv%C3%A9%20kol%C3%A1%C4%8De%20%26"
                    "%20k%C3%A1va&token=owner-token"));
            // The index is looked up because the queue can hold the reload of the record too, and
            // its place is not fixed.
            fake->http.respond(fake->http.pendingTargets().indexOf(
                                   fake->http.pendingTargets().filter("/sendNotification").first()),
                               R"({"success":true})");
        } else {
            QVERIFY(fake->http.targets().filter("/sendNotification").isEmpty());
        }
        QStringList shown;
        // Goes through all alerts shown so far, closed ones included, which lets the test check
        // the steps in between and not just the final state.
        for (const auto& alert : fake->alerts.shown) {
            if (!alert.waitingIcon)
                shown.append(alert.title);
        }
        QCOMPARE(shown, titles);
        // One alert is left, so each step's alert has given way to the next instead of piling up.
        QCOMPARE(fake->alerts.visible().size(), 1);
        QCOMPARE(fake->alerts.visible().front().message, QString("Current offer"));
    }

    // No input is set, so the text is empty. Spaces do count as text, as the first row of the next
    // test shows.
    void aMessageNeedsText()
    {
        auto* push = show<SendPushScreen>();
        push->sendNotification();
        QCOMPARE(fake->alerts.visible().front().message, QString("The message has to contain some text"));
        QVERIFY(fake->http.targets().filter("/sendNotification").isEmpty());
        QVERIFY(raised().isEmpty());
    }

    void aMessageGoesWholeAndTheHubOpensAtOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("spaces only") << "   "
                                     << "%20%20%20";
        // Sent raw, & would end the parameter, # would cut off the rest as a fragment, and + could
        // be read as a space. Here + becomes %2B, not the marker used for phone numbers.
        QTest::newRow("& # +") << "Koláče & buchty #1 + káva"
                               << "Kol%C3%A1%C4%8De%20%26%20buchty%20%231%20%2B%20k%C3%A1va";
    }
    void aMessageGoesWholeAndTheHubOpensAtOnce()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        auto* push = show<SendPushScreen>();
        push->setProperty("input", text);
        push->sendNotification();
        // The hub is asked for as soon as the request is sent, before any answer.
        QCOMPARE(raised(), QStringList{Main::EDIT_ITEM_HUB_SCREEN});
        QCOMPARE(fake->http.pendingTargets(),
                 QStringList{"/sendNotification.php?zaznam_id=12&message=" + encoded + "&token=owner-token"});
        screen.reset(); // the hub replaces the screen before the service answers
        fake->http.respond(0, R"({"success":true})");
        // The outcome is still told although the screen that sent the message no longer exists.
        QCOMPARE(fake->alerts.visible().size(), 1);
        QCOMPARE(fake->alerts.visible().front().message, QString("Text message sent"));
    }

    // Only a reply that says the message was taken confirms it; every refusal says why, over the hub,
    // and the text comes back when the message screen is opened again.
    void aMessageOutcomeIsTold_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("told");
        QTest::newRow("200 taken") << 200 << R"({"success":true,"id":981,"devices":2})"
                                   << "sent";
        // Adds the refusals to the columns above; they must be declared first, in the order the
        // helper fills them.
        messageRefusalRows();
    }
    void aMessageOutcomeIsTold()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, told);
        const ILanguage& t = L::current();
        // Taken once and used for both the reply and the expected text, so the two name the same
        // time; the fake clock does not move between them.
        const QDateTime now = fake->scheduler.now();
        const bool taken = told == QLatin1String("sent");
        auto* push = show<SendPushScreen>();
        push->setProperty("input", "Dnes koláče za polovic");
        push->sendNotification();
        QCOMPARE(raised(), QStringList{Main::EDIT_ITEM_HUB_SCREEN});
        screen.reset(); // the hub replaces the screen before the service answers
        answer(*fake, 0, rowReply(status, body, now));
        const auto visible = fake->alerts.visible();
        QCOMPARE(visible.size(), 1);
        QCOMPARE(visible.front().message, toldText(told, now));
        QCOMPARE(visible.front().title, taken ? t.SUCCESS() : t.NOTIFICATION_NOT_SENT());
        // The text outlives the destroyed screen. After a refusal the next message screen takes it
        // over, and after a success there is nothing to bring back.
        push = show<SendPushScreen>();
        QCOMPARE(push->property("input").toString(), taken ? QString() : QString("Dnes koláče za polovic"));
        // Shown once: a screen opened later starts empty.
        push = show<SendPushScreen>();
        QCOMPARE(push->property("input").toString(), QString());
    }

    // After an offer save the message's outcome is told the same way; the offer stays saved and its text
    // stays in the input.
    void theOffersMessageOutcomeIsTold_data()
    {
        // The columns match those of aMessageOutcomeIsTold_data(), so both tests share the rows
        // for refusals.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("told");
        QTest::newRow("200 taken") << 200 << R"({"success":true,"id":981,"devices":2})"
                                   << "offer";
        messageRefusalRows();
    }
    void theOffersMessageOutcomeIsTold()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, told);
        const ILanguage& t = L::current();
        const QDateTime now = fake->scheduler.now();
        // Premium has to be running, or the switch would start off and no message would follow the
        // save.
        OwnerFixture::storeCompany(OwnerFixture::company({{"premiumEndDate", "2026-07-01 00:00:00"}}));
        auto* offer = show<EditCompanyOfferScreen>();
        QVERIFY(offer->property("pushToggle").toBool());
        offer->setProperty("nabidka", "Čerstvé koláče");
        offer->saveInfo();
        fake->http.respond(0, R"({"success":true})");
        // After the save is answered, the reload and the message wait together, so the message is
        // found by its target and not by a fixed index.
        answer(*fake,
               fake->http.pendingTargets().indexOf(
                   fake->http.pendingTargets().filter("/sendNotification").value(0)),
               rowReply(status, body, now));
        const auto visible = fake->alerts.visible();
        QCOMPARE(visible.size(), 1);
        QCOMPARE(visible.front().message, toldText(told, now));
        // A refused message changes the title alone to the failure; the offer itself was saved
        // before the message was sent.
        QCOMPARE(visible.front().title,
                 told == QLatin1String("offer") ? t.NOTIFICATION_SENT() : t.NOTIFICATION_NOT_SENT());
        QCOMPARE(offer->property("nabidka").toString(), QString("Čerstvé koláče"));
        QCOMPARE(fake->http.pendingTargets(), QStringList{detailPath}); // the saved offer's reload
    }

    void premiumRequest_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("trialLine");
        // The flag is compared with its case: TRUE adds the line about the trial, while true or a
        // missing flag leaves it out. The request counts as confirmed in each of the three rows.
        QTest::newRow("granted") << "free10days=TRUE" << true;
        QTest::newRow("lower case is not") << "free10days=true" << false;
        QTest::newRow("absent") << "" << false;
    }
    void premiumRequest()
    {
        QFETCH(QString, reply);
        QFETCH(bool, trialLine);
        // The fixture's login has already recorded events; clearing them lets the names and counts
        // below start with this screen.
        fake->analytics.events.clear(); // the owner's login
        auto* premium = show<ActivatePremiumScreen>();
        QCOMPARE(fake->analytics.names(), QStringList{Tracker::PREMIUM_SCREEN_DISPLAYED});
        const QJsonObject properties = fake->analytics.events.first().properties;
        QCOMPARE(properties.value(Tracker::COMPANY_ID).toInt(), 12);
        QCOMPARE(properties.value(Tracker::COMPANY_NAME).toString(), QString("Pekárna"));
        QCOMPARE(properties.value(Tracker::USER_EMAIL).toString(), QString("majitel@velmora.test"));

        // No: nothing sent, and the button works again.
        premium->paymentAlert();
        QCOMPARE(fake->alerts.visible().front().buttons, (QStringList{"Yes", "No"}));
        // Button 1 is No. It is recorded as a rejection below, but it leaves the request unsent.
        fake->alerts.press(1);
        QVERIFY(fake->http.targets().filter("/requestActivatePremium").isEmpty());
        QVERIFY(!premium->requested());

        premium->paymentAlert();
        fake->alerts.press(0);
        // Set as soon as Yes is pressed, before any answer, so a second tap cannot send the
        // request twice.
        QVERIFY(premium->requested());
        QCOMPARE(fake->analytics.names(),
                 (QStringList{Tracker::PREMIUM_SCREEN_DISPLAYED, Tracker::ACTIVATE_PREMIUM_BUTTON_CLICKED,
                              Tracker::PAYMENT_ALERT_REJECTED, Tracker::ACTIVATE_PREMIUM_BUTTON_CLICKED,
                              Tracker::PAYMENT_ALERT_ACCEPTED}));
        QCOMPARE(fake->http.pendingTargets(),
                 QStringList{"/requestActivatePremium.php?ico=12345678&token=owner-token"});
        QCOMPARE(fake->alerts.visible().front().message,
                 QString("Thank you for your interest. Wait for activation"));
        // A second tap does nothing, not even an event.
        premium->paymentAlert();
        // Two taps with their two answers, plus the event for showing the screen, make five; a
        // sixth would mean the ignored tap was recorded.
        QCOMPARE(fake->analytics.events.size(), 5);

        // Confirms the request and starts the reload, which the next respond() answers; the final
        // alert comes after that.
        fake->http.respond(0, reply);
        QVERIFY(raised().isEmpty());
        fake->http.respond(
            0, OwnerFixture::detailReply(OwnerFixture::company({{"premiumEndDate", "2026-06-25 12:00:00"}})));
        const auto final = fake->alerts.visible();
        QCOMPARE(final.size(), 1);
        QCOMPARE(final.front().title, QString("Premium"));
        // Compares two truth values, so the rows without the trial also check that the line is
        // absent.
        QCOMPARE(final.front().message.endsWith("We activated 10 days premium for free to try it out."),
                 trialLine);
        fake->alerts.press(0);
        QCOMPARE(raised(), QStringList{Main::EDIT_ITEM_HUB_SCREEN});
    }

    // Only a 2xx reply of URL-encoded variables is the confirmation; a refusal says why, nothing is
    // reloaded, and the button works again.
    void aPremiumRequestNotConfirmedSaysWhy_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("told"); // empty: the confirmation
        // free10days=FALSE is still a confirmation: the flag decides the wording, not whether the
        // request was taken.
        QTest::newRow("200 confirmed") << 200 << "free10days=FALSE" << QString();
        // The status is a success, but JSON is not the form this service answers in, so the reply
        // does not confirm anything.
        QTest::newRow("200 not URL-encoded") << 200 << R"({"success":false})"
                                             << "unreadable";
        QTest::newRow("403 not the owner")
            << 403 << "{\"success\":false,\"error\":\"not the owner's login\",\"reason\":\"not_owner\"}"
            << "owner";
        // Unlike the message to followers, this request has no text for a daily limit, so 429 gets
        // the general refusal.
        QTest::newRow("429") << 429 << "Too Many Requests"
                             << "refused";
        QTest::newRow("503") << 503 << R"({"success":false,"error":"try again"})"
                             << "unavailable";
        QTest::newRow("network error") << 0 << ""
                                       << "connection";
    }
    void aPremiumRequestNotConfirmedSaysWhy()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, told);
        const ILanguage& t = L::current();
        const QString message = told.isEmpty() ? QString() : toldText(told, fake->scheduler.now());
        auto* premium = show<ActivatePremiumScreen>();
        premium->paymentAlert();
        fake->alerts.press(0);
        QVERIFY(premium->requested());
        answer(*fake, 0, {status, body});
        if (message.isEmpty()) {
            // The confirmed row ends in its own branch: the reload is the one request left, and
            // the button stays off afterwards because the request stands.
            QCOMPARE(fake->http.pendingTargets(), QStringList{detailPath});
            fake->http.respond(0, OwnerFixture::detailReply(OwnerFixture::company()));
            QCOMPARE(fake->alerts.visible().front().message, t.PREMIUM_RESPONSE());
            QVERIFY(premium->requested());
            return;
        }
        const auto visible = fake->alerts.visible();
        QCOMPARE(visible.size(), 1);
        QCOMPARE(visible.front().message, message);
        QCOMPARE(visible.front().title, t.ACTIVATE_PREMIUM());
        QVERIFY(fake->http.pendingTargets().isEmpty());
        // The refusal clears the flag, which is what lets the tap below ask again.
        QVERIFY(!premium->requested());
        fake->alerts.press(0);
        // Closing a refusal keeps the owner on the screen; the hub is for the confirmed case.
        QVERIFY(raised().isEmpty());
        // Asked again, it is sent again.
        premium->paymentAlert();
        fake->alerts.press(0);
        // The refused request has been answered and no longer waits, so the one found here is the
        // new one.
        QCOMPARE(fake->http.pendingTargets().filter("/requestActivatePremium").size(), 1);
    }

    void aNewCompanyEndsOnItsHub()
    {
        auto* add = show<NewItemScreen>();
        add->setProperty("nazev", "Kavárna");
        add->setProperty("ico", "11223344");
        add->setProperty("popis", "Káva");
        add->setProperty("jobs", true);
        add->saveInfo();
        QVERIFY(waitingIconUp());
        QCOMPARE(fake->http.pendingTargets(),
                 QStringList{
                     "/mobileUpload2.0.2.php?nazev=Kav%C3%A1rna&ico=11223344&popis=K%C3%A1va&prace=1&userId=5"
                     "&token=owner-token"});
        // The reply is URL-encoded variables: ulozeno=1 says the company was stored, and id is the
        // number it was given.
        fake->http.respond(0, "ulozeno=1&id=345");
        QCOMPARE(fake->alerts.visible().front().title, QString("Successfully saved"));
        // The reload asks for 345 from the reply and not for company 12, which was being edited
        // before.
        QCOMPARE(fake->http.pendingTargets(), QStringList{"/json_detail.2.0.1.php?id=345"});
        // The alert is up, but the hub waits until the new record is in, as it would have nothing
        // to show before.
        QVERIFY(raised().isEmpty());
        fake->http.respond(0, OwnerFixture::detailReply(OwnerFixture::company({{"id", 345}})));
        QCOMPARE(raised(), QStringList{Main::EDIT_ITEM_HUB_SCREEN});
        // The edited company has switched to the new one, so the hub and the editors opened from
        // it work on 345.
        QCOMPARE(AppState::getEditedId(), 345);
        QVERIFY(fake->alerts.visible().isEmpty());
        // The login is asked again, so the new company joins the owner's list.
        QCOMPARE(fake->http.pendingTargets().filter("/checkUserHash").size(), 1);
    }

    void aNewCompanyThatIsNotCreatedKeepsTheForm_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("ioError");
        QTest::newRow("refused") << "ulozeno=0" << false;
        // Stored but without an id counts as a failure, since there is no record to ask for next.
        QTest::newRow("created without an id") << "ulozeno=1" << false;
        QTest::newRow("I/O error") << "" << true;
    }
    void aNewCompanyThatIsNotCreatedKeepsTheForm()
    {
        QFETCH(QString, reply);
        QFETCH(bool, ioError);
        auto* add = show<NewItemScreen>();
        add->setProperty("nazev", "Kavárna");
        add->saveInfo();
        if (ioError)
            fake->http.fail(0);
        else
            fake->http.respond(0, reply);
        QCOMPARE(fake->alerts.visible().front().title, QString("Failed"));
        // What was typed is kept, so the owner can try again without filling in the form anew.
        QCOMPARE(add->property("nazev").toString(), QString("Kavárna"));
        QVERIFY(raised().isEmpty());
        // Back from this form leads home and not to the hub, as no new company has come of it.
        add->backClick();
        QCOMPARE(raised(), QStringList{Main::HOME_SCREEN});
    }

    // Every editor's view loads, shows its save button and starts from the record.
    void viewsLoad_data()
    {
        // view is the QML type to load; button and input are the names of the items to find in it.
        // An empty input means the view has no field to check, and shown is the text expected in
        // the field.
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::newRow("basic") << "EditBasicInfoScreen"
                               << "saveButton"
                               << "nameInput"
                               << "Pekárna";
        QTest::newRow("contacts") << "EditContactsScreen"
                                  << "saveButton"
                                  << "phoneInput"
                                  << "+420 777 123 456";
        QTest::newRow("social") << "EditSocialScreen"
                                << "saveButton"
                                << "facebookInput"
                                << "";
        QTest::newRow("address") << "EditAddressScreen"
                                 << "saveButton"
                                 << "zipInput"
                                 << "281 61";
        QTest::newRow("hours") << "EditOpeningHoursScreen"
                               << "saveButton"
                               << "from0"
                               << "";
        QTest::newRow("message") << "SendPushScreen"
                                 << "sendButton"
                                 << "messageInput"
                                 << "";
        QTest::newRow("premium") << "ActivatePremiumScreen"
                                 << "sendButton"
                                 << ""
                                 << "";
        QTest::newRow("new company") << "NewItemScreen"
                                     << "saveButton"
                                     << "icoInput"
                                     << "";
        QTest::newRow("offer") << "EditCompanyOfferScreen"
                               << "saveButton"
                               << "offerInput"
                               << "Koláče";
    }
    void viewsLoad()
    {
        QFETCH(QString, view);
        QFETCH(QString, button);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        // Set up before the view loads, because the opening hours screen asks for its data while
        // loading. The other views do not send this request.
        fake->http.replyTo("/api/get/opening-hours/", emptyWeek, true);
        // One window and engine for every row, as the app has them; each row's view replaces the last.
        if (!window)
            window = std::make_unique<ScreenTestWindow>();
        QQuickItem* root = window->show(view.toUtf8() + " { width: 480; height: 800 }");
        QVERIFY(root);
        // Hands over the waiting replies, so the hours view leaves its loading state before its
        // fields are looked for.
        fake->http.deliverAll();
        // Grabbing the window forces a frame to be laid out and drawn; the sizes and visibility
        // checked below would otherwise not be settled yet.
        window->window().grabWindow();
        QQuickItem* save = ScreenTestWindow::itemNamed(root, button);
        // The height is checked as well, because an item squeezed to nothing by its layout still
        // counts as visible.
        QVERIFY(save && save->isVisible() && save->height() > 0);
        if (!input.isEmpty()) {
            QQuickItem* field = ScreenTestWindow::itemNamed(root, input);
            QVERIFY(field && field->isVisible());
            QCOMPARE(field->property("text").toString(), shown);
        }
        QVERIFY(qobject_cast<ScreenBase*>(root)->hasBackArrow());
    }
};

// Makes main() for this test class. The class is declared in a .cpp with Q_OBJECT, so moc's output
// has to be included after it, or its signals and slots would not link.
QTEST_MAIN(CompanyEditorsTest)
#include "CompanyEditors_test.moc"
