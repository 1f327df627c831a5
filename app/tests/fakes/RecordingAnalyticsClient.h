#pragma once

#include "platform/AnalyticsClient.h"

#include <QList>

// Keeps every tracked event in order, and when the app asked for a flush.
class RecordingAnalyticsClient final : public AnalyticsClient {
public:
    struct Event {
        QString name;
        QJsonObject properties;
    };

    void track(const QString& event, const QJsonObject& properties) override
    {
        events.append({event, properties});
    }
    // Marks how many events had been tracked at each flush.
    void flush() override { flushedAt.append(int(events.size())); }

    QStringList names() const
    {
        QStringList list;
        for (const Event& event : events)
            list.append(event.name);
        return list;
    }

    QList<Event> events;
    QList<int> flushedAt;
};
