/*
 * Each test builds its own extension over an in-memory store, calls registerDevice and follows the
 * outcome through signal spies, while mosquitto_pub plays the sending service. The store is what
 * makes an extension a particular device, so a restart is imitated by giving one store to two
 * extensions in turn. The broker is shared by all tests: the one that stops it starts it again,
 * and the later ones need it running.
 */
#include "E2eFixture.h"
#include "fakes/MemoryStoreBackend.h"
#include "platform/DesktopPushExtension.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// The desktop push extension against a private Mosquitto: the device token it keeps, the persistent
// session it subscribes with, and how it answers a broker that is down or refuses it.
class DesktopPushTest : public QObject {
    Q_OBJECT

    E2eFixture m_e2e;

    // Publishes as the service does: QoS 1 to the device's topic.
    void publish(const QString& token, const QByteArray& payload)
    {
        QProcess pub;
        // Passes the client's error text through to the test's own output, where it explains a
        // failed publish.
        pub.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Logs in with the service's account, not the device's, and takes the topic from the
        // extension's own topicOf, so both sides agree on it.
        pub.start("mosquitto_pub",
                  {"-h", "127.0.0.1", "-p", QString::number(m_e2e.broker->port()), "-u",
                   BrokerProcess::kServiceUser, "-P", QString::fromStdString(m_e2e.broker->servicePassword()),
                   "-q", "1", "-t", DesktopPushExtension::topicOf(token), "-m", QString::fromUtf8(payload)});
        // At QoS 1 the client ends after the broker has acknowledged the message, so exit code 0
        // means the broker has it. The wait also fails if the program could not be started.
        QVERIFY(pub.waitForFinished(10000));
        QCOMPARE(pub.exitCode(), 0);
    }

private slots:
    void initTestCase()
    {
        // The extension alone: neither the service nor the app.
        QVERIFY2(m_e2e.start({.broker = true, .service = false, .app = E2eFixture::AppStart::None}),
                 qPrintable(m_e2e.error()));
    }

    void cleanupTestCase() { m_e2e.stop(); }

    void theTokenIsMadeOnceAndKept()
    {
        MemoryStoreBackend store;
        QString first;
        {
            // No gateway is given: making and keeping a token needs no broker.
            DesktopPushExtension push(store, QString(), E2eFixture::deviceUser, E2eFixture::devicePassword);
            QSignalSpy registered(&push, &PushExtension::registrationSucceeded);
            push.registerDevice("104729310562");
            // Registration finishes later, through the event loop, so there is no token yet. The
            // spy is attached before the call so that it cannot miss the signal.
            QVERIFY(push.token().isEmpty());
            QVERIFY(registered.wait());
            first = push.token();
        }
        // The prefix is followed by 32 lowercase hex digits, which is 128 bits, so the whole token
        // has 40 characters.
        QVERIFY(QRegularExpression("^desktop-[0-9a-f]{32}$").match(first).hasMatch());
        QCOMPARE(store.stores.value(DesktopPushExtension::STORE_NAME).value(DesktopPushExtension::TOKEN_KEY).toString(),
                 first);
        // The next start, the same device.
        DesktopPushExtension again(store, QString(), E2eFixture::deviceUser, E2eFixture::devicePassword);
        QSignalSpy registered(&again, &PushExtension::registrationSucceeded);
        again.registerDevice("104729310562");
        QVERIFY(registered.wait());
        QCOMPARE(again.token(), first);
        // Another device, another token.
        MemoryStoreBackend otherStore;
        // A fresh store stands for a second device, since a token is found again only in the store
        // that holds it.
        DesktopPushExtension other(otherStore, QString(), E2eFixture::deviceUser, E2eFixture::devicePassword);
        QSignalSpy otherRegistered(&other, &PushExtension::registrationSucceeded);
        other.registerDevice("104729310562");
        QVERIFY(otherRegistered.wait());
        QVERIFY(other.token() != first);
    }

    void withoutAGatewayItSaysSoOnce()
    {
        MemoryStoreBackend store;
        DesktopPushExtension push(store, QString(), E2eFixture::deviceUser, E2eFixture::devicePassword);
        QSignalSpy errors(&push, &PushExtension::error);
        // The same call without a gateway also reports success in theTokenIsMadeOnceAndKept: the
        // device gets its token, and the missing gateway is reported separately as an error.
        push.registerDevice("104729310562");
        QVERIFY(errors.wait());
        QCOMPARE(errors.count(), 1);
    }

    void aBrokerThatComesLaterIsReachedAndDelivers()
    {
        // Stopped before the extension exists, so its first attempt to connect has to fail.
        m_e2e.broker->stop();
        MemoryStoreBackend store;
        // The gateway is read while the broker is down and kept by the extension, so the broker
        // must come back at the same address.
        DesktopPushExtension push(store, m_e2e.gateway(), E2eFixture::deviceUser, E2eFixture::devicePassword);
        QSignalSpy ioErrors(&push, &PushExtension::ioError);
        QSignalSpy received(&push, &PushExtension::notificationReceived);
        push.registerDevice("104729310562");
        // The failure is awaited before the broker starts; otherwise the first attempt might
        // succeed and the retry would go untested.
        QTRY_VERIFY_WITH_TIMEOUT(!ioErrors.isEmpty(), 10000);
        QVERIFY(!push.subscribed());
        QVERIFY(m_e2e.broker->start());
        // Tried again after a pause that grows up to a minute: within the first few it is back.
        QTRY_VERIFY_WITH_TIMEOUT(push.subscribed(), 30000);
        publish(push.token(), R"({"alert":"Dnes koláče","id":"12"})");
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 10000);
        // The payload has to arrive byte for byte, accented letters included.
        QCOMPARE(received.first().first().toByteArray(), QByteArray(R"({"alert":"Dnes koláče","id":"12"})"));
    }

    void whatIsSentWhileItIsClosedArrivesAtTheNextStart()
    {
        MemoryStoreBackend store;
        QString token;
        {
            DesktopPushExtension push(store, m_e2e.gateway(), E2eFixture::deviceUser,
                                      E2eFixture::devicePassword);
            push.registerDevice("104729310562");
            // The broker keeps messages for an absent device only once its persistent session has
            // a subscription, so the extension may not be closed before this.
            QTRY_VERIFY_WITH_TIMEOUT(push.subscribed(), 30000);
            token = push.token();
        }
        publish(token, R"({"alert":"Zítra zavřeno","id":"12"})");
        DesktopPushExtension push(store, m_e2e.gateway(), E2eFixture::deviceUser, E2eFixture::devicePassword);
        // Attached before registerDevice, because the kept message can arrive as soon as the
        // session resumes.
        QSignalSpy received(&push, &PushExtension::notificationReceived);
        push.registerDevice("104729310562");
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 30000);
        QCOMPARE(received.first().first().toByteArray(), QByteArray(R"({"alert":"Zítra zavřeno","id":"12"})"));
    }

    void aRefusedAccountIsUnregistered()
    {
        MemoryStoreBackend store;
        DesktopPushExtension push(store, m_e2e.gateway(), E2eFixture::deviceUser, "not-the-password");
        QSignalSpy unregistered(&push, &PushExtension::unregistered);
        push.registerDevice("104729310562");
        // A refusal is told apart from a broker that cannot be reached: that one gives ioError and
        // is tried again, this one gives unregistered.
        QTRY_VERIFY_WITH_TIMEOUT(!unregistered.isEmpty(), 30000);
        QVERIFY(!push.subscribed());
    }
};

// Runs on a QCoreApplication without a GUI, so the test needs no display.
QTEST_GUILESS_MAIN(DesktopPushTest)
#include "DesktopPush_test.moc"
