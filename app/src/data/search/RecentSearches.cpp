/*
 * Keeps the user's recent search texts as one JSON array in the app's store. Changes start from
 * list(), which cleans what is stored, and are written back whole by store(). folded() decides
 * equality throughout, while the text as typed is what is kept.
 */
#include "data/search/RecentSearches.h"

#include "data/AppState.h"
#include "data/LocalStore.h"

#include <QJsonArray>

QStringList RecentSearches::list()
{
    // Whatever an older or damaged file holds, only non-empty texts, each once, within the limit.
    QStringList texts;
    QStringList seen;
    for (const QJsonValue& value : AppState::store().get(STORE_KEY).toArray()) {
        // An entry that is not a string becomes an empty text here and is dropped below.
        const QString text = value.toString().simplified();
        const QString key = folded(text);
        if (text.isEmpty() || seen.contains(key))
            continue;
        seen.append(key);
        texts.append(text);
        if (texts.size() == kLimit)
            break;
    }
    return texts;
}

void RecentSearches::add(const QString& text)
{
    const QString clean = text.simplified();
    if (clean.isEmpty())
        return;
    QStringList texts = list();
    const QString key = folded(clean);
    texts.removeIf([&key](const QString& other) { return folded(other) == key; });
    texts.prepend(clean);
    // Ten kept texts and a new one make eleven; the oldest, at the end, falls off.
    store(texts.mid(0, kLimit));
}

void RecentSearches::remove(const QString& text)
{
    QStringList texts = list();
    const QString key = folded(text);
    if (texts.removeIf([&key](const QString& other) { return folded(other) == key; }) > 0)
        store(texts);
}

void RecentSearches::clear()
{
    // Written at once: the user asked for the texts to be gone from the device.
    AppState::store().remove(STORE_KEY);
    AppState::store().flush();
}

QString RecentSearches::folded(const QString& text)
{
    // Decomposition splits "á" into "a" and a combining accent; the loop drops the accent, so
    // "Kavárna" ends as "kavarna".
    const QString decomposed = text.simplified().normalized(QString::NormalizationForm_KD);
    QString plain;
    plain.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (!c.isMark())
            plain.append(c);
    }
    return plain.toCaseFolded();
}

void RecentSearches::store(const QStringList& texts)
{
    AppState::store().set(STORE_KEY, QJsonArray::fromStringList(texts));
    AppState::flushStoreSoon();
}
