#include "data/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

qsizetype skipSpace(QByteArrayView text, qsizetype i)
{
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return i;
}

// Past the string whose opening quote is at `i`: the next quote not escaped by an odd number of
// backslashes.
qsizetype endOfString(QByteArrayView text, qsizetype i)
{
    for (;;) {
        const qsizetype quote = text.indexOf('"', i + 1);
        if (quote < 0)
            return text.size();
        qsizetype backslashes = 0;
        while (text[quote - 1 - backslashes] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            return quote + 1;
        i = quote;
    }
}

// Past the value that starts at `i`. The text has parsed, so brackets match outside strings.
qsizetype endOfValue(QByteArrayView text, qsizetype i)
{
    const char first = text[i];
    if (first == '"')
        return endOfString(text, i);
    if (first != '{' && first != '[') {
        while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']' && !isSpace(text[i]))
            ++i;
        return i;
    }
    int depth = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            i = endOfString(text, i);
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 0)
                return i + 1;
        }
        ++i;
    }
    return text.size();
}

} // namespace

QByteArray JsonText::of(const QJsonValue& value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A document holds only objects and lists: a single value is written as the one element of a list.
    const QByteArray list = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return list.sliced(1, list.size() - 2);
}

std::optional<QByteArray> JsonText::memberOf(const QByteArray& object, const QString& key)
{
    const QByteArrayView text(object);
    const QByteArray wanted = key.toUtf8();
    qsizetype i = skipSpace(text, 0);
    if (i >= text.size() || text[i] != '{')
        return std::nullopt;
    std::optional<QByteArray> found;
    i = skipSpace(text, i + 1);
    while (i < text.size() && text[i] == '"') {
        const qsizetype keyEnd = endOfString(text, i);
        const QByteArrayView name = text.sliced(i + 1, keyEnd - i - 2);
        if (name.contains('\\'))
            return std::nullopt;
        const qsizetype valueStart = skipSpace(text, skipSpace(text, keyEnd) + 1); // past the colon
        const qsizetype valueEnd = endOfValue(text, valueStart);
        if (name == QByteArrayView(wanted)) {
            if (found)
                return std::nullopt;
            found = text.sliced(valueStart, valueEnd - valueStart).toByteArray();
        }
        i = skipSpace(text, valueEnd);
        if (i < text.size() && text[i] == ',')
            i = skipSpace(text, i + 1);
    }
    return found;
}

QByteArray JsonText::object(const QList<std::pair<QString, QByteArray>>& members)
{
    QList<QByteArray> keys;
    keys.reserve(members.size());
    qsizetype size = 2;
    for (const auto& [key, text] : members) {
        keys.append(of(QJsonValue(key)));
        size += keys.back().size() + text.size() + 2;
    }
    QByteArray out;
    out.reserve(size);
    out += '{';
    for (qsizetype m = 0; m < members.size(); ++m) {
        if (m > 0)
            out += ',';
        out += keys[m];
        out += ':';
        out += members[m].second;
    }
    out += '}';
    return out;
}
