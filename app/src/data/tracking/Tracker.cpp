/*
 * Filters an event's properties by key, then hands the event to the platform's analytics client,
 * or drops it when none is installed.
 */
#include "data/tracking/Tracker.h"

#include "data/AppState.h"
#include "platform/AnalyticsClient.h"
#include "platform/Platform.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTracker, "velmora.tracker")

namespace {

bool namesASecret(const QString& key)
{
    // Matches anywhere in the key, whatever the case: "UserToken" is caught, and so is "compass".
    for (const char* word : {"pass", "token", "hash"}) {
        if (key.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

Tracker& Tracker::sharedInstance()
{
    static Tracker tracker;
    return tracker;
}

void Tracker::track(const QString& event, const QJsonObject& properties)
{
    QJsonObject sent = properties;
    for (const QString& key : properties.keys()) {
        if (namesASecret(key)) {
            // Logs the key but not the value, which would otherwise put the credential in the log.
            qCWarning(lcTracker) << "dropped property" << key << "of event" << event;
            sent.remove(key);
        }
    }
    AnalyticsClient* client = AppState::platform().analytics;
    if (!client) {
        qCDebug(lcTracker) << "no analytics client; event" << event << "not sent";
        return;
    }
    client->track(event, sent);
}
