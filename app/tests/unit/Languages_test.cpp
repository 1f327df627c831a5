/*
 * Tests the choice of language in L and the texts of the Czech, English and Spanish tables. L
 * takes a valid stored identifier first, then the device's language, and otherwise serves English
 * without deciding. That choice is static state, so every test starts from a new FakePlatform and
 * L::reset(). The texts are checked through lists of names and member function pointers, which let
 * one loop or data row read the same key from any table. Spanish is only partly translated and
 * gives Czech texts for the rest, so many checks compare those two tables.
 */
#include "data/languages/CzechLanguage.h"
#include "data/languages/EnglishLanguage.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/languages/SpanishLanguage.h"
#include "fakes/FakePlatform.h"

#include <QJsonValue>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

using Text = QString (ILanguage::*)() const;
using TextFunction = QString (ILanguage::*)(const QString&) const;

// Joins a key's name, used for row names and failure messages, with a pointer to its function in
// the interface. The call (table.*key.text)() runs the version of the table it is made on, so one
// entry serves all three tables.
struct Key {
    const char* name;
    Text text;
};
// The same for the texts built around an argument. They need their own type because the function
// pointer takes a QString.
struct FunctionKey {
    const char* name;
    TextFunction text;
};

// Name and pointer come from one word, so an entry cannot carry the name of one key and the
// function of another. A key that the interface does not have fails to compile.
#define KEY(name) Key{#name, &ILanguage::name}

// Every plain text key, in the interface's order. With the three text functions below this is the whole
// interface: 119 + 3 = the Part's 122 keys.
const QList<Key>& keys()
{
    // Built at the first call and then shared, so callers may keep the reference.
    static const QList<Key> list = {
        // General and alert titles
        KEY(YES), KEY(NO), KEY(OK), KEY(SUCCESS), KEY(ERROR), KEY(FAILED), KEY(WAIT),
        KEY(PROCESSING_PREVIOUS_REQUEST), KEY(SERVER_ERROR), KEY(THANK_YOU), KEY(VERSION), KEY(DETAIL),
        KEY(HIDE), KEY(CLOSE), KEY(SEARCH), KEY(SAVE_CHANGES), KEY(SUCCESSFULLY_SAVED), KEY(SETTINGS),
        KEY(LANGUAGE), KEY(RESET_TUTORIAL), KEY(SHARE), KEY(SHARING_SUCCESSFUL), KEY(SHARING_UNSUCCESSFUL),
        // Rating
        KEY(RATING), KEY(THANK_YOU_FOR_RATING), KEY(PLEASE_LOGIN_TO_RATE),
        // Login and account
        KEY(LOGIN), KEY(LOGOUT), KEY(EMAIL), KEY(PASSWORD), KEY(FORGOTTEN_PASSWORD),
        KEY(WRONG_LOGIN_CREDENTIALS), KEY(FACEBOOK_LOGIN), KEY(FACEBOOK_LOGIN_SUCCESSFUL),
        KEY(CHANGE_PASSWORD), KEY(CURRENT_PASSWORD), KEY(NEW_PASSWORD), KEY(NEW_PASSWORD_REPEAT),
        KEY(NEW_PASSWORDS_DONT_MATCH), KEY(WRONG_CURRENT_PASSWORD), KEY(PASSWORD_CHANGE_SUCCESSFUL),
        KEY(PASSWORD_CHANGE_NOT_SUCCESSFUL),
        // Registration
        KEY(REGISTRATION), KEY(FIRST_NAME), KEY(SURNAME), KEY(DOWNLOAD_TERMS_CONDITIONS),
        KEY(AGREE_TERMS_CONDITIONS), KEY(TERMS_AND_CONDITIONS_DISCLAMER), KEY(FILL_ALL_FIELDS),
        KEY(REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_NOT_ASSIGNED),
        KEY(REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_ASSIGNED), KEY(REGISTRATION_UNSUCCESSFUL_USER_EXISTS),
        // Following and news
        KEY(NEWS), KEY(FOLLOW_SOME_HEADER), KEY(FOLLOW_SOME_TEXT), KEY(FOLLOWING),
        // Company editing
        KEY(ADD_COMPANY), KEY(MY_COMPANIES), KEY(COMPANY_NAME), KEY(DESCRIPTION), KEY(ICO),
        KEY(BASIC_INFORMATION), KEY(CONTACTS), KEY(PHONE_NUMBER), KEY(URL), KEY(ADDRESS_GPS), KEY(STREET),
        KEY(CITY), KEY(ZIP), KEY(REFRESH_GPS), KEY(GPS_DISCLAIMER), KEY(LATITUDE), KEY(LONGITUDE),
        KEY(SOCIAL_MEDIA), KEY(SOCIAL_MEDIA_DISCLAIMER), KEY(OPENING_HOURS), KEY(MONDAY), KEY(TUESDAY),
        KEY(WEDNESDAY), KEY(THURSDAY), KEY(FRIDAY), KEY(SATURDAY), KEY(SUNDAY), KEY(FROM), KEY(UNTIL),
        KEY(CLOSED), KEY(CURRENT_OFFER), KEY(JOB_OFFERS), KEY(JOB_OFFERS_ONLY), KEY(PROFILE_PICTURE),
        KEY(GALLERY), KEY(CAMERA), KEY(PROCESSING_IMAGE), KEY(UPLOADING),
        // Messages to followers
        KEY(NOTIFY), KEY(NOTIFY_FOLLOWERS), KEY(NOTIFICATION), KEY(NOTIFICATION_SENT), KEY(SEND_NOTIFICATION),
        KEY(SENDING_NOTIFICATION), KEY(NOTIFICATION_TEXT), KEY(NOTIFICATION_DISCLAIMER),
        KEY(MESSAGE_WITHOUT_TEXT),
        // Premium
        KEY(PREMIUM), KEY(ACTIVATE_PREMIUM), KEY(PREMIUM_ACTIVATION_DISCLAIMER), KEY(PREMIUM_THANK_YOU),
        KEY(PREMIUM_RESPONSE), KEY(PREMIUM_10DAYS_ACTIVATED),
        // Tutorial
        KEY(TUT_SEARCH_1), KEY(TUT_SEARCH_2), KEY(TUT_MAP_1), KEY(TUT_MAP_2), KEY(TUT_FAV_1), KEY(TUT_FAV_2),
        KEY(TUT_NOTIF_1), KEY(TUT_NOTIF_2), KEY(TUT_COMP_1), KEY(TUT_COMP_2),
    };
    return list;
}

#undef KEY

// These three are left out of keys(), since a check that calls a text without an argument cannot
// use them.
const QList<FunctionKey>& textFunctions()
{
    static const QList<FunctionKey> list = {
        {"SEND_RATING_", &ILanguage::SEND_RATING_},
        {"PREMIUM_ACTIVE_UNTIL_", &ILanguage::PREMIUM_ACTIVE_UNTIL_},
        {"REGISTRATION_UNSUCCESSFUL_ERROR_", &ILanguage::REGISTRATION_UNSUCCESSFUL_ERROR_},
    };
    return list;
}

// Data rows carry names, because they are readable in the test output, and the tests turn them
// back into functions here. An unknown name gives a null pointer, which must not be called.
Text keyNamed(const QString& name)
{
    for (const Key& key : keys())
        if (name == QLatin1String(key.name))
            return key.text;
    return nullptr;
}

// As keyNamed(), for the texts with an argument: null for an unknown name.
TextFunction functionNamed(const QString& name)
{
    for (const FunctionKey& key : textFunctions())
        if (name == QLatin1String(key.name))
            return key.text;
    return nullptr;
}

// The keys the Spanish table translates (OK is "OK" everywhere).
const QSet<QString> spanishKeys = {
    "YES", "NO", "ERROR", "WRONG_LOGIN_CREDENTIALS", "THANK_YOU", "THANK_YOU_FOR_RATING",
    "PLEASE_LOGIN_TO_RATE", "RATING", "WRONG_CURRENT_PASSWORD", "CHANGE_PASSWORD",
    "PASSWORD_CHANGE_SUCCESSFUL", "PASSWORD_CHANGE_NOT_SUCCESSFUL", "SERVER_ERROR", "LOGIN", "LOGOUT",
    "ADD_COMPANY", "MY_COMPANIES", "NEWS", "FOLLOW_SOME_HEADER", "FOLLOW_SOME_TEXT", "FOLLOWING",
    "COMPANY_NAME", "DESCRIPTION", "ICO", "SAVE_CHANGES", "SUCCESSFULLY_SAVED", "FAILED", "ACTIVATE_PREMIUM",
    "WAIT", "PROCESSING_PREVIOUS_REQUEST", "NOTIFY", "CURRENT_OFFER", "PROFILE_PICTURE", "SOCIAL_MEDIA",
    "CONTACTS", "ADDRESS_GPS", "BASIC_INFORMATION", "OPENING_HOURS", "DETAIL", "SUCCESS", "NOTIFICATION",
    "NOTIFICATION_SENT", "SEND_NOTIFICATION", "NOTIFICATION_TEXT", "SETTINGS", "LANGUAGE"};
// Czech texts of the Spanish table that are not the Czech table's.
const QSet<QString> spanishCzechVariants = {"NOTIFY_FOLLOWERS", "SENDING_NOTIFICATION",
                                            "SOCIAL_MEDIA_DISCLAIMER", "TUT_SEARCH_2", "TUT_COMP_2"};

// The test's own tables, for reading texts without going through L. They are compared with what L
// serves by their texts and names, not by address.
const CzechLanguage czech;
const EnglishLanguage english;
const SpanishLanguage spanish;

// Finds a table by its identifier. Any name other than the Czech and Spanish ones gives the
// English table, so a new language in the data rows needs its own branch here.
const ILanguage& table(const QString& language)
{
    if (language == L::CZECH)
        return czech;
    if (language == L::SPANISH)
        return spanish;
    return english;
}

// The store in which L keeps its choice, under the key "language". The helpers below read and fill
// it directly.
const QString languageStore = QStringLiteral("velmora_language");

} // namespace

// Which table L serves and what it stores, and the texts of the three tables.
class LanguagesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> m_platform;

    // Gives an undefined value when the store or the key is missing. That differs from null, and
    // the rows with nothing stored rely on it.
    QJsonValue stored() const { return m_platform->store.stores.value(languageStore).value("language"); }
    // How often the language store was saved; 0 if it never was.
    int flushes() const { return m_platform->store.saves.value(languageStore); }
    // Puts a value in the store as if from an earlier run. It does not go through L, so it does
    // not count as a flush. An undefined value means "nothing stored" and leaves the store
    // untouched.
    void store(const QJsonValue& value)
    {
        if (!value.isUndefined())
            m_platform->store.stores[languageStore].insert("language", value);
    }

private slots:
    // The platform is there before L is reset, so whatever L looks up next comes from this test's
    // empty store and its device.
    void init()
    {
        m_platform = std::make_unique<FakePlatform>();
        L::reset();
    }
    // The choice L made from this platform is dropped before the platform itself goes, so it
    // cannot reach the next test.
    void cleanup()
    {
        L::reset();
        m_platform.reset();
    }

    void decidesFromStoreElseDevice_data()
    {
        // Each row sets what is stored and what the device reports, then lists the identifier, the
        // served table, the stored value and the number of flushes after the lookups.
        QTest::addColumn<QJsonValue>("inStore");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("language"); // the identifier afterwards; empty: undecided
        QTest::addColumn<QString>("served");   // the name of the table current() serves
        QTest::addColumn<QJsonValue>("storedAfter");
        QTest::addColumn<int>("flushesAfter");

        // An undefined value stands for a missing key, both going in and coming out.
        const QJsonValue nothing(QJsonValue::Undefined);
        const auto row = [](const char* name, const QJsonValue& inStore, const char* device,
                            const char* language, const char* served, const QJsonValue& storedAfter,
                            int flushesAfter) {
            QTest::newRow(name) << inStore << QString(device) << QString(language) << QString(served)
                                << storedAfter << flushesAfter;
        };
        // The choice is flushed once even if it came from the store and nothing changed. A valid
        // stored value is used whatever the device says.
        row("stored czech wins over device", "czech", "de", "czech", "Čeština", "czech", 1);
        row("stored english wins over device cs", "english", "cs", "english", "English", "english", 1);
        // Spanish is reached through a stored value only; the rows with device "es" get English.
        row("stored spanish is honoured", "spanish", "cs", "spanish", "Español", "spanish", 1);
        // An unusable stored value counts as none. The device then decides, and its choice
        // overwrites the old value.
        row("stored garbage, device cs", "klingon", "cs", "czech", "Čeština", "czech", 1);
        // Identifiers are compared with their case, so "Czech" is not "czech". The device decides
        // instead, and "es" gives English.
        row("stored capitalised, device es", "Czech", "es", "english", "English", "english", 1);
        // A value that is not text is unusable too, and must not stop the lookup.
        row("stored number, device cs", 1, "cs", "czech", "Čeština", "czech", 1);
        // Neither the store nor the device gives a choice here. English is served but not chosen:
        // the identifier stays empty, and the unusable value is neither replaced nor flushed.
        row("stored garbage, device de", "klingon", "de", "", "English", "klingon", 0);
        row("nothing stored, device cs", nothing, "cs", "czech", "Čeština", "czech", 1);
        row("nothing stored, device es gets english", nothing, "es", "english", "English", "english", 1);
        row("nothing stored, device de", nothing, "de", "", "English", nothing, 0);
        // An empty device language is treated like an unknown one.
        row("nothing stored, no device language", nothing, "", "", "English", nothing, 0);
    }
    void decidesFromStoreElseDevice()
    {
        QFETCH(QJsonValue, inStore);
        QFETCH(QString, device);
        QFETCH(QString, language);
        QFETCH(QString, served);
        QFETCH(QJsonValue, storedAfter);
        QFETCH(int, flushesAfter);
        // Both sources have to be set before the first lookup, because that is when L decides.
        store(inStore);
        m_platform->device.m_language = device;

        // This first lookup makes the choice and the one after it finds it made. The single flush
        // expected at the end shows that it is not written again with every lookup.
        QCOMPARE(L::current().toString(), served);
        QCOMPARE(L::currentLanguage(), language);
        QCOMPARE(stored(), storedAfter);
        QCOMPARE(flushes(), flushesAfter);
    }

    void undecidedAsksTheDeviceAgainOnTheNextLookup()
    {
        // No choice is made for "de", so the English served here is not remembered. A remembered
        // one would keep the later change of the device language from having any effect.
        m_platform->device.m_language = "de";
        QCOMPARE(L::current().toString(), QString("English"));
        QCOMPARE(L::current().CLOSED(), QString("Closed"));

        // The next lookup asks the device again, now gets a usable answer, serves Czech and stores
        // it.
        m_platform->device.m_language = "cs";
        QCOMPARE(L::current().CLOSED(), QString("Zavřeno"));
        QCOMPARE(stored(), QJsonValue("czech"));
    }

    void aLanguageSavedInTheSettingsIsUsedFromThenOn()
    {
        // The device gives no choice, so all that follows comes from the saved setting.
        m_platform->device.m_language = "de";
        QCOMPARE(L::current().toString(), QString("English"));

        // Index 0 is Czech in the list that the settings offer.
        L::languages().at(0)->setAsCurrent(); // the settings screen saving Czech
        QCOMPARE(L::current().MONDAY(), QString("Pondělí"));
        QCOMPARE(stored(), QJsonValue("czech"));
        QCOMPARE(flushes(), 1);

        // Drops the choice in memory while the store remains. Czech can then only come from the
        // store, as the device alone would leave L undecided.
        L::reset(); // a restart on the same device
        QCOMPARE(L::currentLanguage(), L::CZECH);
        QCOMPARE(L::current().MONDAY(), QString("Pondělí"));
    }

    void setAsCurrentOfEachTable_data()
    {
        // Spanish is included although the settings do not offer it.
        QTest::addColumn<QString>("language");
        QTest::newRow("czech") << "czech";
        QTest::newRow("english") << "english";
        QTest::newRow("spanish") << "spanish";
    }
    void setAsCurrentOfEachTable()
    {
        QFETCH(QString, language);
        // With "de" the device cannot supply any of the three languages, so the result must come
        // from setAsCurrent().
        m_platform->device.m_language = "de";

        table(language).setAsCurrent();
        QCOMPARE(L::currentLanguage(), language);
        QCOMPARE(L::current().toString(), table(language).toString());
        QCOMPARE(stored(), QJsonValue(language));
        // Saving makes one flush, and the lookups after it add none.
        QCOMPARE(flushes(), 1);
    }

    void writingAnInvalidIdentifierChangesNothing_data()
    {
        // The value has to match an identifier exactly: case counts, blanks are not trimmed, and
        // the device's "cs" is not a short form of "czech".
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << "";
        QTest::newRow("other language") << "german";
        QTest::newRow("capitalised") << "Czech";
        QTest::newRow("padded") << " english";
        QTest::newRow("device code") << "cs";
    }
    void writingAnInvalidIdentifierChangesNothing()
    {
        QFETCH(QString, value);
        QVERIFY(!L::isValidLanguage(value));
        // The device would choose Czech. If the invalid value cleared the choice instead of being
        // ignored, the next lookup would give Czech and the test would fail.
        m_platform->device.m_language = "cs";
        L::setEnglish();
        // Taken after setEnglish(), which flushes itself, so that only the invalid write is
        // measured.
        const int before = flushes();

        L::setCurrentLanguage(value);
        QCOMPARE(L::currentLanguage(), L::ENGLISH);
        QCOMPARE(stored(), QJsonValue("english"));
        QCOMPARE(flushes(), before);
    }

    void writingAnInvalidIdentifierWhileUndecidedStoresNothing()
    {
        // With no choice made yet, an invalid value must not become one. The identifier stays
        // empty and nothing is written, so a later lookup can still decide.
        m_platform->device.m_language = "de";
        L::setCurrentLanguage("german");
        QCOMPARE(L::currentLanguage(), QString());
        QCOMPARE(stored(), QJsonValue(QJsonValue::Undefined));
        QCOMPARE(flushes(), 0);
    }

    void identifiers()
    {
        // These texts are what devices have stored. After a change an old choice would no longer
        // be valid, and L would fall back to the device's language.
        QCOMPARE(L::CZECH, QString("czech"));
        QCOMPARE(L::ENGLISH, QString("english"));
        QCOMPARE(L::SPANISH, QString("spanish"));
        QVERIFY(L::isValidLanguage("czech"));
        QVERIFY(L::isValidLanguage("english"));
        QVERIFY(L::isValidLanguage("spanish"));
    }

    void offersCzechThenEnglishAsTheCurrentTables()
    {
        // Only two of the three tables are offered. Their order matters to callers that pick by
        // index, as the settings test does with at(0).
        const QList<const ILanguage*> offered = L::languages();
        QCOMPARE(offered.size(), 2);
        QCOMPARE(offered.at(0)->toString(), QString("Čeština"));
        QCOMPARE(offered.at(1)->toString(), QString("English"));

        // The settings picker preselects the current table by comparing addresses.
        L::setCzech();
        QCOMPARE(offered.at(0), &L::current());
        L::setEnglish();
        QCOMPARE(offered.at(1), &L::current());
        // Spanish can be current without being in the list, so a picker that compares addresses
        // finds no entry to preselect.
        L::setSpanish();
        QVERIFY(!offered.contains(&L::current()));
    }

    void storedSpanishServesCzechWhereUntranslated()
    {
        // Comes from the store because no device language leads to Spanish. YES and the rating
        // question are translated, whereas MONDAY and CLOSED give the Czech text.
        store(QJsonValue("spanish"));
        QCOMPARE(L::current().YES(), QString("Sí"));
        QCOMPARE(L::current().OK(), QString("OK"));
        QCOMPARE(L::current().MONDAY(), QString("Pondělí"));
        QCOMPARE(L::current().CLOSED(), QString("Zavřeno"));
        QCOMPARE(L::current().SEND_RATING_("4"), QString("Enviar valoración 4?"));
    }

    void keyTableIsTheWholeInterface()
    {
        // A set holds each name once. Together, 119 entries and 122 distinct names show that no
        // key is listed twice and that none of the three text functions is also among the plain
        // ones. A new key in the interface means a new entry in the list and higher numbers here.
        QSet<QString> names;
        for (const Key& key : keys())
            names.insert(key.name);
        for (const FunctionKey& key : textFunctions())
            names.insert(key.name);
        QCOMPARE(keys().size(), 119);
        QCOMPARE(names.size(), 122);
    }

    void noTableHasAnEmptyText_data()
    {
        // One row for each table, so a failure names the language as well as the key.
        QTest::addColumn<QString>("language");
        QTest::newRow("czech") << "czech";
        QTest::newRow("english") << "english";
        QTest::newRow("spanish") << "spanish";
    }
    void noTableHasAnEmptyText()
    {
        QFETCH(QString, language);
        const ILanguage& texts = table(language);
        // Texts are trimmed first, so one made only of blanks counts as empty. The key's name is
        // the failure message.
        for (const Key& key : keys())
            QVERIFY2(!(texts.*key.text)().trimmed().isEmpty(), key.name);
        // The argument is empty, so what remains is the fixed part of the text, and that must not
        // be empty.
        for (const FunctionKey& key : textFunctions())
            QVERIFY2(!(texts.*key.text)(QString()).trimmed().isEmpty(), key.name);
        QVERIFY(!texts.toString().isEmpty());
    }

    void okIsOkEverywhere()
    {
        // OK is equal in all tables, so it tells nothing about whether Spanish is translated. It
        // is left out of the comparison rows below and checked here.
        QCOMPARE(czech.OK(), QString("OK"));
        QCOMPARE(english.OK(), QString("OK"));
        QCOMPARE(spanish.OK(), QString("OK"));
    }

    // Spanish texts exactly for the translated keys; the Czech table's text for the rest, except the
    // Spanish table's own Czech variants.
    void spanishFallsBackToTheCzechText_data()
    {
        // The rows come from keys(), so a key added there is compared without further work. If its
        // Spanish text differs from the Czech one, it also has to be added to one of the two sets
        // above.
        QTest::addColumn<QString>("key");
        for (const Key& key : keys())
            if (QLatin1String(key.name) != QLatin1String("OK"))
                QTest::newRow(key.name) << QString(key.name);
    }
    void spanishFallsBackToTheCzechText()
    {
        QFETCH(QString, key);
        const Text text = keyNamed(key);
        // A key has a text of its own if it is translated or is one of the Czech variants.
        const bool ownText = spanishKeys.contains(key) || spanishCzechVariants.contains(key);
        // Works in both directions. YES is in the set and differs from Czech, so both sides are
        // false; MONDAY is not in the set and is equal, so both are true. A lost translation and
        // an unlisted one both fail.
        QCOMPARE((spanish.*text)() == (czech.*text)(), !ownText);
    }

    void spanishOwnCzechTexts_data()
    {
        // The comparison above shows only that these texts differ from the Czech table's; here
        // they are checked word for word. The fifth variant, SOCIAL_MEDIA_DISCLAIMER, has its own
        // test because only its beginning is compared.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("NOTIFY_FOLLOWERS") << "NOTIFY_FOLLOWERS" << "Notifikovat sledující";
        QTest::newRow("SENDING_NOTIFICATION") << "SENDING_NOTIFICATION" << "Odesílám notifikaci";
        QTest::newRow("TUT_SEARCH_2") << "TUT_SEARCH_2" << "Třeba práci";
        QTest::newRow("TUT_COMP_2") << "TUT_COMP_2" << "Svůj projekt";
    }
    void spanishOwnCzechTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE((spanish.*keyNamed(key))(), expected);
    }

    void spanishSocialMediaDisclaimerAddsAnExample()
    {
        // The expected beginning is built from the Czech table's text, so a change there has to be
        // made in the Spanish variant as well.
        const QString text = spanish.SOCIAL_MEDIA_DISCLAIMER();
        QVERIFY(text.startsWith(czech.SOCIAL_MEDIA_DISCLAIMER() + "\n\nNapříklad "));
        QVERIFY(text.contains("facebook.com/"));
    }

    // The product's own texts, character for character. An empty Spanish column: the Czech text.
    void givenTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("cs");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("es");
        // Without a fourth text the Czech one is expected for Spanish, so most untranslated keys
        // need only two texts. Those where Spanish has its own Czech variant must still give it.
        const auto row = [](const char* key, const char* cs, const char* en, const char* es = nullptr) {
            QTest::newRow(key) << QString(key) << QString(cs) << QString(en) << QString(es ? es : cs);
        };
        row("SUCCESS", "Sláva", "Success", "Hurra");
        row("FAILED", "Nepovedlo se", "Failed", "Ha fallado");
        // English and Spanish happen to be the same here, so the Spanish text is given in full.
        // Leaving it out would ask for the Czech one.
        row("ERROR", "Chyba", "Error", "Error");
        row("SERVER_ERROR", "Připojení k internetu není dostupné", "No Internet connection",
            "Sin conexión a Internet");
        row("WRONG_LOGIN_CREDENTIALS", "Špatné přihlašovací údaje", "Wrong login credentials",
            "Credenciales de acceso incorrectos");
        row("WRONG_CURRENT_PASSWORD", "Neplatné současné heslo", "Wrong current password",
            "Contraseña actual incorrecto");
        row("PASSWORD_CHANGE_SUCCESSFUL", "Změna hesla proběhla úspěšně", "Password change successful.",
            "Cambio de contraseña se ha realizado correctamente");
        row("PASSWORD_CHANGE_NOT_SUCCESSFUL", "Změna hesla se nezdařila, chyba serveru!",
            "Password change not successful, server error.",
            "Cambio de contraseña no tiene éxito, error del servidor.!");
        row("NEW_PASSWORDS_DONT_MATCH", "Nová hesla se neshodují.", "New passwords don't match");
        row("FACEBOOK_LOGIN_SUCCESSFUL", "Byli jste úspěšně přihlášeni přes Facebook",
            "You were successfully logged in with Facebook");
        row("TERMS_AND_CONDITIONS_DISCLAMER",
            "Pokud nebudete souhlasit s obchodními podmínkami, nemůžeme vás bohužel zaregistrovat.",
            "You have to agree with terms and conditions.");
        // The line breaks are part of the text and are compared too.
        row("REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_ASSIGNED",
            "Registrace proběhla úspěšně,\nna email Vám bylo odesláno přihlašovací heslo.",
            "Registration was successful,\nwe sent you your new password by email.");
        row("REGISTRATION_UNSUCCESSFUL_USER_EXISTS", "Uživatel s tímto emailem je již u nás registrován!",
            "This email is already registered");
        row("PLEASE_LOGIN_TO_RATE", "Pro hodnocení se prosím přihlašte", "Please login to rate",
            "Para la valoración Entra en la cuenta");
        row("THANK_YOU_FOR_RATING", "Děkujeme za hodnocení", "Thank you for rating",
            "Gracias por tu valoración");
        row("PROCESSING_PREVIOUS_REQUEST", "Probíhá zpracování předchozího požadavku",
            "Processing previous request", "El procesamiento de la solicitud anterior");
        row("MESSAGE_WITHOUT_TEXT", "Zpráva musí obsahovat nějaký text.",
            "The message has to contain some text");
        row("FOLLOW_SOME_HEADER", "Sledujte nějaké firmy", "Follow some companies", "Siga algunas empresas");
        row("FOLLOW_SOME_TEXT",
            "Sledujte své oblíbené podniky a dostávejte tak aktuální informace o akcích a slevách.",
            "Follow your favorite companies and get notified about sales and discounts",
            "Siga sus empresas favoritas y recibir una notificación acerca de las ventas y descuentos.");
        row("ICO", "IČO", "Company Number", "Número de valor agregado");
        row("PREMIUM_THANK_YOU", "Děkujeme za Váš zájem. Vyčkejte na aktivaci",
            "Thank you for your interest. Wait for activation");
        row("PREMIUM_10DAYS_ACTIVATED", "Aktivovali jsme vám premium na zkoušku na 10 dní zdarma.",
            "We activated 10 days premium for free to try it out.");
        row("RESET_TUTORIAL", "Zobrazit tutorial", "Show tutorial");
        row("TUT_SEARCH_1", "Najdi, co hledáš", "Find what you're searching");
        // The third text is Czech but not the Czech table's: this is one of the Spanish table's
        // own variants.
        row("TUT_SEARCH_2", "Třeba kavárnu", "For instance a coffee shop", "Třeba práci");
        row("TUT_MAP_1", "Objevuj nová místa", "Discover new places");
        row("TUT_MAP_2", "Kolem sebe", "Around you");
        row("TUT_FAV_1", "Kdo Tě zaujme", "Follow those");
        row("TUT_FAV_2", "Toho sleduj", "Attractive");
        row("TUT_NOTIF_1", "Dostávej ty informace", "Get the information");
        row("TUT_NOTIF_2", "Které chceš", "You want");
        row("TUT_COMP_1", "Prezentuj", "Present");
        // Another such variant, so the Spanish column cannot be left out.
        row("TUT_COMP_2", "Svůj podnik", "Your business", "Svůj projekt");
        row("OK", "OK", "OK", "OK");

        // The texts with terms, numbers or several lines.
        row("REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_NOT_ASSIGNED",
            "Registrace proběhla úspěšně,\nna email Vám bylo odesláno přihlašovací heslo.\n\n"
            "Záznam s tímto IČO již však\nobsluhuje jiný uživatel.",
            "Registration was successful,\nwe sent you your new password by email.\n\n"
            "Company with this Company Number\nis already assigned to another user.");
        row("PREMIUM_ACTIVATION_DISCLAIMER",
            "S aktivním premium účtem můžete svůj profil v aplikaci Velmora vylepšit aktuální nabídkou "
            "včetně fotografie.\n\nHlavním důvodem, proč mít aktivovaný premium účet je ale možnost "
            "zasílat PUSH Notifikace uživatelům aplikace Velmora, kteří vás sledují. Pružnější komunikaci "
            "se zákazníkem si můžete jen těžko představit\n\nPremium účet dostanete na 10 dní zdarma na "
            "vyzkoušení. Poté vás bude stát 1936 Kč s DPH na 1 rok.",
            "With premium activated you can add a current offer including offer picture to your account.\n\n"
            "The main benefit of premium account is the ability to send push notifications to your followers "
            "in Velmora app. It's the most flexible business to customer communication you can imagine\n\n"
            "You get 10 days for free to try it out. Then it costs 1936 Kč including VAT per year.");
        row("PREMIUM_RESPONSE",
            "Děkujeme za zájem\no premiové funkce aplikace Velmora.\nNa email jsme Vám zaslali potvrzení "
            "požadavku\nBrzy Vás budeme kontaktovat.",
            "Thank you for your interest\nin Velmora premium.\nWe sent you a confirmation email.\n"
            "We will contact you soon.");
        row("NOTIFICATION_DISCLAIMER",
            "Zpráva bude zaslána v podobě push notifikace všem vašim zákazníkům, kteří vás sledují "
            "prostřednictvím aplikace Velmora",
            "This message will be delivered as push notification to all your followers in Velmora app.");
        row("GPS_DISCLAIMER",
            "Níže uvedená čísla jsou GPS souřadnice.\n\nTlačítkem 'Aktualizovat souřadnice' se předvyplní "
            "vaše aktuální pozice.",
            "Following numbers are GPS coordinates. Tap 'Refresh GPS coorinates' to fill your current "
            "location.");
    }
    void givenTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, cs);
        QFETCH(QString, en);
        QFETCH(QString, es);
        const Text text = keyNamed(key);
        // A mistyped key in a row gives a null pointer. The test has to stop here, because calling
        // through it is undefined.
        QVERIFY(text);
        QCOMPARE((czech.*text)(), cs);
        QCOMPARE((english.*text)(), en);
        QCOMPARE((spanish.*text)(), es);
    }

    void socialMediaDisclaimers()
    {
        // Not a row of givenTexts(), since the Spanish text is longer than the Czech one and is
        // checked by its beginning in a separate test.
        const QString cs("Do pole příslušné sociální sítě napište URL adresu vašeho profilu na sociální "
                         "síti.");
        QCOMPARE(czech.SOCIAL_MEDIA_DISCLAIMER(), cs);
        QCOMPARE(english.SOCIAL_MEDIA_DISCLAIMER(), QString("Enter URL to your social media profiles."));
    }

    void textFunctionsBuildAroundTheirArgument_data()
    {
        // Language and key are both given by name, so one test covers every pair of table and text
        // function.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, const char* language, const char* key, const char* argument,
                            const char* expected) {
            QTest::newRow(name) << QString(language) << QString(key) << QString(argument)
                                << QString(expected);
        };
        // The argument is text, not a number, and goes in as it is: "4" gives "Odeslat hodnocení
        // 4?".
        row("cs rating", "czech", "SEND_RATING_", "4", "Odeslat hodnocení 4?");
        row("en rating", "english", "SEND_RATING_", "4", "Send rating 4?");
        row("es rating", "spanish", "SEND_RATING_", "4", "Enviar valoración 4?");
        row("cs premium", "czech", "PREMIUM_ACTIVE_UNTIL_", "31.12.2026", "Premium aktivní do 31.12.2026");
        row("en premium", "english", "PREMIUM_ACTIVE_UNTIL_", "31.12.2026",
            "Premium active until 31.12.2026");
        row("es premium", "spanish", "PREMIUM_ACTIVE_UNTIL_", "31.12.2026",
            "Premium activa hasta 31.12.2026");
        // The service's reply is shown after the heading without changes, including signs such as
        // "##".
        row("cs registration", "czech", "REGISTRATION_UNSUCCESSFUL_ERROR_", "db down##1",
            "Registrace se nezdařila!\n\nResponse:\ndb down##1");
        row("en registration", "english", "REGISTRATION_UNSUCCESSFUL_ERROR_", "db down##1",
            "Registration unsuccessful!\n\nResponse:\ndb down##1");
        // This text is not translated, so the Spanish table gives the Czech one, here too with the
        // argument put in.
        row("es registration is czech", "spanish", "REGISTRATION_UNSUCCESSFUL_ERROR_", "x",
            "Registrace se nezdařila!\n\nResponse:\nx");
        // An empty reply still gives the whole heading, and the text ends with the newline after
        // "Response:".
        row("en registration, empty reply", "english", "REGISTRATION_UNSUCCESSFUL_ERROR_", "",
            "Registration unsuccessful!\n\nResponse:\n");
    }
    void textFunctionsBuildAroundTheirArgument()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        const TextFunction text = functionNamed(key);
        // Stops at an unknown name before the pointer is used.
        QVERIFY(text);
        QCOMPARE((table(language).*text)(argument), expected);
    }

    void englishRegistrationTextNamesTheCompanyNumber()
    {
        // The message must use the same term as the label of the field, so that the user can tell
        // which entry is meant. Comparing with ICO() makes the test fail if only one of the two is
        // reworded.
        const QString text = english.REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_NOT_ASSIGNED();
        QVERIFY(text.contains("Company Number"));
        QVERIFY(text.contains(english.ICO()));
    }

    void languageNamesInThemselves()
    {
        // Each table names itself in its own language. The lookup tests above recognise the served
        // table by these names, so the three have to differ.
        QCOMPARE(czech.toString(), QString("Čeština"));
        QCOMPARE(english.toString(), QString("English"));
        QCOMPARE(spanish.toString(), QString("Español"));
    }
};

// Needs no GUI application, as only texts and stored values are read. The moc file is included
// after it because the test class is defined in this source file.
QTEST_GUILESS_MAIN(LanguagesTest)
#include "Languages_test.moc"
