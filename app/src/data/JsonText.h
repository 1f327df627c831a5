#pragma once

#include <QByteArray>
#include <QByteArrayView>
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

    // A stretch of a JSON text, sharing the bytes of the whole rather than copying them.
    struct Piece {
        Piece() = default;
        explicit Piece(QByteArray text)
            : whole(std::move(text))
            , size(whole.size())
        {
        }
        Piece(QByteArray text, qsizetype from, qsizetype size)
            : whole(std::move(text))
            , from(from)
            , size(size)
        {
        }
        bool isNull() const { return whole.isNull(); }
        QByteArrayView view() const { return QByteArrayView(whole).sliced(from, size); }

        QByteArray whole;
        qsizetype from = 0;
        qsizetype size = 0;
    };

    // The compact text of a value.
    static QByteArray of(const QJsonValue& value);
    // The text of the member `key` of `object`, exactly as written there. `object` must be the text of a JSON
    // object that has parsed. Nothing when the member is missing or occurs twice, or when a key at that
    // level is written with escapes (the parser's reading of those is not repeated here).
    static std::optional<Piece> memberOf(const QByteArray& object, const QString& key);
    // The same for several members in one pass over the text: one result per key, in the keys' order.
    static QList<std::optional<Piece>> membersOf(const QByteArray& object, const QStringList& keys);
    // The text of the object with these members, in this order; each member's value is given as its text.
    static QByteArray object(const QList<std::pair<QString, QByteArrayView>>& members);
};
