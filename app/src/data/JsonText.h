#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// JSON text without writing out again what already exists as text: the store keeps the text of each value
// and copies it into the next flush, and a reply's list is stored with the text it arrived in.
class JsonText {
public:
    JsonText() = delete;

    // The compact text of a value.
    static QByteArray of(const QJsonValue& value);
    // The text of the member `key` of `object`, exactly as written there. `object` must be the text of a JSON
    // object that has parsed. Nothing when the member is missing or occurs twice, or when a key at that
    // level is written with escapes (the parser's reading of those is not repeated here).
    static std::optional<QByteArray> memberOf(const QByteArray& object, const QString& key);
    // The text of the object with these members, in this order; each member's value is given as its text.
    static QByteArray object(const QList<std::pair<QString, QByteArray>>& members);
};
