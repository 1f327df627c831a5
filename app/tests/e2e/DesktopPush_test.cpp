#include "fakes/MemoryStoreBackend.h"
#include "platform/DesktopPushExtension.h"
#include "support/BrokerProcess.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

namespace {

const QString deviceUser = QStringLiteral("velmora-device");
const QString devicePassword = QStringLiteral("desktop-push-secret");

} // namespace

// The desktop push extension against a private Mosquitto: the device token it keeps, the persistent
// session it subscribes with, and how it answers a broker that is down or refuses it.
class DesktopPushTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<BrokerProcess> m_broker;

    QString gateway() const { return QStringLiteral("127.0.0.1:%1").arg(m_broker->port()); }

    // Publishes as the service does: QoS 1 to the device's topic.
    void publish(const QString& token, const QByteArray& payload)
    {
        QProcess pub;
        pub.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        pub.start("mosquitto_pub", {"-h", "127.0.0.1", "-p", QString::number(m_broker->port()), "-u",
                                    BrokerProcess::kServiceUser, "-P",
                                    QString::fromStdString(m_broker->servicePassword()), "-q", "1", "-t",
                                    DesktopPushExtension::topicOf(token), "-m", QString::fromUtf8(payload)});
        QVERIFY(pub.waitForFinished(10000));
        QCOMPARE(pub.exitCode(), 0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const std::filesystem::path folder = m_dir.filePath("broker").toStdString();
        std::filesystem::create_directories(folder);
        m_broker = std::make_unique<BrokerProcess>(folder);
        m_broker->addDevice(deviceUser.toStdString(), devicePassword.toStdString());
        QVERIFY(m_broker->start());
    }

    void cleanupTestCase()
    {
        if (m_broker)
            m_broker->stop();
    }

    void theTokenIsMadeOnceAndKept()
    {
        MemoryStoreBackend store;
        QString first;
        {
            DesktopPushExtension push(store, QString(), deviceUser, devicePassword);
            QSignalSpy registered(&push, &PushExtension::registrationSucceeded);
            push.registerDevice("104729310562");
            QVERIFY(push.token().isEmpty());
            QVERIFY(registered.wait());
            first = push.token();
        }
        QVERIFY(QRegularExpression("^desktop-[0-9a-f]{32}$").match(first).hasMatch());
        QCOMPARE(store.stores.value(DesktopPushExtension::STORE_NAME).value(DesktopPushExtension::TOKEN_KEY).toString(),
                 first);
        // The next start, the same device.
        DesktopPushExtension again(store, QString(), deviceUser, devicePassword);
        QSignalSpy registered(&again, &PushExtension::registrationSucceeded);
        again.registerDevice("104729310562");
        QVERIFY(registered.wait());
        QCOMPARE(again.token(), first);
        // Another device, another token.
        MemoryStoreBackend otherStore;
        DesktopPushExtension other(otherStore, QString(), deviceUser, devicePassword);
        QSignalSpy otherRegistered(&other, &PushExtension::registrationSucceeded);
        other.registerDevice("104729310562");
        QVERIFY(otherRegistered.wait());
        QVERIFY(other.token() != first);
    }

    void withoutAGatewayItSaysSoOnce()
    {
        MemoryStoreBackend store;
        DesktopPushExtension push(store, QString(), deviceUser, devicePassword);
        QSignalSpy errors(&push, &PushExtension::error);
        push.registerDevice("104729310562");
        QVERIFY(errors.wait());
        QCOMPARE(errors.count(), 1);
    }

    void aBrokerThatComesLaterIsReachedAndDelivers()
    {
        m_broker->stop();
        MemoryStoreBackend store;
        DesktopPushExtension push(store, gateway(), deviceUser, devicePassword);
        QSignalSpy ioErrors(&push, &PushExtension::ioError);
        QSignalSpy received(&push, &PushExtension::notificationReceived);
        push.registerDevice("104729310562");
        QTRY_VERIFY_WITH_TIMEOUT(!ioErrors.isEmpty(), 10000);
        QVERIFY(!push.subscribed());
        QVERIFY(m_broker->start());
        // Tried again after a pause that grows up to a minute: within the first few it is back.
        QTRY_VERIFY_WITH_TIMEOUT(push.subscribed(), 30000);
        publish(push.token(), R"({"alert":"Dnes koláče","id":"12"})");
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 10000);
        QCOMPARE(received.first().first().toByteArray(), QByteArray(R"({"alert":"Dnes koláče","id":"12"})"));
    }

    void whatIsSentWhileItIsClosedArrivesAtTheNextStart()
    {
        MemoryStoreBackend store;
        QString token;
        {
            DesktopPushExtension push(store, gateway(), deviceUser, devicePassword);
            push.registerDevice("104729310562");
            QTRY_VERIFY_WITH_TIMEOUT(push.subscribed(), 30000);
            token = push.token();
        }
        publish(token, R"({"alert":"Zítra zavřeno","id":"12"})");
        DesktopPushExtension push(store, gateway(), deviceUser, devicePassword);
        QSignalSpy received(&push, &PushExtension::notificationReceived);
        push.registerDevice("104729310562");
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 30000);
        QCOMPARE(received.first().first().toByteArray(), QByteArray(R"({"alert":"Zítra zavřeno","id":"12"})"));
    }

    void aRefusedAccountIsUnregistered()
    {
        MemoryStoreBackend store;
        DesktopPushExtension push(store, gateway(), deviceUser, "not-the-password");
        QSignalSpy unregistered(&push, &PushExtension::unregistered);
        push.registerDevice("104729310562");
        QTRY_VERIFY_WITH_TIMEOUT(!unregistered.isEmpty(), 30000);
        QVERIFY(!push.subscribed());
    }
};

QTEST_GUILESS_MAIN(DesktopPushTest)
#include "DesktopPush_test.moc"
