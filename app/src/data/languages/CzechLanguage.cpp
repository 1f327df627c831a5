/*
 * Supplies the Czech wording as one constant LanguageTable and pairs it with the setter that makes
 * Czech the current language. The constructor hands both to ILanguage, whose accessors then read
 * the texts; no key is looked up and no argument is filled in here. The table comes into being on
 * the first call of table() and stays until the program ends, so it can be read with or without a
 * CzechLanguage object. The same keys stand in the English table, and a text that ILanguage passes
 * through arg() has to keep its %1.
 */
#include "data/languages/CzechLanguage.h"

#include "data/languages/L.h"

using namespace Qt::StringLiterals;

// table() can be called before the base exists because it is static and touches no member.
// ILanguage keeps a reference to the result, so the table has to outlive this object: it is a
// function-local static completed before this constructor ends, and statics are destroyed in
// reverse order, so even a CzechLanguage with static storage goes first. The setter is passed
// here, not called, so creating the object leaves the current language alone until setAsCurrent().
// Both arguments must name the same language; a mixed pair would compile and switch to the wrong
// one.
CzechLanguage::CzechLanguage()
    : ILanguage(table(), &L::setCzech)
{
}

// The table is built on the first call and not at program start, so it does not depend on the
// order in which globals of other source files are initialised, and C++ guarantees a single
// initialisation even when several threads call at once. A new text needs four places to agree:
// the field in LanguageTable, its entry here, its entry in the English table and the accessor in
// ILanguage.
const LanguageTable& CzechLanguage::table()
{
    // C++20 wants the designators in the order in which LanguageTable declares its fields, so a
    // new entry goes to the matching position. In a text of several literals the first one's u and
    // the last one's _s cover the whole. OPENS_ON_DAYS runs from Monday to Sunday and holds each
    // day with its preposition and case, "ve středu" beside the plain "Středa" of WEDNESDAY,
    // because it lands inside "otevře %1 v %2": day 2 and "08:00" give "otevře ve středu v 08:00".
    // The plain day names would not fit that sentence.
    static const LanguageTable texts{
        .name = u"Čeština"_s,
        // General and alert titles
        .YES = u"Ano"_s,
        .NO = u"Ne"_s,
        .OK = u"OK"_s,
        .SUCCESS = u"Sláva"_s,
        .ERROR = u"Chyba"_s,
        .FAILED = u"Nepovedlo se"_s,
        .WAIT = u"Počkejte"_s,
        .PROCESSING_PREVIOUS_REQUEST = u"Probíhá zpracování předchozího požadavku"_s,
        .SERVER_ERROR = u"Připojení k internetu není dostupné"_s,
        .THANK_YOU = u"Děkujeme"_s,
        .VERSION = u"Verze"_s,
        .DETAIL = u"Detail"_s,
        .HIDE = u"Skrýt"_s,
        .CLOSE = u"Zavřít"_s,
        .SEARCH = u"Hledat"_s,
        .SAVE_CHANGES = u"Uložit změny"_s,
        .SUCCESSFULLY_SAVED = u"Úspěšně uloženo"_s,
        .SETTINGS = u"Nastavení"_s,
        .LANGUAGE = u"Jazyk"_s,
        .RESET_TUTORIAL = u"Zobrazit tutorial"_s,
        .SHARE = u"Sdílet"_s,
        .SHARING_SUCCESSFUL = u"Sdílení proběhlo úspěšně"_s,
        .SHARING_UNSUCCESSFUL = u"Sdílení se nezdařilo"_s,
        // Rating
        .RATING = u"Hodnocení"_s,
        .THANK_YOU_FOR_RATING = u"Děkujeme za hodnocení"_s,
        .PLEASE_LOGIN_TO_RATE = u"Pro hodnocení se prosím přihlašte"_s,
        .SEND_RATING_ = u"Odeslat hodnocení %1?"_s,
        .RATING_NOT_SENT = u"Hodnocení se nepodařilo odeslat"_s,
        // Offline: what the detail and the map say while the service cannot be reached
        .TRY_AGAIN = u"Zkusit znovu"_s,
        .OFFLINE_STORED_RECORD = u"Bez připojení – údaje z uloženého seznamu"_s,
        .COMPANY_NOT_FOUND = u"Tuto firmu se nepodařilo najít."_s,
        .MAP_OFFLINE = u"Mapu teď nelze načíst"_s,
        .MAP_OFFLINE_HINT = u"Načte se sama, jakmile bude připojení zpět."_s,
        .OFFLINE = u"Offline"_s,
        .OFFLINE_LIST_FROM_ = u"Offline – seznam z %1"_s,
        // Login and account
        .LOGIN = u"Přihlásit se"_s,
        .LOGOUT = u"Odhlásit se"_s,
        .EMAIL = u"E-mail"_s,
        .PASSWORD = u"Heslo"_s,
        .FORGOTTEN_PASSWORD = u"Zapomenuté heslo"_s,
        .WRONG_LOGIN_CREDENTIALS = u"Špatné přihlašovací údaje"_s,
        .FACEBOOK_LOGIN = u"Přihlásit přes Facebook"_s,
        .FACEBOOK_LOGIN_SUCCESSFUL = u"Byli jste úspěšně přihlášeni přes Facebook"_s,
        .CHANGE_PASSWORD = u"Změnit heslo"_s,
        .CURRENT_PASSWORD = u"Současné heslo"_s,
        .NEW_PASSWORD = u"Nové heslo"_s,
        .NEW_PASSWORD_REPEAT = u"Nové heslo znovu"_s,
        .NEW_PASSWORDS_DONT_MATCH = u"Nová hesla se neshodují."_s,
        .WRONG_CURRENT_PASSWORD = u"Neplatné současné heslo"_s,
        .PASSWORD_CHANGE_SUCCESSFUL = u"Změna hesla proběhla úspěšně"_s,
        .PASSWORD_CHANGE_NOT_SUCCESSFUL = u"Změna hesla se nezdařila, chyba serveru!"_s,
        // Registration
        .REGISTRATION = u"Registrace"_s,
        .FIRST_NAME = u"Jméno"_s,
        .SURNAME = u"Příjmení"_s,
        .DOWNLOAD_TERMS_CONDITIONS = u"Stáhnout obchodní podmínky"_s,
        .AGREE_TERMS_CONDITIONS = u"Souhlasím s obchodními podmínkami"_s,
        .TERMS_AND_CONDITIONS_DISCLAMER =
            u"Pokud nebudete souhlasit s obchodními podmínkami, nemůžeme vás bohužel zaregistrovat."_s,
        .FILL_ALL_FIELDS = u"Vyplňte prosím všechna pole."_s,
        .REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_NOT_ASSIGNED =
            u"Registrace proběhla úspěšně,\nna email Vám bylo odesláno přihlašovací heslo.\n\n"
            "Záznam s tímto IČO již však\nobsluhuje jiný uživatel."_s,
        .REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_ASSIGNED =
            u"Registrace proběhla úspěšně,\nna email Vám bylo odesláno přihlašovací heslo."_s,
        .REGISTRATION_UNSUCCESSFUL_USER_EXISTS = u"Uživatel s tímto emailem je již u nás registrován!"_s,
        .REGISTRATION_UNSUCCESSFUL_ERROR_ = u"Registrace se nezdařila!\n\nResponse:\n%1"_s,
        // Following and news
        .NEWS = u"Novinky"_s,
        .FOLLOW_SOME_HEADER = u"Sledujte nějaké firmy"_s,
        .FOLLOW_SOME_TEXT =
            u"Sledujte své oblíbené podniky a dostávejte tak aktuální informace o akcích a slevách."_s,
        .FOLLOWING = u"Sledované firmy"_s,
        // Company editing
        .ADD_COMPANY = u"Přidat firmu"_s,
        .MY_COMPANIES = u"Moje firmy"_s,
        .COMPANY_NAME = u"Název firmy"_s,
        .DESCRIPTION = u"Popis"_s,
        .ICO = u"IČO"_s,
        .BASIC_INFORMATION = u"Základní informace"_s,
        .CONTACTS = u"Kontakty"_s,
        .PHONE_NUMBER = u"Telefonní číslo"_s,
        .URL = u"Webové stránky"_s,
        .ADDRESS_GPS = u"Adresa a GPS"_s,
        .STREET = u"Ulice"_s,
        .CITY = u"Město"_s,
        .ZIP = u"PSČ"_s,
        // GPS_DISCLAIMER names this button.
        .REFRESH_GPS = u"Aktualizovat souřadnice"_s,
        .GPS_DISCLAIMER =
            u"Níže uvedená čísla jsou GPS souřadnice.\n\nTlačítkem 'Aktualizovat souřadnice' se "
            "předvyplní vaše aktuální pozice."_s,
        .LATITUDE = u"Zeměpisná šířka"_s,
        .LONGITUDE = u"Zeměpisná délka"_s,
        .SOCIAL_MEDIA = u"Sociální sítě"_s,
        .SOCIAL_MEDIA_DISCLAIMER =
            u"Do pole příslušné sociální sítě napište URL adresu vašeho profilu na sociální síti."_s,
        .OPENING_HOURS = u"Otevírací doba"_s,
        .MONDAY = u"Pondělí"_s,
        .TUESDAY = u"Úterý"_s,
        .WEDNESDAY = u"Středa"_s,
        .THURSDAY = u"Čtvrtek"_s,
        .FRIDAY = u"Pátek"_s,
        .SATURDAY = u"Sobota"_s,
        .SUNDAY = u"Neděle"_s,
        .FROM = u"Od"_s,
        .UNTIL = u"Do"_s,
        .CLOSED = u"Zavřeno"_s,
        .CURRENT_OFFER = u"Aktuální nabídka"_s,
        .JOB_OFFERS = u"Nabízíme práci"_s,
        .JOB_OFFERS_ONLY = u"Jen nabídky práce"_s,
        .PROFILE_PICTURE = u"Profilový obrázek"_s,
        .GALLERY = u"Galerie"_s,
        .CAMERA = u"Fotoaparát"_s,
        .PROCESSING_IMAGE = u"Zpracovávám obrázek"_s,
        .UPLOADING = u"Nahrávám"_s,
        .PICTURE_NOT_READ = u"Obrázek se nepodařilo načíst. Vyberte prosím jiný."_s,
        // Browsing: the open-now line, ratings, search and list ends
        .OPEN_NOW = u"Otevřeno"_s,
        .CLOSED_NOW = u"Zavřeno"_s,
        .CLOSES_AT_ = u"zavírá v %1"_s,
        .OPENS_AT_ = u"otevře v %1"_s,
        .OPENS_TOMORROW_AT_ = u"otevře zítra v %1"_s,
        .OPENS_ON_AT_ = u"otevře %1 v %2"_s,
        .OPENS_ON_DAYS = {u"v pondělí"_s, u"v úterý"_s, u"ve středu"_s, u"ve čtvrtek"_s, u"v pátek"_s,
                          u"v sobotu"_s, u"v neděli"_s},
        .NO_RATINGS_YET = u"Zatím bez hodnocení"_s,
        .RATINGS_COUNT_ONE = u"1 hodnocení"_s,
        .RATINGS_COUNT_ = u"%1 hodnocení"_s,
        .SEARCH_PLACEHOLDER = u"Hledat…"_s,
        .NOTHING_FOUND = u"Nic jsme nenašli"_s,
        .NOTHING_FOUND_HINT = u"Zkuste kratší nebo obecnější slovo."_s,
        .NOTHING_FOUND_JOBS_ONLY_HINT = u"Zkuste jiné slovo nebo vypněte filtr nabídek práce."_s,
        .LIST_END = u"To je vše v okolí"_s,
        .TAGLINE = u"firmy kolem vás"_s,
        // Outcomes of the owner's requests: why one did not go through
        .NOTIFICATION_NOT_SENT = u"Zpráva nebyla odeslána"_s,
        .PREMIUM_NOT_ACTIVE =
            u"Premium této firmy není aktivní, zprávy sledujícím proto nelze odesílat. O premium můžete "
            "požádat v úpravách firmy."_s,
        .MESSAGE_LIMIT_REACHED = u"Za posledních 24 hodin jste odeslali 10 zpráv, víc jich poslat nelze."_s,
        .NEXT_MESSAGE_AT_ = u"Další můžete poslat v %1."_s,
        .NEXT_MESSAGE_TOMORROW_AT_ = u"Další můžete poslat zítra v %1."_s,
        .NOT_ALLOWED =
            u"S tímto přihlášením nelze tuto firmu měnit. Odhlaste se a přihlaste se znovu jako její majitel."_s,
        .SERVICE_UNAVAILABLE = u"Služba teď není dostupná. Zkuste to prosím později."_s,
        .REQUEST_REFUSED = u"Služba požadavek odmítla."_s,
        .REPLY_NOT_UNDERSTOOD =
            u"Odpověď služby se nepodařilo přečíst, není tedy jisté, zda požadavek prošel."_s,
        // Messages to followers
        .NOTIFY = u"Poslat zprávu"_s,
        .NOTIFY_FOLLOWERS = u"Poslat zprávu sledujícím"_s,
        .NOTIFICATION = u"Textová zpráva"_s,
        .NOTIFICATION_SENT = u"Zpráva byla odeslána"_s,
        .SEND_NOTIFICATION = u"Odeslat zprávu"_s,
        .SENDING_NOTIFICATION = u"Odesílám zprávu"_s,
        .NOTIFICATION_TEXT = u"Text zprávy"_s,
        .NOTIFICATION_DISCLAIMER =
            u"Zpráva bude zaslána v podobě push notifikace všem vašim zákazníkům, kteří vás sledují "
            "prostřednictvím aplikace Velmora"_s,
        .MESSAGE_WITHOUT_TEXT = u"Zpráva musí obsahovat nějaký text."_s,
        // Premium
        .PREMIUM = u"Premium"_s,
        .ACTIVATE_PREMIUM = u"Aktivujte si premium"_s,
        .PREMIUM_ACTIVE_UNTIL_ = u"Premium aktivní do %1"_s,
        .HIDDEN_BY_OPERATOR_ = u"Skryto provozovatelem: %1"_s,
        .PREMIUM_ACTIVATION_DISCLAIMER =
            u"S aktivním premium účtem můžete svůj profil v aplikaci Velmora vylepšit aktuální nabídkou "
            "včetně fotografie.\n\nHlavním důvodem, proč mít aktivovaný premium účet je ale možnost "
            "zasílat PUSH Notifikace uživatelům aplikace Velmora, kteří vás sledují. Pružnější "
            "komunikaci se zákazníkem si můžete jen těžko představit\n\n"
            "Premium účet dostanete na 10 dní zdarma na vyzkoušení. Poté vás bude stát 1936 Kč s DPH na "
            "1 rok."_s,
        .PREMIUM_THANK_YOU = u"Děkujeme za Váš zájem. Vyčkejte na aktivaci"_s,
        .PREMIUM_RESPONSE = u"Děkujeme za zájem\no premiové funkce aplikace Velmora.\n"
                            "Na email jsme Vám zaslali potvrzení požadavku\nBrzy Vás budeme kontaktovat."_s,
        .PREMIUM_10DAYS_ACTIVATED = u"Aktivovali jsme vám premium na zkoušku na 10 dní zdarma."_s,
        // Tutorial
        .TUT_SEARCH_1 = u"Najdi, co hledáš"_s,
        .TUT_SEARCH_2 = u"Třeba kavárnu"_s,
        .TUT_MAP_1 = u"Objevuj nová místa"_s,
        .TUT_MAP_2 = u"Kolem sebe"_s,
        .TUT_FAV_1 = u"Kdo Tě zaujme"_s,
        .TUT_FAV_2 = u"Toho sleduj"_s,
        .TUT_NOTIF_1 = u"Dostávej ty informace"_s,
        .TUT_NOTIF_2 = u"Které chceš"_s,
        .TUT_COMP_1 = u"Prezentuj"_s,
        .TUT_COMP_2 = u"Svůj podnik"_s,
        // Account deletion
        .DELETE_ACCOUNT = u"Smazat účet"_s,
        .DELETE_ACCOUNT_QUESTION =
            u"Váš účet a přihlášení budou nenávratně smazány. Potvrďte heslem, nebo novým přihlášením "
            "přes Facebook, pokud se přihlašujete přes Facebook."_s,
        .DELETE_COMPANIES_TOO = u"Smazat i moje firmy"_s,
        .COMPANIES_GO_WITH_ACCOUNT = u"Vaše firmy budou smazány spolu s účtem."_s,
        .COMPANIES_GO_TO_OPERATOR = u"Vaše firmy zůstanou v katalogu a převezme je provozovatel."_s,
        .CONFIRM_WITH_PASSWORD = u"Smazat s heslem"_s,
        .CONFIRM_WITH_FACEBOOK = u"Smazat přes Facebook"_s,
        .CANCEL = u"Zrušit"_s,
        .ACCOUNT_DELETED = u"Váš účet byl smazán. Byli jste odhlášeni."_s,
        .ACCOUNT_NO_LONGER_EXISTS = u"Účet už neexistuje. Byli jste odhlášeni."_s,
        .WRONG_FACEBOOK_ACCOUNT = u"Toto přihlášení přes Facebook nepatří k účtu."_s,
        .LOG_IN_AGAIN_TO_DELETE = u"Přihlaste se znovu a pak účet smažte."_s,
        // What a screen reader says of the controls that show no text of their own
        .BACK = u"Zpět"_s,
        .MENU = u"Nabídka"_s,
        .CLOSE_MENU = u"Zavřít nabídku"_s,
        .CLEAR_SEARCH = u"Vymazat hledání"_s,
        .SCROLL_TO_TOP = u"Na začátek seznamu"_s,
        .LIST_VIEW = u"Seznam firem"_s,
        .MAP_VIEW = u"Mapa firem"_s,
        .CALL = u"Zavolat"_s,
        .WRITE_EMAIL = u"Napsat e-mail"_s,
        .OPEN_WEB = u"Otevřít web"_s,
        .OPEN_ON_ = u"Otevřít na síti %1"_s,
        .SHOW_ON_MAP = u"Ukázat na mapě"_s,
        .FOLLOW = u"Sledovat"_s,
        .FOLLOWED = u"Sledováno"_s,
        .RATED_OF_ = u"hodnocení %1 z 5"_s,
        .RATE_OF_ = u"Ohodnotit %1 z 5"_s,
        .ENLARGE_PICTURE = u"Zvětšit obrázek"_s,
        .HOME = u"Domů"_s,
        .FAVORITES = u"Oblíbené firmy"_s,
        .ACCOUNT = u"Účet"_s,
        .REFRESH = u"Obnovit"_s,
        .FAVORITES_MAP = u"Mapa oblíbených firem"_s,

        // Search extras: recent searches, open now, search on the map
        .RECENT_SEARCHES = u"Nedávno hledané"_s,
        .REMOVE_RECENT_SEARCH = u"Odebrat z nedávných"_s,
        .CLEAR_RECENT_SEARCHES = u"Vymazat nedávno hledané"_s,
        .RECENT_SEARCHES_CLEARED = u"Nedávná hledání jsou vymazána"_s,
        .OPEN_NOW_ONLY = u"Jen právě otevřené"_s,
        .NOTHING_FOUND_OPEN_NOW_HINT = u"Právě teď nemá otevřeno nic z toho, co hledáte."_s,
        .NOTHING_OPEN_NOW = u"Teď nemá nic otevřeno"_s,
        .SHOW_CLOSED_TOO = u"Zobrazit i zavřené"_s,
        .SEARCH_THIS_AREA = u"Hledat v této oblasti"_s,
    };
    // Returned by reference, so each caller reads the same table and nothing is copied. The
    // reference may be kept, as ILanguage does, since the table is never rebuilt, and const rules
    // out changing a text at run time. Numbers written into the wording, such as the 10 messages
    // in 24 hours, the 10 trial days and the yearly price, are plain text without a placeholder:
    // when one of them changes, it has to be edited here and in the English table.
    return texts;
}
