#pragma once

#include "platform/SecureStore.h"

#include <memory>

// SecureStore over QtKeychain: Keystore on Android, Keychain on iOS, Secret Service on Linux. It never
// falls back to a plain file.
//
// The keychain's jobs run on a worker thread of their own: opening the platform's store (on Linux,
// libsecret with GIO and a D-Bus connection) costs the main thread nothing, so the first frames are not
// held up by it. Results are handed back on the main thread; those of a store already destroyed are
// dropped.
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString service);
    ~KeychainSecureStore() override;

    void read(const QString& key, ReadDone done) override;
    void write(const QString& key, const QString& value, WriteDone done) override;
    void remove(const QString& key, WriteDone done) override;

private:
    QString m_service;
    // Owned by the main thread; a completion runs only while it is alive.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
