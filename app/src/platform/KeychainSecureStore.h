#pragma once

#include "platform/SecureStore.h"

// SecureStore over QtKeychain: Keystore on Android, Keychain on iOS, Secret Service on Linux. It never
// falls back to a plain file.
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString service);

    void read(const QString& key, ReadDone done) override;
    void write(const QString& key, const QString& value, WriteDone done) override;
    void remove(const QString& key, WriteDone done) override;

private:
    QString m_service;
};
