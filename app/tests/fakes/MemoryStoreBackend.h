#pragma once

#include "platform/StoreBackend.h"

#include <QHash>

// Stores kept in memory; `saves` counts the flushes of each store so tests can tell when one happened.
class MemoryStoreBackend final : public StoreBackend {
public:
    QJsonObject load(const QString& storeName) override { return stores.value(storeName); }
    bool save(const QString& storeName, const QJsonObject& content) override
    {
        stores.insert(storeName, content);
        ++saves[storeName];
        return true;
    }

    QHash<QString, QJsonObject> stores;
    QHash<QString, int> saves;
};
