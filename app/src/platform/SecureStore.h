#pragma once

#include <QString>

#include <functional>

// The platform's encrypted store for credentials. Every call completes later, on the main thread.
class SecureStore {
public:
    enum class Status {
        Ok,
        NotFound,
        Unavailable, // no credential store is reachable (a desktop without a keyring)
    };
    using ReadDone = std::function<void(Status status, const QString& value)>;
    using WriteDone = std::function<void(Status status)>;

    virtual ~SecureStore() = default;
    virtual void read(const QString& key, ReadDone done) = 0;
    virtual void write(const QString& key, const QString& value, WriteDone done) = 0;
    // Removing a key that is not stored counts as Ok.
    virtual void remove(const QString& key, WriteDone done) = 0;
};
