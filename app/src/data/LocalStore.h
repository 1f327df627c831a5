#pragma once

#include "data/JsonText.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

class StoreBackend;

// One named local store: a set of keys with JSON values, read once when opened and written to the device
// when flushed. Changes between flushes live in memory only.
class LocalStore {
public:
    LocalStore(StoreBackend& backend, QString name);

    const QString& name() const { return m_name; }
    bool contains(const QString& key) const { return m_content.contains(key); }
    // Undefined when the key is not stored.
    QJsonValue get(const QString& key) const { return m_content.value(key); }
    void set(const QString& key, const QJsonValue& value);
    // As set(), with the value's JSON text at hand (a list of a reply as it arrived), so the flush copies the
    // text instead of writing the value out again. `text` must be a JSON text of `value`.
    void set(const QString& key, const QJsonValue& value, JsonText::Piece text);
    void remove(const QString& key);
    // Writes the store to the device; false when that failed (the content stays in memory).
    bool flush();

private:
    StoreBackend& m_backend;
    QString m_name;
    QJsonObject m_content;
    // The JSON text of each value as last written or given: a flush writes out only the values set since.
    QHash<QString, JsonText::Piece> m_texts;
};
