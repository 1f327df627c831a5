#pragma once

#include "platform/PushExtension.h"

#include <QStringList>

// A push service the test plays: it records registrations and sends the events the test asks for.
class FakePushExtension final : public PushExtension {
public:
    void registerDevice(const QString& senderId) override { registeredWith.append(senderId); }
    QString token() const override { return m_token; }
    QString versionDescription() const override { return version; }

    // The push service's answers, on the test's cue.
    void succeed(const QString& token)
    {
        m_token = token;
        emit registrationSucceeded();
    }
    void deliver(const QByteArray& payload) { emit notificationReceived(payload); }
    void fail(const QString& message) { emit error(message); }
    void failIo(const QString& message) { emit ioError(message); }
    void drop() { emit unregistered(); }

    QStringList registeredWith;
    QString version = QStringLiteral("android fcm (fake)");

private:
    QString m_token;
};
