#include "data/service/ReplyReader.h"

#include <QJsonDocument>
#include <QUrl>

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
