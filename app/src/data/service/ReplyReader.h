#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <optional>

// Reads the service's two reply forms. Neither throws: a reply that is not of the expected form gives
// nothing, and the caller takes its documented failure path.
class ReplyReader {
public:
    // A JSON reply with the UTF-8 text it was read from.
    struct JsonReply {
        QJsonObject object;
        QByteArray text;
    };

    // The reply as a JSON object; nothing when it is not JSON or not an object.
    static std::optional<QJsonObject> jsonObject(const QString& text);
    static std::optional<JsonReply> jsonReply(const QString& text);
    // URL-encoded variables, name=value pairs joined by "&" ("+" is a space); empty for an empty reply.
    // A name without "=" maps to "".
    static QHash<QString, QString> urlVariables(const QString& text);
};
