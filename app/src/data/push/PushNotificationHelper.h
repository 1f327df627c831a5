#pragma once

#include <QByteArray>
#include <QString>

// The device's push registration and what an incoming notification does. The device token, once the
// push extension has produced it, keys following, unread news and read marks at the service. A
// notification opens the notified company's detail at once while the app is starting, asks first while it
// is in use, and stays silent while the map's web view (which would cover the question) is shown.
class PushNotificationHelper {
public:
    PushNotificationHelper() = delete;

    static inline const QString DEFAULT_MESSAGE = QStringLiteral("Default Title");
    // The question's fixed Czech texts, the same in every language.
    static inline const QString QUESTION = QStringLiteral("\n\nPřejete si zobrazit detail?");
    static inline const QString YES = QStringLiteral("ANO");
    static inline const QString NO = QStringLiteral("NE");

    // The entry class's first step: subscribes to the extension's five events and registers the device
    // with PUSH_SENDER_ID. Does nothing without an extension.
    static void registerDevice();
    // The device token; a null text until registration has produced one.
    static QString getToken();
    // The last notification's message, company id and company name ("" when that company is not loaded).
    static QString message();
    static int companyId();

    // The device registration: "android", "desktop" or "ios", by the extension's version description.
    static QString platformOf(const QString& versionDescription);

    // Tests: a token as if registration had produced it; back to "not registered".
    static void setToken(const QString& token);
    static void reset();

private:
    static void registrationSucceeded();
    static void sendDeviceRegistration();
    static void notificationReceived(const QByteArray& payload);
    static void openDetail(int companyId);
};
