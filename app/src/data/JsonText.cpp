#include "data/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstring>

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

// Whether the quote at `quote` ends the string it is in: there a quote is escaped by an odd run of
// backslashes.
bool endsString(QByteArrayView text, qsizetype quote)
{
    qsizetype backslashes = 0;
    while (text[quote - backslashes - 1] == '\\')
        ++backslashes;
    return backslashes % 2 == 0;
}

// Past the string whose opening quote is at `i`. Strings are most of a catalogue, so their ends are looked
// for with memchr rather than byte by byte.
qsizetype endOfString(QByteArrayView text, qsizetype i)
{
    for (;;) {
        const void* quote = std::memchr(text.data() + i + 1, '"', size_t(text.size() - i - 1));
        if (!quote)
            return text.size();
        i = static_cast<const char*>(quote) - text.data();
        if (endsString(text, i))
            return i + 1;
    }
}

// Past the value that starts at `i`. The text has parsed, so brackets match outside strings.
qsizetype endOfValue(QByteArrayView text, qsizetype i)
{
    if (text[i] == '"')
        return endOfString(text, i);
    if (text[i] != '[' && text[i] != '{') {
        while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']' && !isSpace(text[i]))
            ++i;
        return i;
    }
    for (int depth = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            i = endOfString(text, i) - 1;
        else if (c == '[' || c == '{')
            ++depth;
        else if ((c == ']' || c == '}') && --depth == 0)
            return i + 1;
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

std::optional<JsonText::Piece> JsonText::memberOf(const QByteArray& object, const QString& key)
{
    return membersOf(object, {key}).front();
}

QList<std::optional<JsonText::Piece>> JsonText::membersOf(const QByteArray& object, const QStringList& keys)
{
    const QByteArrayView text(object);
    const QList<std::optional<Piece>> none(keys.size());
    QList<QByteArray> wanted;
    for (const QString& key : keys)
        wanted.append(key.toUtf8());
    qsizetype i = skipSpace(text, 0);
    if (i >= text.size() || text[i] != '{')
        return none;
    QList<std::optional<Piece>> found(keys.size());
    // Which of two the parser kept is its own business: a key written twice gives nothing.
    QList<bool> twice(keys.size(), false);
    i = skipSpace(text, i + 1);
    while (i < text.size() && text[i] == '"') {
        const qsizetype keyEnd = endOfString(text, i);
        const QByteArrayView name = text.sliced(i + 1, keyEnd - i - 2);
        if (name.contains('\\'))
            return none;
        const qsizetype valueStart = skipSpace(text, skipSpace(text, keyEnd) + 1); // past the colon
        const qsizetype valueEnd = endOfValue(text, valueStart);
        const qsizetype k = wanted.indexOf(name);
        if (k >= 0) {
            twice[k] = twice[k] || found[k].has_value();
            found[k] = Piece(object, valueStart, valueEnd - valueStart);
        }
        i = skipSpace(text, valueEnd);
        if (i < text.size() && text[i] == ',')
            i = skipSpace(text, i + 1);
    }
    for (qsizetype k = 0; k < keys.size(); ++k) {
        if (twice[k])
            found[k].reset();
    }
    return found;
}

QByteArray JsonText::object(const QList<std::pair<QString, QByteArrayView>>& members)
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
