#pragma once

#include <QString>

// Notifications the app would show by itself. It shows none: both entry points are kept for the start-up
// and for callers that may want them later, and do nothing.
class LocalNotificationHelper {
public:
    LocalNotificationHelper() = delete;

    static inline const QString DEFAULT_TITLE = QStringLiteral("Kovalith");

    // Called once at start-up, right after PushNotificationHelper::registerDevice().
    static void initMe() {}
    static void sendNotification(const QString& message, const QString& title = DEFAULT_TITLE)
    {
        Q_UNUSED(message)
        Q_UNUSED(title)
    }
};
