#pragma once

#include <QJsonObject>
#include <QString>

// Sends analytics events: an event name with a property object, under the app's project token.
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    virtual void track(const QString& event, const QJsonObject& properties) = 0;
};
