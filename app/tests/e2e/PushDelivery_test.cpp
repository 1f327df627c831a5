#include "AppUnderTest.h"
#include "ServiceDatabase.h"
#include "ServiceProcess.h"
#include "data/AppState.h"
#include "data/types/Company.h"
#include "data/CompanyDataContainer.h"
#include "platform/DesktopPushExtension.h"
#include "platform/Platform.h"
#include "support/BrokerProcess.h"
#include "utils/notifications/PushNotificationHelper.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#ifndef VELMORA_APP_EXECUTABLE
#error "the push test needs the path of velmora (VELMORA_APP_EXECUTABLE)"
#endif

namespace {

// The desktop apps' shared account at the broker.
const QString deviceUser = QStringLiteral("velmora-device");
const QString devicePassword = QStringLiteral("e2e-device-secret");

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

    QTemporaryDir m_dir;
    std::unique_ptr<BrokerProcess> m_broker;
    ServiceProcess m_service;
    AppUnderTest m_follower;
    ServiceProcess::Owner m_owner;
    int m_companyId = 0;
    QString m_companyName;

    QString gateway() const { return QStringLiteral("127.0.0.1:%1").arg(m_broker->port()); }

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
        environment.insert("VELMORA_PUSH_GATEWAY_PASSWORD", devicePassword);
        owner.setProcessEnvironment(environment);
        const QString host = m_service.host();
        owner.start(VELMORA_APP_EXECUTABLE,
                    {"--service-host", host, "--web-host", host, "--maps-host", host, "--maps-site-host", host,
                     "--analytics-host", host, "--push-gateway", gateway(), "--data-dir",
                     m_dir.filePath("owner-app"), "--position", "50.0755,14.4378", "--tour",
                     m_dir.filePath("owner-shots")});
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
        m_follower.pushGateway = gateway();
        QVERIFY(m_follower.start(m_service.host()));
        QTRY_VERIFY_WITH_TIMEOUT(!PushNotificationHelper::getToken().isEmpty(), AppUnderTest::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(followersPush() && followersPush()->subscribed(), AppUnderTest::kWaitMs);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const std::filesystem::path brokerFolder = m_dir.filePath("broker").toStdString();
        std::filesystem::create_directories(brokerFolder);
        m_broker = std::make_unique<BrokerProcess>(brokerFolder);
        m_broker->addDevice(deviceUser.toStdString(), devicePassword.toStdString());
        QVERIFY(m_broker->start());
        QVERIFY2(m_service.start({}, {"--push-broker", QString::fromStdString(m_broker->url()),
                                      "--push-broker-password-file",
                                      QString::fromStdString(m_broker->servicePasswordFile().string())}),
                 qPrintable(m_service.error()));
        qputenv("VELMORA_PUSH_GATEWAY_PASSWORD", devicePassword.toUtf8());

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

    void cleanupTestCase()
    {
        m_follower.stop();
        m_service.stop();
        if (m_broker)
            m_broker->stop();
    }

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
