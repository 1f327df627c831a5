/*
 * Keeps credentials in a hash and calls back before read(), write() or remove() returns.
 */
#pragma once

#include "platform/SecureStore.h"

#include <QHash>

// A credential store in memory that answers at once; `available = false` imitates a desktop without a
// keyring.
class FakeSecureStore final : public SecureStore {
public:
    void read(const QString& key, ReadDone done) override
    {
        // Checked before the key, so a stored value gives Unavailable too; it stays in `values`
        // and is readable once `available` is true again.
        if (!available)
            return done(Status::Unavailable, {});
        if (!values.contains(key))
            return done(Status::NotFound, {});
        done(Status::Ok, values.value(key));
    }
    void write(const QString& key, const QString& value, WriteDone done) override
    {
        if (available)
            values.insert(key, value);
        if (done)
            done(available ? Status::Ok : Status::Unavailable);
    }
    void remove(const QString& key, WriteDone done) override
    {
        if (available)
            values.remove(key);
        // Removing a key that was not stored still reports Ok.
        if (done)
            done(available ? Status::Ok : Status::Unavailable);
    }

    QHash<QString, QString> values;
    bool available = true;
};
