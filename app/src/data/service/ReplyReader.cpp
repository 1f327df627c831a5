/*
 * Checks and parses the service's replies, which come either as JSON objects or as URL-encoded
 * variables. The JSON readers build on jsonReply, with listReply adding the transport, status and
 * list checks. formVariables vets the whole body before it lets the lenient urlVariables decode
 * it. A reply that fails its checks gives nullopt, so callers can tell it from an empty one.
 */
#include "data/service/ReplyReader.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcReplies, "velmora.replies")

std::optional<QJsonObject> ReplyReader::jsonObject(const QByteArray& body)
{
    std::optional<JsonReply> reply = jsonReply(body);
    if (!reply)
        return std::nullopt;
    return std::move(reply->object);
}

std::optional<ReplyReader::JsonReply> ReplyReader::jsonReply(const QByteArray& body)
{
    // Shares the body's bytes unless there is white space to take off.
    QByteArray bytes = body.trimmed();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Valid JSON whose top level is an array is refused too.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return JsonReply{document.object(), std::move(bytes)};
}

bool ReplyReader::succeeded(const HttpResult& result)
{
    // An HTTP error status still counts as completed, so both checks are needed.
    return result.completed && result.status >= 200 && result.status <= 299;
}

// Each way to fail gets its own log line, in which `what` names the request.
std::optional<ReplyReader::JsonReply> ReplyReader::listReply(const HttpResult& result, const QString& member,
                                                             const char* what)
{
    if (!result.completed) {
        qCInfo(lcReplies) << what << "request failed:" << result.error;
        return std::nullopt;
    }
    if (result.status < 200 || result.status > 299) {
        qCWarning(lcReplies) << what << "request answered with status" << result.status;
        return std::nullopt;
    }
    std::optional<JsonReply> reply = jsonReply(result.body);
    // A missing member reads as undefined, so it fails isArray just as a wrong type does; an empty
    // list passes.
    if (!reply || !reply->object.value(member).isArray()) {
        qCWarning(lcReplies) << what << "reply holds no" << member << "list";
        return std::nullopt;
    }
    return reply;
}

QHash<QString, QString> ReplyReader::urlVariables(const QByteArray& body)
{
    auto decode = [](QByteArray part) {
        // Must come before the percent decoding, or an encoded plus would turn into a space:
        // "a+b%2Bc" gives "a b+c".
        part.replace('+', ' ');
        return QUrl::fromPercentEncoding(part);
    };
    QHash<QString, QString> variables;
    // A name that comes twice keeps its last value, and a part without "=" becomes a name with a
    // null text.
    for (const QByteArray& pair : body.trimmed().split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            variables.insert(decode(pair), QString());
        else
            variables.insert(decode(pair.left(eq)), decode(pair.mid(eq + 1)));
    }
    return variables;
}

std::optional<QHash<QString, QString>> ReplyReader::formVariables(const QByteArray& body)
{
    // What an encoder leaves as it is: the unreserved characters, the few that PHP and others leave too,
    // "+" for a space, "%" before two hexadecimal digits, and the two separators.
    const auto plain = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               QByteArrayLiteral("-._~!*'(),;:@/[]+").contains(c);
    };
    const auto hex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    const QByteArray bytes = body.trimmed();
    // An empty body is a valid reply with no variables, not a refusal.
    if (bytes.isEmpty())
        return QHash<QString, QString>();
    for (const QByteArray& pair : bytes.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        // Stricter than urlVariables: a part without "=", without a name, or empty as in
        // "a=1&&b=2" refuses the whole body.
        if (eq <= 0)
            return std::nullopt;
        for (qsizetype i = 0; i < pair.size(); ++i) {
            const char c = pair[i];
            if (c == '%') {
                // The length is tested first, so a cut-off escape such as "a=%4" is refused
                // without reading past the end.
                if (i + 2 >= pair.size() || !hex(pair[i + 1]) || !hex(pair[i + 2]))
                    return std::nullopt;
                i += 2;
            } else if (!plain(c) && !(c == '=' && i >= eq)) {
                // A raw space, "<" or a non-ASCII byte ends up here, so an HTML page or a plain
                // sentence is not taken for variables; a further "=" inside a value passes.
                return std::nullopt;
            }
        }
    }
    return urlVariables(bytes);
}
