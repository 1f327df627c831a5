/*
 * Picks the message and company id out of a notification's JSON without building a document.
 * PushPayload::read walks the text once, with readString consuming whole strings, and remembers
 * just enough to tell a key from a value. Braces and commas reset that memory, so nesting needs no
 * tracking.
 */
#include "data/push/PushPayload.h"

namespace {

// The string whose opening quote is at `at`, its escapes decoded; `at` ends after the closing quote.
QString readString(const QString& text, qsizetype& at)
{
    QString value;
    for (++at; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c == QLatin1Char('"')) {
            ++at;
            return value;
        }
        if (c != QLatin1Char('\\') || at + 1 >= text.size()) {
            // A backslash that ends the text has nothing to escape and is kept as it is. A string
            // left unclosed returns what was read so far.
            value.append(c);
            continue;
        }
        const QChar escaped = text.at(++at);
        switch (escaped.unicode()) {
        case 'n': value.append(QLatin1Char('\n')); break;
        case 't': value.append(QLatin1Char('\t')); break;
        case 'r': value.append(QLatin1Char('\r')); break;
        case 'b': value.append(QLatin1Char('\b')); break;
        case 'f': value.append(QLatin1Char('\f')); break;
        case 'u': {
            bool ok = false;
            const ushort unit = text.mid(at + 1, 4).toUShort(&ok, 16);
            if (ok) {
                value.append(QChar(unit));
                at += 4;
            }
            break;
        }
        default: value.append(escaped); // \" \\ \/
        }
    }
    return value;
}

std::optional<int> companyIdOf(const QString& text)
{
    bool ok = false;
    const int id = text.trimmed().toInt(&ok);
    // " 42 " gives 42, while "0", "-3", "4x" and a number too large for int give nothing.
    if (!ok || id < 1)
        return std::nullopt;
    return id;
}

} // namespace

PushPayload PushPayload::read(const QByteArray& json)
{
    const QString text = QString::fromUtf8(json);
    PushPayload payload;
    // A string followed by ':' is a key; a string right after that ':' is its value.
    enum class After { Other, String, KeyColon } after = After::Other;
    QString lastString;
    QString key;
    qsizetype at = 0;
    while (at < text.size()) {
        const QChar c = text.at(at);
        if (c.isSpace()) {
            ++at;
            continue;
        }
        if (c == QLatin1Char('"')) {
            const QString value = readString(text, at);
            if (after == After::KeyColon) {
                if (key == QLatin1String("alert"))
                    payload.message = value;
                else if (key == QLatin1String("id")) {
                    // An unusable id does not erase a usable one read earlier.
                    if (const std::optional<int> id = companyIdOf(value))
                        payload.companyId = id;
                }
                after = After::Other;
            } else {
                lastString = value;
                after = After::String;
            }
            // readString has already moved past the closing quote, so the step at the loop's end
            // is skipped.
            continue;
        }
        if (c == QLatin1Char(':') && after == After::String) {
            key = lastString;
            after = After::KeyColon;
        } else {
            // In {"id":42} the digit lands here and ends the wait for a value, so a later string
            // is not taken for the id.
            after = After::Other;
        }
        ++at;
    }
    return payload;
}
