// An owner deletes their account from the settings, end to end against the real service: a wrong password
// is refused and changes nothing; the right one deletes the account with the choice about its companies
// the confirmation named, and the app is logged out and says so.

#include "E2eFixture.h"
#include "Main.h"
#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "visuals/AccountDeletionPanel.h"

#include <QJsonArray>
#include <QtTest>

class AccountDeletionTest : public QObject {
    Q_OBJECT

    E2eFixture m_e2e;
    ServiceProcess& m_service = m_e2e.service;
    AppUnderTest& m_app = m_e2e.app;
    ServiceProcess::Owner m_owner;

    bool serviceAcceptsLogin(const QString& password)
    {
        const auto reply = m_service.getJson(
            "/checkUserHash.2.0.1.php?user=" + QString::fromLatin1(QUrl::toPercentEncoding(m_owner.email)) +
            "&pass=" + AppState::passwordDigest(password));
        return reply && reply->value(QStringLiteral("success")).toBool();
    }
    // The confirmation with `password`, from the settings' button.
    void confirm(const QString& password)
    {
        auto* panel = qobject_cast<AccountDeletionPanel*>(m_app.find(QStringLiteral("accountDeletion")));
        QVERIFY(panel);
        if (!panel->confirming())
            m_app.tapOnScreen(QStringLiteral("deleteAccountButton"));
        QTRY_VERIFY(panel->confirming());
        QCOMPARE(panel->companiesNote(), L::current().COMPANIES_GO_TO_OPERATOR());
        // What the password button sends (the view's taps are the screen test's).
        panel->confirmWithPassword(password);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_e2e.start(), qPrintable(m_e2e.error()));
        L::setEnglish();
        m_owner = m_service.owners().first();
        QQuickItem* login = m_app.openMenuEntry([](const QString& t) { return t == L::current().LOGIN(); });
        QVERIFY(login);
        m_app.driver().tap(login);
        m_app.logIn(m_owner.email, m_owner.password);
        QQuickItem* settings =
            m_app.openMenuEntry([](const QString& t) { return t == L::current().SETTINGS(); });
        m_app.driver().tap(settings);
        QVERIFY(m_app.waitForScreen(Main::SETTINGS_SCREEN));
        auto* panel = qobject_cast<AccountDeletionPanel*>(m_app.find(QStringLiteral("accountDeletion")));
        QVERIFY(panel);
        // The companies stay listed, for the operator.
        m_app.tapOnScreen(QStringLiteral("deleteAccountButton"));
        QTRY_VERIFY(panel->confirming());
        panel->setDeleteCompanies(false);
    }

    void cleanupTestCase() { m_e2e.stop(); }

    void aWrongPasswordIsRefusedAndChangesNothing()
    {
        confirm(QStringLiteral("not-the-password"));
        QTRY_VERIFY_WITH_TIMEOUT(!qobject_cast<AccountDeletionPanel*>(m_app.find("accountDeletion"))->busy(),
                                 AppUnderTest::kWaitMs);
        QCOMPARE(m_app.main()->currentScreen(), Main::SETTINGS_SCREEN);
        QVERIFY(AppState::loggedIn());
        QVERIFY(serviceAcceptsLogin(m_owner.password));
    }

    void theRightPasswordDeletesTheAccountAndLogsOut()
    {
        const QList<int> companies = AppState::getUserCompanyIDs();
        QVERIFY(!companies.isEmpty());
        AppState::removeAlert(); // the refusal's message, which would hold the taps off for a while
        confirm(m_owner.password);
        QVERIFY(m_app.waitForScreen(Main::HOME_SCREEN));
        QVERIFY(!AppState::loggedIn());
        QVERIFY(!serviceAcceptsLogin(m_owner.password));
        // The companies are still there, without their owner.
        const auto detail =
            m_service.getJson(QStringLiteral("/json_detail.2.0.1.php?id=%1").arg(companies.first()));
        QVERIFY(detail);
        QCOMPARE(detail->value(QStringLiteral("kovalith")).toArray().size(), 1);
        // The menu offers the login again.
        QVERIFY(m_app.openMenuEntry([](const QString& t) { return t == L::current().LOGIN(); }));
    }
};

VELMORA_E2E_MAIN(AccountDeletionTest)
#include "AccountDeletion_test.moc"
