#pragma once

#include <QJsonObject>
#include <QString>

// Sends analytics events: an event name with a property object, under the app's project token.
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    virtual void track(const QString& event, const QJsonObject& properties) = 0;
    // Sends what is queued now rather than later: the app may be killed once it is in the background.
    virtual void flush() = 0;
};
