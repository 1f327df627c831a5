#pragma once

#include "platform/HttpClient.h"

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

    // The reply body as a JSON object; nothing when it is not JSON or not an object.
    static std::optional<QJsonObject> jsonObject(const QByteArray& body);
    static std::optional<JsonReply> jsonReply(const QByteArray& body);
    // A completed request with a 2xx status.
    static bool succeeded(const HttpResult& result);
    // A reply of the catalogue, page, search or detail requests, judged the same for every loader: a
    // completed request with a 2xx status whose body is a JSON object holding the array `member`. Anything
    // else is a failed request (with a log line naming `what`), so an error page never replaces a list.
    static std::optional<JsonReply> listReply(const HttpResult& result, const QString& member,
                                              const char* what);
    // URL-encoded variables, name=value pairs joined by "&" ("+" is a space, the rest percent-encoded
    // UTF-8); empty for an empty reply. A name without "=" maps to "".
    static QHash<QString, QString> urlVariables(const QByteArray& body);
    // As urlVariables, for a reply that must be of that form: nothing when it is not (an error page, JSON,
    // a pair without "=" or a name, a broken percent escape, text that is not URL-encoded).
    static std::optional<QHash<QString, QString>> formVariables(const QByteArray& body);
};
