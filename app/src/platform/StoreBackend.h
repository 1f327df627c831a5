#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The persistent named object stores: each named store is one JSON object of keys, kept as its text.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    // The stored content, or an empty object when there is none or it cannot be read.
    virtual QJsonObject load(const QString& storeName) = 0;
    // Writes the whole content, the text of one JSON object, at once: afterwards the old or the new content
    // is stored, never a mix.
    virtual bool save(const QString& storeName, const QByteArray& json) = 0;
};
