#pragma once

#include <QList>
#include <QString>

class ILanguage;

// Decides which string table is current and remembers the choice in the local store "velmora_language".
// Most callers only read texts: L::current().SAVE_CHANGES().
class L {
public:
    L() = delete;

    static inline const QString CZECH = QStringLiteral("czech");
    static inline const QString ENGLISH = QStringLiteral("english");
    static inline const QString SPANISH = QStringLiteral("spanish");

    // The current table; English while no language is decided.
    static const ILanguage& current();

    // The current identifier. The first read decides it (setDefault); it may stay empty, and then every
    // read asks again.
    static QString currentLanguage();
    // Makes a valid identifier current and saves it; anything else is ignored.
    static void setCurrentLanguage(const QString& language);

    // Decides the language from the store, else from the device language.
    static void setDefault();
    static bool isValidLanguage(const QString& value);

    static void setCzech();
    static void setEnglish();
    static void setSpanish();

    // The languages offered to the user, Czech then English; Spanish is not offered. The entries are the
    // same tables that current() returns, so they compare by address.
    static QList<const ILanguage*> languages();

    // For tests: forgets the decision and the store handle (the platform's store may have changed).
    static void reset();
};
