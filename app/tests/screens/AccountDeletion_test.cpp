/*
 * Drives the account deletion panel over the fake platform and checks the request it sends, the
 * alert that follows and whether the session survives. The set-up logs an owner in, makePanel()
 * opens the panel on that session, and the test then plays the server or Facebook by hand. Screen
 * changes go to the recording navigator, of which AppState is handed a raw pointer, so it must be
 * detached before it is destroyed. The last test goes through the settings view instead of the
 * panel object.
 */
#include "Main.h"
#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "data/languages/L.h"
#include "fakes/OwnerFixture.h"
#include "fakes/RecordingScreenManager.h"
#include "visuals/AccountDeletionPanel.h"

#include <QTest>
#include <memory>

namespace {

// The whole request as expected for the default choice, companies deleted: @ is encoded as %40 and
// the password goes as its digest. It is built at static initialisation, before any fake exists,
// so passwordDigest() must work without a platform or a session.
const QString passwordTarget =
    "/deleteAccount.php?user=majitel%40velmora.test&pass=" + AppState::passwordDigest("tajné heslo") +
    "&companies=delete&token=owner-token";

} // namespace

// The settings' account deletion: offered to a logged-in owner only; the confirmation says what becomes
// of the companies; the request; what each answer does to the session and what the owner is told.
class AccountDeletionTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FakePlatform> fake;
    std::unique_ptr<RecordingScreenManager> navigator;
    std::unique_ptr<AccountDeletionPanel> panel;

    // Separate from init() so that a test can change the session first: opened for a logged-in
    // owner the panel is confirming, opened after a logout it is not.
    void makePanel()
    {
        panel = std::make_unique<AccountDeletionPanel>();
        panel->open();
    }

private slots:
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        fake->useDevice("Android Linux", {480, 800}, 240);
        L::setEnglish();
        navigator = std::make_unique<RecordingScreenManager>();
        AppState::setScreenManager(navigator.get());
        // The tests count requests from zero and answer number 0 as the deletion, so this login
        // must leave no request behind.
        OwnerFixture::logIn(*fake);
    }
    void cleanup()
    {
        // The panel goes while the session and platform it works on still exist; the navigator is
        // detached before it is freed, and the fake goes last.
        panel.reset();
        AppState::setScreenManager(nullptr);
        navigator.reset();
        fake.reset();
    }

    void onlyALoggedInOwnerIsOffered()
    {
        AppState::logOut();
        makePanel();
        QVERIFY(!panel->available());
        QVERIFY(!panel->confirming());
        // Called directly, past any hidden button, so the panel itself has to refuse.
        panel->confirmWithPassword("tajné heslo");
        QCOMPARE(fake->http.requests().size(), 0);
    }

    void theConfirmationSaysWhatBecomesOfTheCompanies()
    {
        makePanel();
        QVERIFY(panel->confirming());
        QCOMPARE(panel->companiesNote(), QString("Your companies are deleted with the account."));
        panel->setDeleteCompanies(false);
        QCOMPARE(panel->companiesNote(), QString("Your companies stay listed and go to the operator."));
        panel->confirmWithPassword("tajné heslo");
        QCOMPARE(fake->http.pendingTargets().size(), 1);
        // Switching the choice changes both the note and the request: companies=operator in place
        // of companies=delete.
        QVERIFY(fake->http.pendingTargets().first().contains("&companies=operator&token=owner-token"));
    }

    void anEmptyPasswordSendsNothingAndCancelGoesBack()
    {
        makePanel();
        panel->confirmWithPassword("");
        QCOMPARE(fake->http.requests().size(), 0);
        panel->cancel();
        QVERIFY(!panel->confirming());
        QVERIFY(AppState::loggedIn());
    }

    // loggedOut decides three checks at once: the session is gone, home is shown and the
    // confirmation is closed. An unknown user (404) ends the session just as a deletion does,
    // while a wrong password or an expired token keeps it.
    void eachAnswerIsTold_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("loggedOut");
        QTest::addColumn<QString>("message");
        QTest::newRow("deleted") << 200 << R"({"success":true,"companies":"deleted"})" << true
                                 << "Your account has been deleted. You are logged out.";
        QTest::newRow("wrong password")
            << 403 << R"({"success":false,"error":"wrong password","reason":"wrong_password"})" << false
            << "Wrong current password";
        QTest::newRow("login token no longer valid")
            << 403 << R"({"success":false,"error":"not logged in","reason":"not_logged_in"})" << false
            << "Log in again, then delete the account.";
        QTest::newRow("deleted already elsewhere")
            << 404 << R"({"success":false,"error":"unknown user","reason":"unknown_user"})" << true
            << "The account no longer exists. You are logged out.";
        // A server failure and a 200 without the success reply are both told as a missing
        // connection, and neither may log the owner out.
        QTest::newRow("store down") << 503 << R"({"success":false,"error":"store unreachable"})" << false
                                    << "No Internet connection";
        QTest::newRow("a 200 that is no success")
            << 200 << "<html>proxy</html>" << false << "No Internet connection";
    }
    void eachAnswerIsTold()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, loggedOut);
        QFETCH(QString, message);
        makePanel();
        panel->confirmWithPassword("tajné heslo");
        QCOMPARE(fake->http.pendingTargets(), QStringList{passwordTarget});
        QVERIFY(panel->busy());
        QVERIFY(fake->alerts.visible().front().waitingIcon);
        fake->http.respond(0, body, status);
        QVERIFY(!panel->busy());
        QCOMPARE(AppState::loggedIn(), !loggedOut);
        // One alert left means the waiting one was taken down before the result was shown.
        QCOMPARE(fake->alerts.visible().size(), 1);
        QCOMPARE(fake->alerts.visible().front().message, message);
        // The title is empty just for the real deletion: the 404 row also logs out, but its status
        // is not 200, so it expects "Error".
        QCOMPARE(fake->alerts.visible().front().title,
                 loggedOut && status == 200 ? QString() : QString("Error"));
        QCOMPARE(navigator->shown, loggedOut ? QStringList{Main::HOME_SCREEN} : QStringList{});
        // A refusal leaves the confirmation open for another try.
        QCOMPARE(panel->confirming(), !loggedOut);
    }

    void aNoConnectionChangesNothing()
    {
        makePanel();
        panel->confirmWithPassword("tajné heslo");
        fake->http.fail(0);
        QVERIFY(AppState::loggedIn());
        QCOMPARE(fake->alerts.visible().front().message, QString("No Internet connection"));
    }

    void aFacebookAccountConfirmsWithANewFacebookLogin()
    {
        makePanel();
        panel->confirmWithFacebook();
        QCOMPARE(fake->facebook.logOuts, 1); // the earlier login is not taken as a confirmation
        QCOMPARE(fake->http.requests().size(), 0);
        // The request waits for this login, because its fresh token travels as access_token where
        // the password digest would be.
        QVERIFY(fake->facebook.finishLogin(FacebookExtension::LoginStatus::Succeeded, "EAAfresh"));
        QCOMPARE(fake->http.pendingTargets(),
                 QStringList{
                     "/deleteAccount.php?user=majitel%40velmora.test&access_token=EAAfresh&companies=delete"
                     "&token=owner-token"});
        fake->http.respond(0, R"({"success":true,"companies":"deleted"})");
        QVERIFY(!AppState::loggedIn());
    }

    void aCancelledFacebookLoginSendsNothing()
    {
        makePanel();
        panel->confirmWithFacebook();
        QVERIFY(fake->facebook.finishLogin(FacebookExtension::LoginStatus::Cancelled));
        QCOMPARE(fake->http.requests().size(), 0);
        QVERIFY(AppState::loggedIn());
        QVERIFY(panel->confirming());
    }

    // The view in the settings: the button, then the confirmation with its password input.
    void theSettingsShowTheControlAndItsConfirmation()
    {
        ScreenTestWindow window;
        QQuickItem* root = window.show("EditSettingsScreen { width: 480; height: 800 }");
        QVERIFY(root);
        // Drawing a frame gets the items laid out, so the button has its final place and size when
        // its centre is worked out for the press.
        window.window().grabWindow();
        QQuickItem* button = ScreenTestWindow::itemNamed(root, "deleteAccountButton");
        QVERIFY(button && button->isVisible());
        QQuickItem* confirmation = ScreenTestWindow::itemNamed(root, "deletionConfirmation");
        QVERIFY(confirmation && !confirmation->isVisible());
        window.press(button->mapToScene(QPointF(button->width() / 2, button->height() / 2)));
        QTRY_VERIFY(confirmation->isVisible());
        QVERIFY(ScreenTestWindow::itemNamed(root, "deletionPassword"));
        QVERIFY(ScreenTestWindow::itemNamed(root, "confirmWithFacebookButton")->isVisible());
    }
};

QTEST_MAIN(AccountDeletionTest)
#include "AccountDeletion_test.moc"
