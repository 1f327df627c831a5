/*
 * Turns a language identifier into one of the string tables and settles that identifier when it is
 * first needed. A text lookup runs current(), then currentLanguage(), which calls setDefault() for
 * as long as the identifier is empty; a valid stored value wins over the device language. Whatever
 * gets decided passes through setCurrentLanguage(), which puts it in the shared state and writes
 * it to the store. The platform in AppState must be in place before the first lookup, because the
 * store and the device language come from it.
 */
#include "data/languages/L.h"

#include "data/AppState.h"
#include "data/LocalStore.h"
#include "data/languages/CzechLanguage.h"
#include "data/languages/EnglishLanguage.h"
#include "data/languages/SpanishLanguage.h"
#include "platform/DeviceInfo.h"
#include "platform/Platform.h"

#include <QLoggingCategory>

#include <memory>

Q_LOGGING_CATEGORY(lcLanguage, "velmora.language")

namespace {

const QString storeName = QStringLiteral("velmora_language");
const QString languageKey = QStringLiteral("language");

struct Tables {
    CzechLanguage czech;
    EnglishLanguage english;
    SpanishLanguage spanish;
};

// Created on first use; they hold no state, so reset() leaves them.
const Tables& tables()
{
    static const Tables instance;
    return instance;
}

struct LanguageState {
    QString current; // empty: not decided
    std::unique_ptr<LocalStore> store;
};

LanguageState& state()
{
    static LanguageState instance;
    return instance;
}

LocalStore& store()
{
    LanguageState& s = state();
    // The handle is opened at the first access and kept until reset(), so a platform store swapped
    // in between goes unnoticed.
    if (!s.store)
        s.store = std::make_unique<LocalStore>(*AppState::platform().store, storeName);
    return *s.store;
}

} // namespace

const ILanguage& L::current()
{
    const QString language = currentLanguage();
    if (language == CZECH)
        return tables().czech;
    if (language == SPANISH)
        return tables().spanish;
    return tables().english;
}

QString L::currentLanguage()
{
    if (state().current.isEmpty())
        setDefault();
    return state().current;
}

void L::setCurrentLanguage(const QString& language)
{
    if (!isValidLanguage(language))
        return;
    state().current = language;
    LocalStore& languageStore = store();
    languageStore.set(languageKey, language);
    languageStore.flush();
}

void L::setDefault()
{
    const QString stored = store().get(languageKey).toString();
    if (isValidLanguage(stored)) {
        // Goes through the common setter, so the value just read is also written back and flushed
        // once.
        setCurrentLanguage(stored);
        return;
    }
    const QString device = AppState::platform().device->language();
    if (device == QLatin1String("cs")) {
        setCzech();
    } else if (device == QLatin1String("es")) {
        // The Spanish table is only partly translated, so a Spanish device gets English.
        setEnglish();
    } else {
        // Nothing is decided or saved: English serves, and the next lookup asks again (no log line here:
        // that is every text lookup).
        return;
    }
    qCDebug(lcLanguage) << "language decided from device language" << device << "->" << state().current;
}

bool L::isValidLanguage(const QString& value)
{
    return value == CZECH || value == ENGLISH || value == SPANISH;
}

void L::setCzech() { setCurrentLanguage(CZECH); }
void L::setEnglish() { setCurrentLanguage(ENGLISH); }
void L::setSpanish() { setCurrentLanguage(SPANISH); }

QList<const ILanguage*> L::languages()
{
    return {&tables().czech, &tables().english};
}

// Drops only what is held in memory: the next lookup opens a new handle and runs setDefault()
// again.
void L::reset() { state() = LanguageState{}; }
