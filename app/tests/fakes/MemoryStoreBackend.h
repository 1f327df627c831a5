#pragma once

#include "platform/StoreBackend.h"

#include <QHash>
#include <QJsonDocument>
#include <QtGlobal>

// Stores kept in memory; `saves` counts the flushes of each store so tests can tell when one happened, and
// `texts` keeps the last text written. A text that is not a JSON object stops the test run.
class MemoryStoreBackend final : public StoreBackend {
public:
    QJsonObject load(const QString& storeName) override { return stores.value(storeName); }
    bool save(const QString& storeName, const QByteArray& json) override
    {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            qFatal("store %s was written as something else than a JSON object: %s", qPrintable(storeName),
                   qPrintable(error.errorString()));
        stores.insert(storeName, document.object());
        texts.insert(storeName, json);
        ++saves[storeName];
        return true;
    }

    QHash<QString, QJsonObject> stores;
    QHash<QString, QByteArray> texts;
    QHash<QString, int> saves;
};
