#pragma once

#include <QString>
#include <QStringList>

// The texts the user searched for lately, newest first, kept on the device in the store "kovalith". A text
// searched again moves to the front instead of standing twice; texts that differ only in case or
// diacritics ("Kavárna", "kavarna") count as one, the newest spelling kept. At most kLimit are kept.
class RecentSearches {
public:
    RecentSearches() = delete;

    static constexpr int kLimit = 10;
    static inline const QString STORE_KEY = QStringLiteral("recentSearches");

    static QStringList list();
    // Records a search for `text` (trimmed; an empty text is not recorded) and flushes the store soon.
    static void add(const QString& text);
    static void remove(const QString& text);
    static void clear();

    // Case and diacritics folded, inner runs of spaces as one: what makes two texts the same search.
    static QString folded(const QString& text);

private:
    static void store(const QStringList& texts);
};
