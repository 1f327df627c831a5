#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The platform's push-notification service. It registers the device under the app's sender id, holds the
// device token that the service sends to, and reports five events, all on the main thread. A phone build
// implements it over its SDK (FCM on Android, APNs on iOS); the desktop build over MQTT.
class PushExtension : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Registers the device for `senderId`; registrationSucceeded follows once the token is known.
    virtual void registerDevice(const QString& senderId) = 0;
    // The device token; empty until registration has succeeded.
    virtual QString token() const = 0;
    // Names the implementation and its platform, for instance "desktop mqtt (libmosquitto 2.0.11)",
    // "android fcm 23.4" or "ios apns 17.2".
    virtual QString versionDescription() const = 0;

signals:
    void registrationSucceeded();
    // The push service no longer knows this device: nothing will arrive until it registers anew.
    void unregistered();
    // A notification arrived; `payload` is its data as JSON text, for instance {"alert":"…","id":"12"}.
    void notificationReceived(const QByteArray& payload);
    // The push service refused something (a subscription, the configuration); retrying will not help.
    void error(const QString& message);
    // The push service cannot be reached or the connection was lost; the extension keeps trying.
    void ioError(const QString& message);
};
