#include "data/service/ReplyReader.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcReplies, "velmora.replies")

std::optional<QJsonObject> ReplyReader::jsonObject(const QString& text)
{
    std::optional<JsonReply> reply = jsonReply(text);
    if (!reply)
        return std::nullopt;
    return std::move(reply->object);
}

std::optional<ReplyReader::JsonReply> ReplyReader::jsonReply(const QString& text)
{
    QByteArray bytes = text.trimmed().toUtf8();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return JsonReply{document.object(), std::move(bytes)};
}

bool ReplyReader::succeeded(const HttpResult& result)
{
    return result.completed && result.status >= 200 && result.status <= 299;
}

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
    std::optional<JsonReply> reply = jsonReply(result.text);
    if (!reply || !reply->object.value(member).isArray()) {
        qCWarning(lcReplies) << what << "reply holds no" << member << "list";
        return std::nullopt;
    }
    return reply;
}

QHash<QString, QString> ReplyReader::urlVariables(const QString& text)
{
    auto decode = [](QString part) {
        part.replace(QLatin1Char('+'), QLatin1Char(' '));
        return QUrl::fromPercentEncoding(part.toUtf8());
    };
    QHash<QString, QString> variables;
    const QString trimmed = text.trimmed();
    for (const QString& pair : trimmed.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq < 0)
            variables.insert(decode(pair), QString());
        else
            variables.insert(decode(pair.left(eq)), decode(pair.mid(eq + 1)));
    }
    return variables;
}
