#include "data/service/ReplyReader.h"

#include <QJsonDocument>
#include <QUrl>

std::optional<QJsonObject> ReplyReader::jsonObject(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.trimmed().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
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
