#include "E2eFixture.h"
#include "ServiceDatabase.h"
#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/push/PushNotificationHelper.h"
#include "data/types/Company.h"
#include "platform/DesktopPushExtension.h"
#include "platform/Platform.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#ifndef VELMORA_APP_EXECUTABLE
#error "the push test needs the path of velmora (VELMORA_APP_EXECUTABLE)"
#endif

namespace {

// Every visible text item under `root`.
QStringList visibleTexts(QQuickItem* root)
{
    QStringList texts;
    for (QQuickItem* item : AppUnderTest::visibleOf<QQuickItem>(root)) {
        if (item->inherits("QQuickText"))
            texts.append(item->property("text").toString());
    }
    return texts;
}

} // namespace

// Two apps, each with its own data folder, against one service and one private broker: the follower here
// in the test's process, the owner as a second `velmora` process that logs in and sends a message from its
// message screen. The follower hears it as a push notification, running and after a restart.
class PushDeliveryTest : public QObject {
    Q_OBJECT

    E2eFixture m_e2e;
    ServiceProcess& m_service = m_e2e.service;
    // The app in the test's process is the follower's.
    AppUnderTest& m_follower = m_e2e.app;
    ServiceProcess::Owner m_owner;
    int m_companyId = 0;
    QString m_companyName;

    // The second app: the owner's, in its own folder, sending `message` and exiting when it is through.
    void sendFromTheOwnersApp(const QString& message)
    {
        QProcess owner;
        owner.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("VELMORA_TOUR_FLOWS", "message");
        environment.insert("VELMORA_TOUR_LOGIN", m_owner.email + " " + m_owner.password);
        environment.insert("VELMORA_TOUR_MESSAGE", message);
        environment.insert("VELMORA_PUSH_GATEWAY_PASSWORD", E2eFixture::devicePassword);
        owner.setProcessEnvironment(environment);
        const QString host = m_service.host();
        owner.start(VELMORA_APP_EXECUTABLE,
                    {"--service-host", host, "--web-host", host, "--maps-host", host, "--maps-site-host",
                     host, "--analytics-host", host, "--push-gateway", m_e2e.gateway(), "--data-dir",
                     m_e2e.folder.filePath("owner-app"), "--position", "50.0755,14.4378", "--tour",
                     m_e2e.folder.filePath("owner-shots")});
        QVERIFY(owner.waitForFinished(120000));
        QCOMPARE(owner.exitCode(), 0);
    }

    DesktopPushExtension* followersPush() const
    {
        return qobject_cast<DesktopPushExtension*>(AppState::platform().push);
    }

    // The question of the notification over the follower's screen: its title and message.
    bool questionShown(const QString& message) const
    {
        const QStringList texts = visibleTexts(m_follower.window()->contentItem());
        return texts.contains(m_companyName) && texts.contains(message + "\n\nPřejete si zobrazit detail?");
    }

    void startFollower()
    {
        QVERIFY2(m_e2e.startApp(E2eFixture::AppStart::Started), qPrintable(m_e2e.error()));
        QTRY_VERIFY_WITH_TIMEOUT(!PushNotificationHelper::getToken().isEmpty(), AppUnderTest::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(followersPush() && followersPush()->subscribed(), AppUnderTest::kWaitMs);
    }

private slots:
    void initTestCase()
    {
        // The follower starts below, once the owner is known.
        QVERIFY2(m_e2e.start({.broker = true, .app = E2eFixture::AppStart::None}), qPrintable(m_e2e.error()));

        // An owner with a premium company: only those may message their followers.
        const ServiceDatabase database(m_service.databasePath());
        for (const ServiceProcess::Owner& owner : m_service.owners()) {
            const auto id = database.integer(
                "SELECT min(company.id) FROM company JOIN user ON user.id = company.owner_id "
                "WHERE user.email = ? AND company.premium_end > datetime('now', '+1 day')",
                {owner.email});
            if (id && *id > 0) {
                m_owner = owner;
                m_companyId = int(*id);
                break;
            }
        }
        QVERIFY2(m_companyId > 0, "no demo owner has a premium company");
        startFollower();
        // The follower opens the owner's company (its list, at the follower's position, need not hold it)
        // and follows it, as its heart does, and is registered as a desktop device.
        CompanyDataContainer::defaultInstance().getCompany(m_companyId);
        AppState::pushFavorite(m_companyId);
        const QString token = PushNotificationHelper::getToken();
        QTRY_COMPARE_WITH_TIMEOUT(
            database
                .integer("SELECT count(*) FROM follow JOIN device ON device.id = follow.device_id "
                         "WHERE device.token = ? AND follow.company_id = ? AND device.push_platform = 'desktop'",
                         {token, m_companyId})
                .value_or(0),
            qint64(1), AppUnderTest::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(CompanyDataContainer::defaultInstance().find(m_companyId),
                                 AppUnderTest::kWaitMs);
        m_companyName = CompanyDataContainer::defaultInstance().find(m_companyId)->name();
    }

    void cleanupTestCase() { m_e2e.stop(); }

    void aRunningFollowerIsAskedAndOpensTheCompany()
    {
        QVERIFY(m_follower.waitForScreen(Main::HOME_SCREEN));
        // In use: the home screen has marked itself loaded.
        QTRY_VERIFY_WITH_TIMEOUT(AppState::getHomePageLoaded(), AppUnderTest::kWaitMs);
        const QString message = QStringLiteral("Dnes čerstvé koláče");
        sendFromTheOwnersApp(message);
        QElapsedTimer sinceSent;
        sinceSent.start();
        QTRY_VERIFY_WITH_TIMEOUT(questionShown(message), AppUnderTest::kWaitMs);
        qInfo() << "the question showed" << sinceSent.elapsed() << "ms after the owner's app had sent";
        QCOMPARE(m_follower.main()->currentScreen(), Main::HOME_SCREEN);

        QQuickItem* yes = AppUnderTest::findIn(m_follower.window()->contentItem(), "alertButton0");
        QVERIFY(yes);
        QVERIFY(visibleTexts(yes).contains("ANO"));
        m_follower.driver().tap(yes);
        QVERIFY(m_follower.waitForScreen(Main::DETAIL_SCREEN));
        QCOMPARE(AppState::getSelectedDetail(), m_companyId);
    }

    void aClosedFollowerOpensTheCompanyAtItsNextStart()
    {
        const QString token = PushNotificationHelper::getToken();
        m_follower.stop();
        const QString message = QStringLiteral("Zítra zavřeno");
        sendFromTheOwnersApp(message);
        // The broker holds it for the device's session.
        const ServiceDatabase database(m_service.databasePath());
        QTRY_COMPARE_WITH_TIMEOUT(
            database
                .integer("SELECT count(*) FROM push_outbox JOIN device ON device.id = push_outbox.device_id "
                         "WHERE device.token = ? AND push_outbox.state = 'sent'",
                         {token})
                .value_or(0),
            qint64(2), AppUnderTest::kWaitMs);

        startFollower();
        // The same device, and the message waiting for it opens the company without a question.
        QCOMPARE(PushNotificationHelper::getToken(), token);
        QVERIFY(m_follower.waitForScreen(Main::DETAIL_SCREEN));
        QCOMPARE(AppState::getSelectedDetail(), m_companyId);
        QCOMPARE(PushNotificationHelper::message(), message);
        QVERIFY(!questionShown(message));
    }
};

VELMORA_E2E_MAIN(PushDeliveryTest)
#include "PushDelivery_test.moc"
