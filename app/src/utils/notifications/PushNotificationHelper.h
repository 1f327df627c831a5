#pragma once

#include <QString>

// The device's push identity towards the service. The token is held here once push registration has
// produced it; following, unread news and read marks are keyed by it.
class PushNotificationHelper {
public:
    PushNotificationHelper() = delete;

    // The device token; a null text until registration has produced one.
    static QString getToken();
    // Called by push registration when the extension reports success.
    static void setToken(const QString& token);
    // Back to "not registered" (tests, between cases).
    static void reset();
};
