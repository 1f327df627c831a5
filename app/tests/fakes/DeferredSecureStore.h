/*
 * Applies writes and removals at once but queues the callbacks until answer() runs, so a test can
 * act between a request and its reply.
 */
#pragma once

#include "platform/SecureStore.h"

#include <QHash>
#include <QList>
#include <functional>
#include <utility>

// A credential store that answers only when the test lets it, as a real keyring may.
class DeferredSecureStore final : public SecureStore {
public:
    void read(const QString& key, ReadDone done) override
    {
        // The lookup runs inside answer(), so a write or remove made after this read still changes
        // its result.
        waiting.append([this, key, done] {
            done(values.contains(key) ? Status::Ok : Status::NotFound, values.value(key));
        });
    }
    void write(const QString& key, const QString& value, WriteDone done) override
    {
        values.insert(key, value);
        if (done)
            waiting.append([done] { done(Status::Ok); });
    }
    void remove(const QString& key, WriteDone done) override
    {
        values.remove(key);
        if (done)
            waiting.append([done] { done(Status::Ok); });
    }
    void answer()
    {
        // Emptying the queue first leaves requests made by a callback for the next answer().
        const QList<std::function<void()>> now = std::exchange(waiting, {});
        for (const auto& f : now)
            f();
    }

    QHash<QString, QString> values;
    QList<std::function<void()>> waiting;
};
