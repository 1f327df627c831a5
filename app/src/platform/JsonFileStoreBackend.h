#pragma once

#include "platform/StoreBackend.h"

// One JSON file per store, `<dir>/<store name>.json`, written atomically (a temporary file, then rename). A
// file that cannot be read or parsed counts as an empty store and is kept aside as `<name>.json.corrupt`.
class JsonFileStoreBackend final : public StoreBackend {
public:
    explicit JsonFileStoreBackend(QString directory);

    QJsonObject load(const QString& storeName) override;
    bool save(const QString& storeName, const QByteArray& json) override;

    QString pathOf(const QString& storeName) const;

private:
    QString m_directory;
};
