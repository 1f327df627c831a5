/*
 * Receives push notifications over MQTT through libmosquitto. registerDevice loads or creates the
 * device token, announces the registration and, after a delay, starts a thread that builds the
 * client and repeats the first connect until it gets under way. From then on libmosquitto's own
 * thread calls the static handlers, which queue their results to this object, so signals and
 * m_subscribed stay on the object's thread. The token serves as the MQTT client id and as the end
 * of the topic. The destructor has to end the starter thread before it touches the client.
 */
#include "platform/DesktopPushExtension.h"

#include "platform/MosquittoLibrary.h"
#include "platform/StoreBackend.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <array>
#include <chrono>

Q_LOGGING_CATEGORY(lcDesktopPush, "velmora.push.desktop")

namespace {

// Where the system keeps the certificates a TLS connection to the broker is checked against.
constexpr const char* SYSTEM_CERTIFICATES = "/etc/ssl/certs";

struct Gateway {
    QString host;
    int port = 0;
    bool tls = false;
};

Gateway parseGateway(const QString& setting)
{
    // Without a scheme QUrl would take "localhost:1883" for a URL whose scheme is "localhost" and
    // find no host.
    const QUrl url(setting.contains(QLatin1String("://")) ? setting : QStringLiteral("mqtt://") + setting);
    Gateway gateway;
    gateway.host = url.host();
    const QString scheme = url.scheme();
    const bool loopback = QHostAddress(gateway.host).isLoopback() || gateway.host == QLatin1String("localhost");
    // A device's password never crosses a network in the clear.
    gateway.tls = scheme == QLatin1String("mqtts") || scheme == QLatin1String("https") || !loopback;
    gateway.port = url.port(gateway.tls ? 8883 : 1883);
    return gateway;
}

// The broker's CONNACK codes that mean "this device is not known here".
bool refusesDevice(int connack)
{
    // In MQTT 3.1.1, 4 means a bad user name or password and 5 not authorised. Other codes, such
    // as 3 for an unavailable server, say nothing about the device.
    return connack == 4 || connack == 5;
}

} // namespace

DesktopPushExtension::DesktopPushExtension(StoreBackend& store, QString gateway, QString user, QString password,
                                           QObject* parent)
    : PushExtension(parent)
    , m_store(store)
    , m_gateway(std::move(gateway))
    , m_user(std::move(user))
    , m_password(std::move(password))
{
}

DesktopPushExtension::~DesktopPushExtension()
{
    {
        // Setting the flag under the mutex keeps the starter from missing it between testing it
        // and going to sleep.
        const std::lock_guard lock(m_stopMutex);
        m_stopping = true;
    }
    m_stopWanted.notify_all();
    if (m_starter.joinable())
        m_starter.join();
    // The starter thread writes m_client, so it is read only after the join. It is null when no
    // connect ever got under way.
    if (m_client) {
        const MosquittoLibrary* mqtt = MosquittoLibrary::get();
        // The order matters: disconnecting lets the loop thread finish, loop_stop without force
        // waits for it, and only then can the client be destroyed with no handler still running.
        // Calls already queued to this object are dropped with it.
        mqtt->disconnect(m_client);
        mqtt->loop_stop(m_client, false);
        mqtt->destroy(m_client);
    }
}

QString DesktopPushExtension::versionDescription() const
{
    return QStringLiteral("desktop mqtt (libmosquitto)");
}

QString DesktopPushExtension::topicOf(const QString& token)
{
    return TOPIC_PREFIX + token;
}

void DesktopPushExtension::registerDevice(const QString& senderId)
{
    // The sender id names the project at FCM; the broker has one project, the gateway itself.
    Q_UNUSED(senderId)
    if (!m_token.isEmpty())
        return;
    // A failure leaves the token empty, so a later call tries again; once it is set, further calls
    // return at once.
    m_token = storedOrNewToken();
    if (m_token.isEmpty()) {
        // Queued, like the signals below, so that none is emitted while the caller is still inside
        // registerDevice.
        QMetaObject::invokeMethod(
            this, [this] { emit error(QStringLiteral("the device token cannot be kept")); }, Qt::QueuedConnection);
        return;
    }
    // The token is the device's address at the service whether or not the broker is reachable now: what is
    // sent meanwhile waits in its session.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_registered = true;
            emit registrationSucceeded();
        },
        Qt::QueuedConnection);
    if (m_gateway.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this] { emit error(QStringLiteral("no push gateway is set")); }, Qt::QueuedConnection);
        return;
    }
    // Loading libmosquitto brings OpenSSL, whose loading holds the dynamic loader that the first frames'
    // own loading needs: the connection starts once those are drawn.
    QTimer::singleShot(CONNECT_DELAY_MS, this, &DesktopPushExtension::connectInBackground);
}

QString DesktopPushExtension::storedOrNewToken()
{
    QJsonObject content = m_store.load(STORE_NAME);
    const QString stored = content.value(TOKEN_KEY).toString();
    if (!stored.isEmpty())
        return stored;
    std::array<quint32, 4> random;
    // Four 32-bit words are 16 bytes, or 32 hex digits; with the prefix the token has 40
    // characters.
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    const QString token = QStringLiteral("desktop-") +
                          QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random.data()),
                                                         sizeof random).toHex());
    // Added to the loaded content, so whatever else the store holds under this name survives the
    // save.
    content.insert(TOKEN_KEY, token);
    // A token that cannot be saved is not used: the next run would make another, and messages for
    // this one would never be fetched.
    if (!m_store.save(STORE_NAME, QJsonDocument(content).toJson(QJsonDocument::Compact)))
        return {};
    return token;
}

void DesktopPushExtension::connectInBackground()
{
    const Gateway gateway = parseGateway(m_gateway);
    // The thread works on its own copies of the strings, which also keep the constData pointers
    // valid for as long as it runs.
    m_starter = std::thread([this, gateway, token = m_token.toUtf8(), user = m_user.toUtf8(),
                             password = m_password.toUtf8()] {
        // Signals have to be emitted on the object's thread, so messages from the starter are
        // queued to it.
        const auto report = [this](bool ioError, QString message) {
            QMetaObject::invokeMethod(
                this,
                [this, ioError, message] {
                    if (ioError)
                        emit this->ioError(message);
                    else
                        emit error(message);
                },
                Qt::QueuedConnection);
        };
        const MosquittoLibrary* mqtt = MosquittoLibrary::get();
        if (!mqtt) {
            report(false, QStringLiteral("libmosquitto cannot be loaded"));
            return;
        }
        // false asks for a persistent session: the broker keeps the subscription and waiting
        // messages under the client id while the device is away. This works only because the token
        // stays the same between runs.
        mosquitto* client = mqtt->create(token.constData(), false, this);
        if (!client) {
            report(false, QStringLiteral("the MQTT client cannot be made"));
            return;
        }
        // Without a configured user the token itself is the user name.
        mqtt->username_pw_set(client, user.isEmpty() ? token.constData() : user.constData(),
                              password.isEmpty() ? nullptr : password.constData());
        if (gateway.tls)
            mqtt->tls_set(client, nullptr, SYSTEM_CERTIFICATES, nullptr, nullptr, nullptr);
        mqtt->reconnect_delay_set(client, FIRST_RECONNECT_S, LONGEST_RECONNECT_S, true);
        // The handlers are set before the connect and the loop, so no event can arrive without
        // one.
        mqtt->connect_callback_set(client, &DesktopPushExtension::onConnect);
        mqtt->disconnect_callback_set(client, &DesktopPushExtension::onDisconnect);
        mqtt->subscribe_callback_set(client, &DesktopPushExtension::onSubscribe);
        mqtt->message_callback_set(client, &DesktopPushExtension::onMessage);
        // libmosquitto's loop takes over lost connections, not a first connect that failed: those are
        // tried again here.
        for (unsigned pause = FIRST_RECONNECT_S;; pause = std::min(2 * pause, LONGEST_RECONNECT_S)) {
            // Success means only that the connect has begun; the broker's answer arrives in
            // onConnect. After each failure the pause doubles, up to LONGEST_RECONNECT_S.
            const int connected = mqtt->connect_async(client, gateway.host.toUtf8().constData(), gateway.port,
                                                      KEEP_ALIVE_S);
            if (connected == MOSQ_ERR_SUCCESS)
                break;
            report(true, QStringLiteral("the push gateway cannot be reached: %1")
                             .arg(QString::fromUtf8(mqtt->strerror(connected))));
            std::unique_lock lock(m_stopMutex);
            // The destructor cuts the pause short. m_client is not set yet, so the client has to
            // be destroyed here.
            if (m_stopWanted.wait_for(lock, std::chrono::seconds(pause), [this] { return m_stopping; })) {
                mqtt->destroy(client);
                return;
            }
        }
        // From here on the destructor is responsible for the client.
        m_client = client;
        if (mqtt->loop_start(client) != MOSQ_ERR_SUCCESS)
            report(false, QStringLiteral("the MQTT client's thread cannot start"));
    });
}

void DesktopPushExtension::onConnect(mosquitto* client, void* self, int result)
{
    auto* push = static_cast<DesktopPushExtension*>(self);
    const MosquittoLibrary* mqtt = MosquittoLibrary::get();
    // Runs on libmosquitto's thread. Reading m_token here needs no lock, as it was set before the
    // starter thread began and does not change again. QoS 1 lets the session hold messages for an
    // absent device, but it may deliver one twice.
    if (result == 0) {
        // The persistent session keeps the subscription; asking again covers a broker that lost it.
        mqtt->subscribe(client, nullptr, topicOf(push->m_token).toUtf8().constData(), 1);
        return;
    }
    const QString reason = QString::fromUtf8(mqtt->connack_string(result));
    QMetaObject::invokeMethod(
        push,
        [push, result, reason] {
            qCInfo(lcDesktopPush) << "the push gateway refused the connection:" << reason;
            if (refusesDevice(result))
                emit push->unregistered();
            else
                emit push->ioError(reason);
        },
        Qt::QueuedConnection);
}

void DesktopPushExtension::onDisconnect(mosquitto*, void* self, int result)
{
    auto* push = static_cast<DesktopPushExtension*>(self);
    // 0: our own disconnect, at the end.
    if (result == 0)
        return;
    const QString reason = QString::fromUtf8(MosquittoLibrary::get()->strerror(result));
    QMetaObject::invokeMethod(
        push,
        [push, reason] {
            // A connection can be lost before its subscription was confirmed, so the change is
            // signalled only if there was one.
            if (push->m_subscribed) {
                push->m_subscribed = false;
                emit push->subscribedChanged();
            }
            emit push->ioError(QStringLiteral("the connection to the push gateway was lost: ") + reason);
        },
        Qt::QueuedConnection);
}

void DesktopPushExtension::onSubscribe(mosquitto*, void* self, int, int count, const int* granted)
{
    auto* push = static_cast<DesktopPushExtension*>(self);
    // The broker grants at most the QoS asked for, so 0 or 1 is a success and 128 a refusal. It is
    // worked out here because the array is libmosquitto's and may be gone by the time the queued
    // call runs.
    const bool refused = count < 1 || granted[0] > 1;
    QMetaObject::invokeMethod(
        push,
        [push, refused] {
            if (refused) {
                emit push->error(QStringLiteral("the push gateway refused the device's topic"));
                return;
            }
            // Each reconnect subscribes again, so a repeated confirmation must not signal a
            // change.
            if (!push->m_subscribed) {
                push->m_subscribed = true;
                emit push->subscribedChanged();
            }
        },
        Qt::QueuedConnection);
}

void DesktopPushExtension::onMessage(mosquitto*, void* self, const mosquitto_message* message)
{
    auto* push = static_cast<DesktopPushExtension*>(self);
    // Copies the bytes, since libmosquitto frees the message once this handler returns.
    const QByteArray payload(static_cast<const char*>(message->payload), message->payloadlen);
    QMetaObject::invokeMethod(
        push, [push, payload] { emit push->notificationReceived(payload); }, Qt::QueuedConnection);
}
