// The owner's account end to end, against the real service and the Graph stand-in: registration with the
// password from the mail, login, the owner's menu, a password change and the login with the new one; a
// Facebook login through the browser; the language switched to English for the whole app.

#include "E2eFixture.h"
#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "screen/account/ChangePassScreen.h"
#include "screen/account/EditSettingsScreen.h"
#include "screen/account/LoginScreen.h"
#include "screen/account/RegistrationScreen.h"

#include <QDesktopServices>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

// What the browser does with the Facebook login dialog: it loads the address and follows the Graph host's
// redirect back to the app's loopback port.
class Browser : public QObject {
    Q_OBJECT

public:
    // Counts over the whole run, not per test, so the Facebook test's comparison with 1 also
    // requires that no earlier step opened an http page.
    int pagesOpened = 0;

public slots:
    // Called by its name through QDesktopServices, so it has to stay a slot that takes one QUrl.
    void open(const QUrl& url)
    {
        ++pagesOpened;
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply* reply = m_network.get(request);
        // The content is not read; the reply is freed once it finishes rather than kept until
        // m_network is destroyed.
        connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }

private:
    QNetworkAccessManager m_network;
};

// The test slots run in the order they are declared and build on each other: the first registers
// the owner and stores the password, the third changes that password, the fourth logs the owner
// out and enters through Facebook, and the last switches the language while that login still
// holds. Moving one, or running it alone, breaks the chain.
class AccountsTest : public QObject {
    Q_OBJECT

    E2eFixture m_e2e;
    // References into m_e2e, which must stay declared above them so that it is constructed first.
    ServiceProcess& m_service = m_e2e.service;
    AppUnderTest& m_app = m_e2e.app;
    Browser m_browser;
    QString m_email = QStringLiteral("nova.majitelka@velmora.test");
    // The password from the mail. The password change does not update it, so afterwards it serves
    // as the old password that must be refused.
    QString m_password;

    // Reads whichever of entry0 to entry11 can be found at that moment and skips missing numbers,
    // so the menu has to be open already.
    QStringList menuTitles()
    {
        QStringList titles;
        for (int i = 0; i < 12; ++i)
            if (QQuickItem* e = m_app.find(QStringLiteral("entry%1").arg(i)))
                titles.append(e->property("title").toString());
        return titles;
    }

    // The session's logout, as the menu's entry runs it (the menu's own tests cover the entry; a tap on
    // it today also reaches the list under the closing menu). The home screen is then built anew through
    // the settings, so its menu is the logged-out one.
    void logOut()
    {
        AppState::logOut();
        QVERIFY(!AppState::loggedIn());
        QQuickItem* settings = m_app.openMenuEntry([](const QString& t) { return t == L::current().SETTINGS(); });
        QVERIFY(settings);
        m_app.driver().tap(settings);
        QVERIFY(m_app.waitForScreen(Main::SETTINGS_SCREEN));
        m_app.tapOnScreen(QStringLiteral("backArrow"));
        QVERIFY(m_app.waitForScreen(Main::HOME_SCREEN));
    }

    void closeMenu()
    {
        m_app.driver().tap(m_app.find(QStringLiteral("backArrow")));
        // Closed means either that the menu item is gone or that its opacity has reached 0.
        QTest::qWaitFor(
            [&] {
                QQuickItem* menu = m_app.find(QStringLiteral("leftMenu"));
                return !menu || menu->opacity() == 0;
            },
            AppUnderTest::kWaitMs);
    }

    // Polls the outbox until a mail to m_email yields a password; the result is empty when none
    // came within kWaitMs.
    QString passwordFromTheOutbox()
    {
        QString password;
        QTest::qWaitFor(
            [&] {
                for (const QFileInfo& mail : QDir(m_service.outboxPath()).entryInfoList({"*.eml"}, QDir::Files)) {
                    QFile file(mail.filePath());
                    if (!file.open(QIODevice::ReadOnly))
                        continue;
                    const QString text = QString::fromUtf8(file.readAll());
                    if (!text.contains("To: " + m_email))
                        continue;
                    // The password is expected on a line of its own, indented by exactly four
                    // spaces and with no blanks inside: four spaces and then abc123 give abc123.
                    // Without such a line the capture is empty and the polling goes on.
                    const QRegularExpressionMatch m =
                        QRegularExpression(QStringLiteral("\\r\\n    (\\S+)\\r\\n")).match(text);
                    password = m.captured(1);
                }
                return !password.isEmpty();
            },
            AppUnderTest::kWaitMs);
        return password;
    }

private slots:
    void initTestCase()
    {
        // From here on the http addresses opened through QDesktopServices go to m_browser instead
        // of the system's browser.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_browser, "open");
        QVERIFY2(m_e2e.start({.graph = true}), qPrintable(m_e2e.error()));
        L::setCzech();
    }

    void cleanupTestCase()
    {
        // Unregistered while m_browser still exists, so that no address can be sent to a destroyed
        // object.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        m_e2e.stop();
    }

    void registersAndLogsInWithThePasswordFromTheMail()
    {
        QQuickItem* login = m_app.openMenuEntry([](const QString& t) { return t == L::current().LOGIN(); });
        QVERIFY(login);
        m_app.driver().tap(login);
        QVERIFY(m_app.waitForScreen(Main::LOGIN_SCREEN));
        m_app.tapOnScreen(QStringLiteral("registrationButton"));
        QVERIFY(m_app.waitForScreen(Main::REGISTRATION_SCREEN));
        auto* registration = m_app.screenAs<RegistrationScreen>();
        registration->setEmail(m_email);
        registration->setFirstName(QStringLiteral("Nová"));
        registration->setSurname(QStringLiteral("Majitelka"));
        m_app.tapOnScreen(QStringLiteral("termsSwitch"));
        QVERIFY(registration->termsAgreed());
        // The login screen's button tapped above has the same name; by now the registration screen
        // is shown, so this tap submits the form.
        m_app.tapOnScreen(QStringLiteral("registrationButton"));
        // The success alert, then the login screen.
        QVERIFY(m_app.waitForScreen(Main::LOGIN_SCREEN));
        m_password = passwordFromTheOutbox();
        // Also catches the empty string returned when no mail was found in time.
        QVERIFY(m_password.size() >= 12);
        m_app.logIn(m_email, m_password);
        QCOMPARE(AppState::getUserInfo()->name(), QStringLiteral("Nová"));
    }

    void theMenuShowsTheOwnersEntries()
    {
        // Opens the menu and leaves it open for menuTitles(); finding the logout entry also shows
        // that this is the logged-in menu.
        QVERIFY(m_app.openMenuEntry([](const QString& t) { return t == L::current().LOGOUT(); }));
        const QStringList titles = menuTitles();
        QVERIFY2(titles.contains(QStringLiteral("Nová Majitelka")), qPrintable(titles.join(", ")));
        QVERIFY(titles.contains(L::current().CHANGE_PASSWORD()));
        QVERIFY(titles.contains(L::current().ADD_COMPANY()));
        closeMenu();
    }

    void changesThePasswordAndLogsInWithTheNewOne()
    {
        QQuickItem* change =
            m_app.openMenuEntry([](const QString& t) { return t == L::current().CHANGE_PASSWORD(); });
        QVERIFY(change);
        m_app.driver().tap(change);
        QVERIFY(m_app.waitForScreen(Main::CHANGE_PASS_SCREEN));
        auto* screen = m_app.screenAs<ChangePassScreen>();
        screen->setCurrentPassword(m_password);
        screen->setNewPassword(QStringLiteral("moje-nove-heslo"));
        screen->setNewPasswordRepeat(QStringLiteral("moje-nove-heslo"));
        m_app.tapOnScreen(QStringLiteral("changeButton"));
        QVERIFY(m_app.waitForScreen(Main::HOME_SCREEN));

        logOut();
        QQuickItem* login = m_app.openMenuEntry([](const QString& t) { return t == L::current().LOGIN(); });
        m_app.driver().tap(login);
        // The old password no longer logs in; the new one does.
        QVERIFY(m_app.waitForScreen(Main::LOGIN_SCREEN));
        auto* loginScreen = m_app.screenAs<LoginScreen>();
        loginScreen->setEmail(m_email);
        loginScreen->setPassword(m_password);
        m_app.tapOnScreen(QStringLiteral("loginButton"));
        // The alert is part of the condition because loggedIn() is already false before the
        // service has answered.
        QTRY_VERIFY_WITH_TIMEOUT(AppState::alertPresent() && !AppState::loggedIn(), AppUnderTest::kWaitMs);
        // Nothing here dismisses the alert, so the next login waits until it has gone.
        QTRY_VERIFY_WITH_TIMEOUT(!AppState::alertPresent(), AppUnderTest::kWaitMs);
        m_app.logIn(m_email, QStringLiteral("moje-nove-heslo"));
    }

    void logsInWithFacebook()
    {
        logOut();
        QQuickItem* login = m_app.openMenuEntry([](const QString& t) { return t == L::current().LOGIN(); });
        m_app.driver().tap(login);
        QVERIFY(m_app.waitForScreen(Main::LOGIN_SCREEN));
        m_app.tapOnScreen(QStringLiteral("facebookButton"));
        QTRY_COMPARE_WITH_TIMEOUT(m_browser.pagesOpened, 1, AppUnderTest::kWaitMs);
        // The success alert once the app is ready; its OK leads home.
        QQuickItem* ok = nullptr;
        // Searched from the window's content item rather than within the screen. The assignment
        // inside the condition keeps the found button for the tap below.
        QTRY_VERIFY_WITH_TIMEOUT((ok = AppUnderTest::findIn(m_app.window()->contentItem(), "alertButton0")),
                                 AppUnderTest::kWaitMs);
        m_app.driver().tap(ok);
        QVERIFY(m_app.waitForScreen(Main::HOME_SCREEN));
        QVERIFY(AppState::loggedIn());
        // This address belongs to the Facebook login, not to the owner registered above, so a
        // session left over from that owner would fail here.
        QCOMPARE(AppState::getUserInfo()->email(), QStringLiteral("petr.facebook@velmora.test"));
        QVERIFY(m_app.openMenuEntry([](const QString& t) { return t == QStringLiteral("Petr Facebookový"); }));
        closeMenu();
    }

    void englishSavedPutsTheWholeAppInEnglish()
    {
        QQuickItem* settings = m_app.openMenuEntry([](const QString& t) { return t == L::current().SETTINGS(); });
        m_app.driver().tap(settings);
        QVERIFY(m_app.waitForScreen(Main::SETTINGS_SCREEN));
        // Index 1 selects English, which the check of currentLanguage() confirms after saving.
        m_app.screenAs<EditSettingsScreen>()->setLanguageIndex(1);
        m_app.tapOnScreen(QStringLiteral("saveButton"));
        QVERIFY(m_app.waitForScreen(Main::HOME_SCREEN));
        QCOMPARE(L::currentLanguage(), L::ENGLISH);
        // Literal titles from here on, because L::current() would match the app in whichever
        // language it happened to be.
        QVERIFY(m_app.openMenuEntry([](const QString& t) { return t == QStringLiteral("Settings"); }));
        const QStringList titles = menuTitles();
        QVERIFY2(titles.contains(QStringLiteral("Log out")) && titles.contains(QStringLiteral("Change password")),
                 qPrintable(titles.join(", ")));
        closeMenu();
        // Every screen opened afterwards too.
        QQuickItem* settingsAgain = m_app.openMenuEntry([](const QString& t) { return t == QStringLiteral("Settings"); });
        m_app.driver().tap(settingsAgain);
        QVERIFY(m_app.waitForScreen(Main::SETTINGS_SCREEN));
        QCOMPARE(m_app.find(QStringLiteral("title"))->property("text").toString(), QStringLiteral("Settings"));
    }
};

VELMORA_E2E_MAIN(AccountsTest)
#include "Accounts_test.moc"
