/*
 * Shows the login, registration, password change and settings screens in a test window and works
 * them as a user would, by taps and typed keys. What a screen wants of the outside lands in the
 * fakes: requests wait in the fake HTTP until a test answers them, alerts and opened addresses are
 * recorded, and time moves when the virtual clock is advanced. Where a screen leads is read from
 * its screenEvent signal, which show() starts to spy on. A test therefore shows a screen, acts,
 * answers request 0, moves the clock and compares the raised events.
 */
#include "Main.h"
#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "data/LocalStore.h"
#include "data/ViewHistory.h"
#include "data/facebook/FacebookConnector.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/search/RecentSearches.h"
#include "data/tracking/Tracker.h"
#include "fakes/FakePlatform.h"
#include "screen/account/ChangePassScreen.h"
#include "screen/account/EditSettingsScreen.h"
#include "screen/account/LoginScreen.h"
#include "screen/account/RegistrationScreen.h"
#include "screen/overlay/TutorialOverlay.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// The smallest catalogue the tests need, one company and no categories; it answers both the
// start-up load and the load that follows a login.
const QString catalogueReply = QStringLiteral(
    R"({"kovalith":[{"id":1,"nazev":"Pekárna","distance":0.4,"gps_lat":50.08,"gps_lon":14.42}],"kategorie":[]})");

// Works out the expected digest apart from the app's own code: lower-case hex over the UTF-8
// bytes, so the é in "tajné heslo" counts as two bytes.
QString md5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// An accepted login for an owner without companies (ids is empty).
QString loginReply()
{
    const QJsonObject user{
        {"id", 5},      {"jmeno", "Jan"},     {"prijmeni", "Novák"}, {"email", "jan@test.cz"},
        {"token", "t"}, {"ids", QJsonArray()}};
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"success", true}, {"user", user}}).toJson());
}

// The table the cases run in (the first offered), read without deciding the app's language.
const ILanguage& czech()
{
    // QTest calls a _data function before init(), when no fake platform is there and no language
    // has been set for the test. The expected texts therefore come straight from the table, which
    // must stay the same language that init() chooses.
    return *L::languages().first();
}

} // namespace

// The login, registration, password-change and settings screens with their views, over the fakes: what
// each control sends, which alert follows each reply and where each screen leads.
class AccountScreensTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    std::unique_ptr<ScreenTestWindow> window;
    // Spies on the screen shown last; a further show() replaces it, and the events recorded before
    // are gone with it.
    std::unique_ptr<QSignalSpy> events;

    // Loads the named view and returns its screen, or null if it fails to load or is of another
    // type. The previous window is destroyed before the new view is shown, so two screens do not
    // listen at the same time. The spy starts after loading, so an event raised while the view is
    // being built is not recorded.
    template <class T> T* show(const QByteArray& view)
    {
        window = std::make_unique<ScreenTestWindow>(QSize(480, 800));
        auto* screen = qobject_cast<T*>(window->show(view + " {}"));
        if (screen)
            events = std::make_unique<QSignalSpy>(screen, &Screen::screenEvent);
        return screen;
    }

    // The screen ids raised so far, in order, taken from the signal's first argument. Needs a
    // show() that succeeded, as the spy is created there.
    QStringList raised() const
    {
        QStringList list;
        for (const QList<QVariant>& e : *events)
            list.append(e.first().toString());
        return list;
    }

    // Presses the centre of the named item. The point is worked out after scrolling, since
    // scrolling moves the item in the scene. QVERIFY2 leaves this helper alone on a missing item;
    // the calling test is marked failed but runs on.
    void tap(const QString& objectName)
    {
        QQuickItem* item = window->find(objectName);
        QVERIFY2(item, qPrintable(objectName));
        scrollIntoView(item);
        window->press(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
    }

    // As a user scrolls to a control under the page's fold (a small phone, larger text) before tapping it.
    void scrollIntoView(QQuickItem* item)
    {
        QQuickItem* scroller = window->find(QStringLiteral("editorScroller"));
        auto* content = scroller ? scroller->property("contentItem").value<QQuickItem*>() : nullptr;
        // Screens without a scroller, and items outside its content, are pressed where they are.
        if (!content || !content->isAncestorOf(item))
            return;
        // Measured in the content's own coordinates, which do not shift with contentY, so the
        // values compare directly with the visible range from contentY to contentY plus the
        // scroller's height.
        const double top = item->mapToItem(content, QPointF(0, 0)).y();
        const double bottom = top + item->height();
        const double contentY = scroller->property("contentY").toDouble();
        const double contentHeight = scroller->property("contentHeight").toDouble();
        // Scrolls just far enough. With a scroller 700 high at contentY 0, an item from 900 to 950
        // gives contentY 950 - 700 = 250, which puts its lower edge at the bottom of the view. The
        // min() keeps the page from being scrolled past its end.
        if (bottom > contentY + scroller->height())
            scroller->setProperty("contentY", std::min(bottom, contentHeight) - scroller->height());
        else if (top < contentY)
            scroller->setProperty("contentY", top);
    }

    // The tap gives the input focus, then every character is sent as the text of a key event
    // without a key code, so that accented letters arrive too. Going through the keyboard, unlike
    // calling a setter, also exercises the view's binding to the screen.
    void type(const QString& objectName, const QString& text)
    {
        tap(objectName);
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, &window->window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // Escape plays the device's back key here.
    void pressBackKey() { QTest::keyClick(&window->window(), Qt::Key_Escape); }

    // On an empty list value(-1) gives an empty string instead of an out-of-range access.
    QString lastMessage() const { return fake->alerts.messages().value(fake->alerts.messages().size() - 1); }

    // A logged-in owner with the start-up loads done, so ready() holds.
    void startUpLoggedIn()
    {
        // Both answers are in place before the store is initialised, because that is what sets off
        // the loads they belong to.
        fake->http.replyTo(QStringLiteral("/json.2.0.5.php"), catalogueReply, true);
        fake->http.replyTo(QStringLiteral("/push_unread.php"), QStringLiteral(R"({"id_notifikace":[]})"),
                           true);
        AppState::initializeLocalStore();
        fake->http.deliverAll();
        // Forgets the start-up traffic, so that request 0 and the request counts of a test concern
        // its own actions.
        fake->http.clear();
    }

private slots:
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        fake->useDevice(QStringLiteral("Android Linux"), {480, 800}, 240);
        // A fixed starting language, first in the settings' list; the settings tests rely on it
        // when they expect Czech to remain.
        L::setCzech();
    }
    void cleanup()
    {
        // From the user to the used: the spy, then the window with its screen, which still cancels
        // its timer on the fake's scheduler, then the Facebook connector.
        events.reset();
        window.reset();
        FacebookConnector::reset();
        // The language's store lives on the fake's backend.
        L::reset();
        fake.reset();
    }

    // --- login ---------------------------------------------------------------------------------------

    void loginSendsTheTypedTextsAndGoesHomeOnceTheOwnersCatalogueArrived_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::newRow("typed") << "jan@test.cz"
                               << "tajné heslo";
        // Empty inputs are not held back on the device: the request goes out with an empty user
        // and the digest of an empty text.
        QTest::newRow("both empty") << ""
                                    << "";
    }

    void loginSendsTheTypedTextsAndGoesHomeOnceTheOwnersCatalogueArrived()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QVERIFY(show<LoginScreen>("LoginScreen"));
        if (!email.isEmpty())
            type(QStringLiteral("emailInput"), email);
        if (!password.isEmpty())
            type(QStringLiteral("passwordInput"), password);
        tap(QStringLiteral("loginButton"));
        // The waiting alert is up from the tap until the catalogue has arrived; at the end none
        // may be left.
        QCOMPARE(fake->alerts.messages(), QStringList{"<waiting>"});
        QCOMPARE(fake->http.pendingTargets(),
                 QStringList{"/checkUserHash.2.0.1.php?user=" +
                             QString::fromLatin1(QUrl::toPercentEncoding(email)) + "&pass=" + md5(password)});
        fake->http.respond(0, loginReply());
        // An accepted login alone leads nowhere yet. Home comes after the catalogue that is loaded
        // next, so it is not shown with the data from before the login.
        QVERIFY(raised().isEmpty());
        fake->http.replyTo(QStringLiteral("/json.2.0.5.php"), catalogueReply, true);
        fake->http.deliverAll();
        QCOMPARE(raised(), QStringList{Main::HOME_SCREEN});
        QVERIFY(fake->alerts.visible().isEmpty());
    }

    // After a refusal the waiting gives way to the message, no event is raised and the typed
    // address is still there to correct.
    void aRefusedLoginKeepsTheScreenAndItsInputs()
    {
        auto* screen = show<LoginScreen>("LoginScreen");
        QVERIFY(screen);
        type(QStringLiteral("emailInput"), QStringLiteral("jan@test.cz"));
        tap(QStringLiteral("loginButton"));
        fake->http.respond(0, QStringLiteral(R"({"success":false})"));
        QCOMPARE(lastMessage(), L::current().WRONG_LOGIN_CREDENTIALS());
        QVERIFY(raised().isEmpty());
        QCOMPARE(screen->email(), QStringLiteral("jan@test.cz"));
    }

    void inputsTakeAtMostFiftyCharacters()
    {
        auto* screen = show<LoginScreen>("LoginScreen");
        QVERIFY(screen);
        // The limit is checked on both ways in: 60 typed characters leave 50 in the screen, and 70
        // handed to the setter leave 50 as well.
        type(QStringLiteral("emailInput"), QString(60, QLatin1Char('a')));
        QCOMPARE(screen->email().size(), 50);
        screen->setPassword(QString(70, QLatin1Char('b')));
        QCOMPARE(screen->password().size(), 50);
    }

    void facebookLogsOutFirstThenAnnouncesTheLoginOnceTheAppIsReady()
    {
        // With the start-up loads done before, what the ready check still waits for is the login
        // itself.
        startUpLoggedIn();
        // An earlier Facebook session is present, so the tap has one to log out of before it
        // starts the new login.
        fake->facebook.loggedIn = true;
        QVERIFY(show<LoginScreen>("LoginScreen"));
        tap(QStringLiteral("facebookButton"));
        QCOMPARE(fake->facebook.logOuts, 1);
        QCOMPARE(fake->alerts.messages(), QStringList{"<waiting>"});
        QVERIFY(
            fake->facebook.finishLogin(FacebookExtension::LoginStatus::Succeeded, QStringLiteral("EAAx")));
        // The login passes three stations in this order: Facebook's own login, its graph answer,
        // then the app server's check, which is request 0.
        QVERIFY(fake->facebook.answerGraph(true));
        fake->http.respond(0, loginReply());
        fake->http.replyTo(QStringLiteral("/json.2.0.5.php"), catalogueReply, true);
        fake->http.deliverAll();
        // The 200 ms check finds the app ready and asks the owner to confirm.
        fake->scheduler.advance(LoginScreen::READY_POLL_MS);
        QCOMPARE(lastMessage(), L::current().FACEBOOK_LOGIN_SUCCESSFUL());
        QCOMPARE(fake->alerts.visible().last().buttons, QStringList{"OK"});
        // The success alert waits for its OK; home is raised by the press and not by the clock.
        QVERIFY(raised().isEmpty());
        fake->alerts.press(0);
        QCOMPARE(raised(), QStringList{Main::HOME_SCREEN});
        QCOMPARE(fake->analytics.names().last(), Tracker::FACEBOOK_LOGIN_SUCCESSFUL);
    }

    void aRefusedFacebookCheckAnnouncesNothing()
    {
        startUpLoggedIn();
        QVERIFY(show<LoginScreen>("LoginScreen"));
        tap(QStringLiteral("facebookButton"));
        fake->facebook.finishLogin(FacebookExtension::LoginStatus::Succeeded);
        fake->facebook.answerGraph(true);
        fake->http.respond(0, QStringLiteral(R"({"success":false})"));
        // Ten poll intervals go by with the app otherwise ready, so a check still running would
        // have announced a success over the refusal.
        fake->scheduler.advance(10 * LoginScreen::READY_POLL_MS);
        QCOMPARE(lastMessage(), L::current().WRONG_LOGIN_CREDENTIALS());
        QVERIFY(raised().isEmpty());
    }

    // The start-up loads are left out here, so the app does not become ready and the check keeps
    // polling until the screen goes.
    void theReadyCheckStopsWhenTheScreenIsLeft()
    {
        QVERIFY(show<LoginScreen>("LoginScreen"));
        tap(QStringLiteral("facebookButton"));
        fake->facebook.finishLogin(FacebookExtension::LoginStatus::Succeeded);
        fake->facebook.answerGraph(true);
        fake->http.respond(0, loginReply());
        fake->http.replyTo(QStringLiteral("/json.2.0.5.php"), catalogueReply, true);
        fake->http.deliverAll();
        const int timersWhilePolling = fake->scheduler.activeTimers();
        window.reset();
        // Compared as a difference because other parts may hold timers of their own; destroying
        // the screen must remove exactly its one.
        QCOMPARE(fake->scheduler.activeTimers(), timersWhilePolling - 1);
    }

    void theOtherControlsOfTheLoginScreen()
    {
        QVERIFY(show<LoginScreen>("LoginScreen"));
        tap(QStringLiteral("registrationButton"));
        tap(QStringLiteral("forgottenPassword"));
        // Just the end of the address is compared, so the test does not depend on the server's
        // host.
        QVERIFY(fake->urlOpener.opened.size() == 1 &&
                fake->urlOpener.opened.first().endsWith(QLatin1String("/resetPass.php")));
        tap(QStringLiteral("backArrow"));
        pressBackKey(); // no longer listened to after the back arrow
        // Two events for four actions: the forgotten password opens an address outside and raises
        // none, and the back key after the arrow adds none.
        QCOMPARE(raised(), (QStringList{Main::REGISTRATION_SCREEN, Main::HOME_SCREEN}));
        QVERIFY(window->find<QQuickItem>(QStringLiteral("versionLine"))
                    ->property("text")
                    .toString()
                    .startsWith(QLatin1String("Velmora ")));
    }

    // --- registration --------------------------------------------------------------------------------

    void withoutTheTermsAgreedNothingIsSent()
    {
        // The terms are checked first: even with all inputs empty the alert is about the terms,
        // and no request leaves the device.
        QVERIFY(show<RegistrationScreen>("RegistrationScreen"));
        tap(QStringLiteral("registrationButton"));
        QCOMPARE(lastMessage(), L::current().TERMS_AND_CONDITIONS_DISCLAMER());
        QCOMPARE(fake->alerts.visible().last().buttons, QStringList{L::current().OK()});
        QCOMPARE(fake->http.requests().size(), 0);
        fake->alerts.press(0);
        QVERIFY(fake->alerts.visible().isEmpty());
    }

    void theRequestCarriesTheInputsInOrderWithAnEmptyIco()
    {
        QVERIFY(show<RegistrationScreen>("RegistrationScreen"));
        type(QStringLiteral("emailInput"), QStringLiteral("petra@test.cz"));
        type(QStringLiteral("firstNameInput"), QStringLiteral("Petra"));
        type(QStringLiteral("surnameInput"), QStringLiteral("Nová"));
        tap(QStringLiteral("termsSwitch"));
        tap(QStringLiteral("registrationButton"));
        QCOMPARE(fake->alerts.messages(), QStringList{"<waiting>"});
        // The order of the query is fixed and not that of typing: the address, typed first, goes
        // last. The unused ico stays in as an empty value, and á becomes the two bytes %C3%A1.
        QCOMPARE(fake->http.pendingTargets(),
                 QStringList{"/mobileRegister.php?ico=&name=Petra&surname=Nov%C3%A1&email=petra%40test.cz"});
    }

    // The three registered_ codes lead to the login screen afterwards; an existing user, a refusal
    // or a missing code keeps the form open. user_exists is the one result that empties the
    // address.
    void everyResultCodeHasItsAlertAndAfterwards_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("raisedAfter");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("emailKept");
        const ILanguage& t = czech();
        const QStringList login{Main::LOGIN_SCREEN};
        QTest::newRow("assigned") << "registration_response=registered_mail_sent_item_assigned"
                                  << t.REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_ASSIGNED() << t.SUCCESS()
                                  << login << Tracker::REGISTERED_WITH_COMPANY << true;
        // %23%23 decodes to ##, and the result code is the part before it, so the trailing 12 must
        // not turn a success into an unknown code.
        QTest::newRow("assigned with more after ##")
            << "registration_response=registered_mail_sent_item_assigned%23%2312"
            << t.REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_ASSIGNED() << t.SUCCESS() << login
            << Tracker::REGISTERED_WITH_COMPANY << true;
        QTest::newRow("not assigned") << "registration_response=registered_mail_sent_item_not_assigned"
                                      << t.REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_NOT_ASSIGNED()
                                      << t.FAILED() << login << Tracker::REGISTERED_WITHOUT_COMPANY << true;
        QTest::newRow("already assigned")
            << "registration_response=registered_mail_sent_item_already_assigned"
            << t.REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_NOT_ASSIGNED() << t.FAILED() << login << QString()
            << true;
        QTest::newRow("user exists") << "registration_response=user_exists"
                                     << t.REGISTRATION_UNSUCCESSFUL_USER_EXISTS() << t.FAILED()
                                     << QStringList() << QString() << false;
        // A code without a text of its own is quoted in the error message; a reply without the key
        // quotes an empty one.
        QTest::newRow("refused") << "registration_response=invalid_email"
                                 << t.REGISTRATION_UNSUCCESSFUL_ERROR_("invalid_email") << t.ERROR()
                                 << QStringList() << QString() << true;
        QTest::newRow("no key") << "something=else" << t.REGISTRATION_UNSUCCESSFUL_ERROR_("") << t.ERROR()
                                << QStringList() << QString() << true;
    }

    void everyResultCodeHasItsAlertAndAfterwards()
    {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QStringList, raisedAfter);
        QFETCH(QString, event);
        QFETCH(bool, emailKept);
        auto* screen = show<RegistrationScreen>("RegistrationScreen");
        QVERIFY(screen);
        // Set directly, since this test is about the replies; the typed way into the request has
        // its own test.
        screen->setEmail(QStringLiteral("petra@test.cz"));
        screen->setFirstName(QStringLiteral("Petra"));
        screen->setTermsAgreed(true);
        tap(QStringLiteral("registrationButton"));
        fake->http.respond(0, reply);
        QCOMPARE(fake->alerts.visible().size(), 1);
        QCOMPARE(fake->alerts.visible().first().message, message);
        QCOMPARE(fake->alerts.visible().first().title, title);
        // Only the address depends on the result; the first name stays in every row.
        QCOMPARE(screen->email().isEmpty(), !emailKept);
        QCOMPARE(screen->firstName(), QStringLiteral("Petra"));
        // What follows comes when the 3-second alert ends.
        fake->scheduler.advance(RegistrationScreen::RESULT_ALERT_MS - 1);
        QVERIFY(raised().isEmpty());
        // The last millisecond is stepped apart to pin the moment: one before the end nothing is
        // raised, at the end the alert goes and the event comes.
        fake->scheduler.advance(1);
        QVERIFY(fake->alerts.visible().isEmpty());
        QCOMPARE(raised(), raisedAfter);
        QCOMPARE(fake->analytics.names().contains(event), !event.isEmpty());
    }

    // Only a 2xx reply of URL-encoded variables carries a result code; anything else is a failed request,
    // told at once, and the form stays as typed.
    void registrationRepliesThatAreNoResult_data()
    {
        QTest::addColumn<int>("status"); // 0: network error
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("raisedAfter");
        const ILanguage& t = czech();
        QTest::newRow("200 success") << 200 << "registration_response=registered_mail_sent_item_assigned"
                                     << t.REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_ASSIGNED() << t.SUCCESS()
                                     << QStringList{Main::LOGIN_SCREEN};
        QTest::newRow("200 not URL-encoded") << 200 << R"({"success":false,"error":"try again"})"
                                             << t.REPLY_NOT_UNDERSTOOD() << t.ERROR() << QStringList();
        QTest::newRow("200 an error page") << 200 << "<html><body>Maintenance</body></html>"
                                           << t.REPLY_NOT_UNDERSTOOD() << t.ERROR() << QStringList();
        // The body is the one that succeeds with 200, which shows that the status is judged before
        // the body is read.
        QTest::newRow("403") << 403 << "registration_response=registered_mail_sent_item_assigned"
                             << t.REQUEST_REFUSED() << t.ERROR() << QStringList();
        QTest::newRow("429") << 429 << "Too Many Requests" << t.REQUEST_REFUSED() << t.ERROR()
                             << QStringList();
        QTest::newRow("503") << 503 << R"({"success":false,"error":"store unreachable"})"
                             << t.SERVICE_UNAVAILABLE() << t.ERROR() << QStringList();
        // Status 0 is the table's own mark for this row; the test turns it into fail() instead of
        // a reply.
        QTest::newRow("network error") << 0 << "" << t.SERVER_ERROR() << t.ERROR() << QStringList();
    }
    void registrationRepliesThatAreNoResult()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QStringList, raisedAfter);
        auto* screen = show<RegistrationScreen>("RegistrationScreen");
        QVERIFY(screen);
        screen->setEmail(QStringLiteral("petra@test.cz"));
        screen->setFirstName(QStringLiteral("Petra"));
        screen->setSurname(QStringLiteral("Nová"));
        screen->setTermsAgreed(true);
        tap(QStringLiteral("registrationButton"));
        if (status == 0)
            fake->http.fail(0);
        else
            fake->http.respond(0, body, status);
        QCOMPARE(fake->alerts.visible().size(), 1);
        QCOMPARE(fake->alerts.visible().first().message, message);
        QCOMPARE(fake->alerts.visible().first().title, title);
        // The inputs stay in every row, the successful one included.
        QCOMPARE(screen->email(), QStringLiteral("petra@test.cz"));
        QCOMPARE(screen->firstName(), QStringLiteral("Petra"));
        QCOMPARE(screen->surname(), QStringLiteral("Nová"));
        // One step has to cover both kinds of alert: the success row raises the login screen after
        // RESULT_ALERT_MS, so FAILED_ALERT_MS must not be shorter than that.
        fake->scheduler.advance(RegistrationScreen::FAILED_ALERT_MS);
        QCOMPARE(raised(), raisedAfter);
        // raisedAfter doubles as the expected count: one "Registered" event for the row that leads
        // to the login, none for the others.
        QVERIFY(fake->analytics.names().filter("Registered").size() == raisedAfter.size());
    }

    void aFailedRegistrationRequestSaysSoAtOnce()
    {
        auto* screen = show<RegistrationScreen>("RegistrationScreen");
        QVERIFY(screen);
        screen->setTermsAgreed(true);
        tap(QStringLiteral("registrationButton"));
        fake->http.fail(0);
        // The clock has not moved, so the waiting alert was replaced by the error at the moment of
        // the failure.
        QCOMPARE(fake->alerts.visible().size(), 1);
        QCOMPARE(fake->alerts.visible().first().message, L::current().SERVER_ERROR());
        QVERIFY(raised().isEmpty());
    }

    void termsAndBothBackControlsOfTheRegistration()
    {
        QVERIFY(show<RegistrationScreen>("RegistrationScreen"));
        tap(QStringLiteral("termsButton"));
        QVERIFY(fake->urlOpener.opened.size() == 1 &&
                fake->urlOpener.opened.first().endsWith(QLatin1String("/Velmora_VOP.pdf")));
        QCOMPARE(fake->analytics.names(), QStringList{Tracker::VOP_CLICKED});
        pressBackKey();
        tap(QStringLiteral("backArrow"));
        // Both controls lead to the login screen. The back key is pressed first and nothing
        // navigates in this window, so the arrow still finds the screen in place.
        QCOMPARE(raised(), (QStringList{Main::LOGIN_SCREEN, Main::LOGIN_SCREEN}));
    }

    // --- password change -----------------------------------------------------------------------------

    void differingNewPasswordsAreRefusedBeforeAnythingIsSent()
    {
        startUpLoggedIn();
        auto* screen = show<ChangePassScreen>("ChangePassScreen");
        QVERIFY(screen);
        // The two entries differ in the case of one letter, so the comparison must be
        // case-sensitive.
        type(QStringLiteral("newPasswordInput"), QStringLiteral("nove"));
        type(QStringLiteral("newPasswordRepeatInput"), QStringLiteral("Nove"));
        tap(QStringLiteral("changeButton"));
        QCOMPARE(fake->alerts.visible().size(), 1);
        QCOMPARE(fake->alerts.visible().first().message, L::current().NEW_PASSWORDS_DONT_MATCH());
        QVERIFY(fake->http.requests().isEmpty());
        // The entries stay in the form after the refusal, and the alert ends by itself.
        QCOMPARE(screen->newPassword(), QStringLiteral("nove"));
        fake->scheduler.advance(ChangePassScreen::MISMATCH_ALERT_MS);
        QVERIFY(fake->alerts.visible().isEmpty());
    }

    // homeAfterMs is the exact moment home is raised, counted from the server's reply; the test
    // checks the millisecond before it as well.
    void theChangeGoesHomeAfterItsOutcome_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("homeAfterMs");
        // Home once the 5-second alert has been read: home, built at once, would take it away unseen.
        QTest::newRow("changed") << "changed=1" << czech().PASSWORD_CHANGE_SUCCESSFUL() << 5000;
        QTest::newRow("server error") << "changed=2" << czech().PASSWORD_CHANGE_NOT_SUCCESSFUL() << 5000;
        // Only the waiting icon's 10 001 ms lead home.
        QTest::newRow("wrong current")
            << "changed=0" << czech().WRONG_CURRENT_PASSWORD() << ChangePassScreen::WAITING_MS;
    }

    void theChangeGoesHomeAfterItsOutcome()
    {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        QFETCH(int, homeAfterMs);
        startUpLoggedIn();
        // The change request names its user from the session, so an owner has to be logged in
        // first. The login's own requests are then answered and cleared, which leaves the change
        // as request 0.
        AppState::logIn(QStringLiteral("jan@test.cz"), QStringLiteral("stare"));
        fake->http.respond(0, loginReply());
        fake->http.deliverAll();
        fake->http.clear();
        QVERIFY(show<ChangePassScreen>("ChangePassScreen"));
        type(QStringLiteral("currentPasswordInput"), QStringLiteral("stare"));
        tap(QStringLiteral("changeButton")); // two empty new entries match
        QCOMPARE(fake->alerts.messages().last(), QStringLiteral("<waiting>"));
        // Both passwords go as digests. The untouched new entries give the digest of an empty
        // text, so an empty new password is sent like any other.
        QCOMPARE(fake->http.pendingTargets(), QStringList{"/changePass.php?user=jan%40test.cz&oldpass=" +
                                                          md5("stare") + "&newpass=" + md5("")});
        fake->http.respond(0, reply);
        QCOMPARE(lastMessage(), message);
        fake->scheduler.advance(homeAfterMs - 1);
        QVERIFY(raised().isEmpty());
        fake->scheduler.advance(1);
        QCOMPARE(raised(), QStringList{Main::HOME_SCREEN});
    }

    // The arrow leads home, the back key to the user screen. Every show() starts a new spy, so
    // each comparison sees just the events of the window shown last.
    void theTwoBackControlsOfThePasswordChangeLeadApart()
    {
        QVERIFY(show<ChangePassScreen>("ChangePassScreen"));
        pressBackKey();
        QVERIFY(show<ChangePassScreen>("ChangePassScreen"));
        tap(QStringLiteral("backArrow"));
        QCOMPARE(raised(), QStringList{Main::HOME_SCREEN});
        QVERIFY(show<ChangePassScreen>("ChangePassScreen"));
        pressBackKey();
        QCOMPARE(raised(), QStringList{Main::USER_SCREEN});
    }

    // --- settings ------------------------------------------------------------------------------------

    void savingAppliesThePickedLanguage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("pick"); // -1: the list untouched
        QTest::addColumn<int>("shownIndex");
        QTest::addColumn<QString>("after");
        QTest::newRow("Czech to English") << L::CZECH << 1 << 0 << L::ENGLISH;
        QTest::newRow("English to Czech") << L::ENGLISH << 0 << 1 << L::CZECH;
        QTest::newRow("untouched Czech") << L::CZECH << -1 << 0 << L::CZECH;
        // The list has no entry for Spanish and shows index 0, yet saving without a pick must keep
        // Spanish: the shown index alone does not count as a choice.
        QTest::newRow("Spanish stays Spanish") << L::SPANISH << -1 << 0 << L::SPANISH;
        // The list shows Čeština for a language it does not offer; picking it must still choose it.
        QTest::newRow("Spanish to Czech") << L::SPANISH << 0 << 0 << L::CZECH;
    }

    void savingAppliesThePickedLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(int, pick);
        QFETCH(int, shownIndex);
        QFETCH(QString, after);
        // Stored before the screen is built, because the picker's starting index is checked
        // against it.
        L::setCurrentLanguage(stored);
        auto* screen = show<EditSettingsScreen>("EditSettingsScreen");
        QVERIFY(screen);
        QCOMPARE(screen->languageNames(), (QStringList{"Čeština", "English"}));
        QCOMPARE(window->find(QStringLiteral("languagePicker"))->property("currentIndex").toInt(),
                 shownIndex);
        if (pick >= 0)
            screen->setLanguageIndex(pick);
        // Until this tap a pick has no effect on the app; saving applies it and leads home.
        tap(QStringLiteral("saveButton"));
        QCOMPARE(L::currentLanguage(), after);
        QCOMPARE(raised(), QStringList{Main::HOME_SCREEN});
    }

    void aPickNotSavedIsDropped_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("back arrow") << "backArrow";
        QTest::newRow("tutorial button") << "tutorialButton";
    }

    void aPickNotSavedIsDropped()
    {
        QFETCH(QString, control);
        // Marked as seen beforehand so that the tutorial button has something to undo: it takes
        // the mark away, while the back arrow leaves it.
        ViewHistory::registerView(TutorialOverlay::VIEW_NAME);
        auto* screen = show<EditSettingsScreen>("EditSettingsScreen");
        QVERIFY(screen);
        // Picks English, which must be lost with either control, as neither of them saves.
        screen->setLanguageIndex(1);
        tap(control);
        QCOMPARE(L::currentLanguage(), L::CZECH);
        QCOMPARE(raised(), QStringList{Main::HOME_SCREEN});
        QCOMPARE(ViewHistory::alreadyRegistered(TutorialOverlay::VIEW_NAME), control == "backArrow");
    }

    // The recent searches go from the device at a tap, which says so; the screen stays, the button then
    // has nothing left to clear, and the language is not touched.
    void clearingTheRecentSearches()
    {
        AppState::initializeLocalStore();
        RecentSearches::add(QStringLiteral("pekárna"));
        RecentSearches::add(QStringLiteral("pizza"));
        // Gives the local store time to write itself out, so that the next check finds the
        // searches on the backing store and their later removal means something.
        fake->scheduler.advance(5000);
        QVERIFY(fake->store.stores.value("kovalith").contains(RecentSearches::STORE_KEY));
        auto* screen = show<EditSettingsScreen>("EditSettingsScreen");
        QVERIFY(screen);
        QQuickItem* button = window->find(QStringLiteral("clearRecentSearches"));
        QVERIFY(button && button->isEnabled());
        QCOMPARE(button->property("text").toString(), L::current().CLEAR_RECENT_SEARCHES());
        // A pending pick that is not saved: the language check after the tap shows that clearing
        // does not apply it along the way.
        screen->setLanguageIndex(1);

        tap(QStringLiteral("clearRecentSearches"));
        QVERIFY(RecentSearches::list().isEmpty());
        // Gone from the backing store without the clock being advanced, so the removal does not
        // wait for a later write.
        QVERIFY(!fake->store.stores.value("kovalith").contains(RecentSearches::STORE_KEY));
        QCOMPARE(fake->alerts.visible().value(0).message, L::current().RECENT_SEARCHES_CLEARED());
        QVERIFY(raised().isEmpty());
        QVERIFY(!button->isEnabled());
        QCOMPARE(L::currentLanguage(), L::CZECH);
        // A tap on the spent button does nothing more.
        tap(QStringLiteral("clearRecentSearches"));
        // The clock has stood still since the first tap, so its alert is still up, and a second
        // one would raise the count to 2.
        QCOMPARE(fake->alerts.visible().size(), 1);
    }
};

QTEST_MAIN(AccountScreensTest)
#include "AccountScreens_test.moc"
