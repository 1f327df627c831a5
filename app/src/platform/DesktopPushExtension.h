#pragma once

#include "platform/PushExtension.h"

#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

class StoreBackend;
struct mosquitto;
struct mosquitto_message;

// Push on the desktop, over MQTT to the broker named by the push gateway setting. The device token is made
// once (128 random bits) and kept in the store "velmora_push", so the device keeps its topic across starts.
// The client id is the token and the session persistent (clean session off), subscribed with QoS 1 to
// velmora/device/TOKEN: what the service sends while the app is closed waits at the broker and arrives at
// the next start. Until the first connect succeeds the starting thread tries again after 1 s, then twice as
// long each time up to a minute; after that libmosquitto's own thread keeps the connection with the same
// pauses. Its events come to the main thread.
//
// The connection starts a moment after registration, on a thread of its own: loading libmosquitto (and the
// OpenSSL it brings) and the first connect stay off the path to the first frames.
class DesktopPushExtension final : public PushExtension {
    Q_OBJECT

public:
    static inline const QString STORE_NAME = QStringLiteral("velmora_push");
    static inline const QString TOKEN_KEY = QStringLiteral("deviceToken");
    static inline const QString TOPIC_PREFIX = QStringLiteral("velmora/device/");
    static constexpr int KEEP_ALIVE_S = 30;
    static constexpr unsigned FIRST_RECONNECT_S = 1;
    static constexpr unsigned LONGEST_RECONNECT_S = 60;
    // From registration to the first connect: after the start's first frames.
    static constexpr int CONNECT_DELAY_MS = 1500;

    // `gateway`: the broker as "host:port" or an origin ("http://127.0.0.1:1883"; mqtts:// or https://
    // for TLS, as is any host that is not loopback). `user` and `password`: the device account at the broker.
    DesktopPushExtension(StoreBackend& store, QString gateway, QString user, QString password,
                         QObject* parent = nullptr);
    ~DesktopPushExtension() override;

    void registerDevice(const QString& senderId) override;
    QString token() const override { return m_registered ? m_token : QString(); }
    QString versionDescription() const override;

    // The topic of `token`.
    static QString topicOf(const QString& token);
    // True once the broker has accepted the subscription of this run (tests wait for it).
    bool subscribed() const { return m_subscribed; }

signals:
    void subscribedChanged();

private:
    QString storedOrNewToken();
    void connectInBackground();

    static void onConnect(mosquitto* client, void* self, int result);
    static void onDisconnect(mosquitto* client, void* self, int result);
    static void onSubscribe(mosquitto* client, void* self, int mid, int count, const int* granted);
    static void onMessage(mosquitto* client, void* self, const mosquitto_message* message);

    StoreBackend& m_store;
    QString m_gateway;
    QString m_user;
    QString m_password;
    QString m_token;
    bool m_registered = false;
    bool m_subscribed = false;
    // Written by the starting thread, read after it has been joined.
    mosquitto* m_client = nullptr;
    std::thread m_starter;
    // Ends the starting thread's pause between first connects.
    std::mutex m_stopMutex;
    std::condition_variable m_stopWanted;
    bool m_stopping = false;
};
