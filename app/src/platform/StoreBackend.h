#pragma once

#include <QJsonObject>
#include <QString>

// The persistent named object stores: each named store is one object of keys with JSON values.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    // The stored content, or an empty object when there is none or it cannot be read.
    virtual QJsonObject load(const QString& storeName) = 0;
    // Writes the whole content at once: afterwards the old or the new content is stored, never a mix.
    virtual bool save(const QString& storeName, const QJsonObject& content) = 0;
};
