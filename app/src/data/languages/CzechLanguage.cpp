#include "data/languages/CzechLanguage.h"

#include "data/languages/L.h"

QString CzechLanguage::toString() const { return QStringLiteral("Čeština"); }
void CzechLanguage::setAsCurrent() const { L::setCzech(); }

// General and alert titles
QString CzechLanguage::YES() const { return QStringLiteral("Ano"); }
QString CzechLanguage::NO() const { return QStringLiteral("Ne"); }
QString CzechLanguage::OK() const { return QStringLiteral("OK"); }
QString CzechLanguage::SUCCESS() const { return QStringLiteral("Sláva"); }
QString CzechLanguage::ERROR() const { return QStringLiteral("Chyba"); }
QString CzechLanguage::FAILED() const { return QStringLiteral("Nepovedlo se"); }
QString CzechLanguage::WAIT() const { return QStringLiteral("Počkejte"); }
QString CzechLanguage::PROCESSING_PREVIOUS_REQUEST() const
{
    return QStringLiteral("Probíhá zpracování předchozího požadavku");
}
QString CzechLanguage::SERVER_ERROR() const { return QStringLiteral("Připojení k internetu není dostupné"); }
QString CzechLanguage::THANK_YOU() const { return QStringLiteral("Děkujeme"); }
QString CzechLanguage::VERSION() const { return QStringLiteral("Verze"); }
QString CzechLanguage::DETAIL() const { return QStringLiteral("Detail"); }
QString CzechLanguage::HIDE() const { return QStringLiteral("Skrýt"); }
QString CzechLanguage::CLOSE() const { return QStringLiteral("Zavřít"); }
QString CzechLanguage::SEARCH() const { return QStringLiteral("Hledat"); }
QString CzechLanguage::SAVE_CHANGES() const { return QStringLiteral("Uložit změny"); }
QString CzechLanguage::SUCCESSFULLY_SAVED() const { return QStringLiteral("Úspěšně uloženo"); }
QString CzechLanguage::SETTINGS() const { return QStringLiteral("Nastavení"); }
QString CzechLanguage::LANGUAGE() const { return QStringLiteral("Jazyk"); }
QString CzechLanguage::RESET_TUTORIAL() const { return QStringLiteral("Zobrazit tutorial"); }
QString CzechLanguage::SHARE() const { return QStringLiteral("Sdílet"); }
QString CzechLanguage::SHARING_SUCCESSFUL() const { return QStringLiteral("Sdílení proběhlo úspěšně"); }
QString CzechLanguage::SHARING_UNSUCCESSFUL() const { return QStringLiteral("Sdílení se nezdařilo"); }

// Rating
QString CzechLanguage::RATING() const { return QStringLiteral("Hodnocení"); }
QString CzechLanguage::THANK_YOU_FOR_RATING() const { return QStringLiteral("Děkujeme za hodnocení"); }
QString CzechLanguage::PLEASE_LOGIN_TO_RATE() const
{
    return QStringLiteral("Pro hodnocení se prosím přihlašte");
}
QString CzechLanguage::SEND_RATING_(const QString& rating) const
{
    return QStringLiteral("Odeslat hodnocení ") + rating + QStringLiteral("?");
}
QString CzechLanguage::RATING_NOT_SENT() const { return QStringLiteral("Hodnocení se nepodařilo odeslat"); }

// Offline
QString CzechLanguage::TRY_AGAIN() const { return QStringLiteral("Zkusit znovu"); }
QString CzechLanguage::OFFLINE_STORED_RECORD() const
{
    return QStringLiteral("Bez připojení – údaje z uloženého seznamu");
}
QString CzechLanguage::COMPANY_NOT_FOUND() const { return QStringLiteral("Tuto firmu se nepodařilo najít."); }
QString CzechLanguage::MAP_OFFLINE() const { return QStringLiteral("Mapu teď nelze načíst"); }
QString CzechLanguage::MAP_OFFLINE_HINT() const
{
    return QStringLiteral("Načte se sama, jakmile bude připojení zpět.");
}

// Login and account
QString CzechLanguage::LOGIN() const { return QStringLiteral("Přihlásit se"); }
QString CzechLanguage::LOGOUT() const { return QStringLiteral("Odhlásit se"); }
QString CzechLanguage::EMAIL() const { return QStringLiteral("E-mail"); }
QString CzechLanguage::PASSWORD() const { return QStringLiteral("Heslo"); }
QString CzechLanguage::FORGOTTEN_PASSWORD() const { return QStringLiteral("Zapomenuté heslo"); }
QString CzechLanguage::WRONG_LOGIN_CREDENTIALS() const { return QStringLiteral("Špatné přihlašovací údaje"); }
QString CzechLanguage::FACEBOOK_LOGIN() const { return QStringLiteral("Přihlásit přes Facebook"); }
QString CzechLanguage::FACEBOOK_LOGIN_SUCCESSFUL() const
{
    return QStringLiteral("Byli jste úspěšně přihlášeni přes Facebook");
}
QString CzechLanguage::CHANGE_PASSWORD() const { return QStringLiteral("Změnit heslo"); }
QString CzechLanguage::CURRENT_PASSWORD() const { return QStringLiteral("Současné heslo"); }
QString CzechLanguage::NEW_PASSWORD() const { return QStringLiteral("Nové heslo"); }
QString CzechLanguage::NEW_PASSWORD_REPEAT() const { return QStringLiteral("Nové heslo znovu"); }
QString CzechLanguage::NEW_PASSWORDS_DONT_MATCH() const { return QStringLiteral("Nová hesla se neshodují."); }
QString CzechLanguage::WRONG_CURRENT_PASSWORD() const { return QStringLiteral("Neplatné současné heslo"); }
QString CzechLanguage::PASSWORD_CHANGE_SUCCESSFUL() const
{
    return QStringLiteral("Změna hesla proběhla úspěšně");
}
QString CzechLanguage::PASSWORD_CHANGE_NOT_SUCCESSFUL() const
{
    return QStringLiteral("Změna hesla se nezdařila, chyba serveru!");
}

// Registration
QString CzechLanguage::REGISTRATION() const { return QStringLiteral("Registrace"); }
QString CzechLanguage::FIRST_NAME() const { return QStringLiteral("Jméno"); }
QString CzechLanguage::SURNAME() const { return QStringLiteral("Příjmení"); }
QString CzechLanguage::DOWNLOAD_TERMS_CONDITIONS() const
{
    return QStringLiteral("Stáhnout obchodní podmínky");
}
QString CzechLanguage::AGREE_TERMS_CONDITIONS() const
{
    return QStringLiteral("Souhlasím s obchodními podmínkami");
}
QString CzechLanguage::TERMS_AND_CONDITIONS_DISCLAMER() const
{
    return QStringLiteral(
        "Pokud nebudete souhlasit s obchodními podmínkami, nemůžeme vás bohužel zaregistrovat.");
}
QString CzechLanguage::FILL_ALL_FIELDS() const { return QStringLiteral("Vyplňte prosím všechna pole."); }
QString CzechLanguage::REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_NOT_ASSIGNED() const
{
    return QStringLiteral("Registrace proběhla úspěšně,\nna email Vám bylo odesláno přihlašovací heslo.\n\n"
                          "Záznam s tímto IČO již však\nobsluhuje jiný uživatel.");
}
QString CzechLanguage::REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_ASSIGNED() const
{
    return QStringLiteral("Registrace proběhla úspěšně,\nna email Vám bylo odesláno přihlašovací heslo.");
}
QString CzechLanguage::REGISTRATION_UNSUCCESSFUL_USER_EXISTS() const
{
    return QStringLiteral("Uživatel s tímto emailem je již u nás registrován!");
}
QString CzechLanguage::REGISTRATION_UNSUCCESSFUL_ERROR_(const QString& error) const
{
    return QStringLiteral("Registrace se nezdařila!\n\nResponse:\n") + error;
}

// Following and news
QString CzechLanguage::NEWS() const { return QStringLiteral("Novinky"); }
QString CzechLanguage::FOLLOW_SOME_HEADER() const { return QStringLiteral("Sledujte nějaké firmy"); }
QString CzechLanguage::FOLLOW_SOME_TEXT() const
{
    return QStringLiteral(
        "Sledujte své oblíbené podniky a dostávejte tak aktuální informace o akcích a slevách.");
}
QString CzechLanguage::FOLLOWING() const { return QStringLiteral("Sledované firmy"); }

// Company editing
QString CzechLanguage::ADD_COMPANY() const { return QStringLiteral("Přidat firmu"); }
QString CzechLanguage::MY_COMPANIES() const { return QStringLiteral("Moje firmy"); }
QString CzechLanguage::COMPANY_NAME() const { return QStringLiteral("Název firmy"); }
QString CzechLanguage::DESCRIPTION() const { return QStringLiteral("Popis"); }
QString CzechLanguage::ICO() const { return QStringLiteral("IČO"); }
QString CzechLanguage::BASIC_INFORMATION() const { return QStringLiteral("Základní informace"); }
QString CzechLanguage::CONTACTS() const { return QStringLiteral("Kontakty"); }
QString CzechLanguage::PHONE_NUMBER() const { return QStringLiteral("Telefonní číslo"); }
QString CzechLanguage::URL() const { return QStringLiteral("Webové stránky"); }
QString CzechLanguage::ADDRESS_GPS() const { return QStringLiteral("Adresa a GPS"); }
QString CzechLanguage::STREET() const { return QStringLiteral("Ulice"); }
QString CzechLanguage::CITY() const { return QStringLiteral("Město"); }
QString CzechLanguage::ZIP() const { return QStringLiteral("PSČ"); }
// GPS_DISCLAIMER names this button.
QString CzechLanguage::REFRESH_GPS() const { return QStringLiteral("Aktualizovat souřadnice"); }
QString CzechLanguage::GPS_DISCLAIMER() const
{
    return QStringLiteral("Níže uvedená čísla jsou GPS souřadnice.\n\n"
                          "Tlačítkem 'Aktualizovat souřadnice' se předvyplní vaše aktuální pozice.");
}
QString CzechLanguage::LATITUDE() const { return QStringLiteral("Zeměpisná šířka"); }
QString CzechLanguage::LONGITUDE() const { return QStringLiteral("Zeměpisná délka"); }
QString CzechLanguage::SOCIAL_MEDIA() const { return QStringLiteral("Sociální sítě"); }
QString CzechLanguage::SOCIAL_MEDIA_DISCLAIMER() const
{
    return QStringLiteral(
        "Do pole příslušné sociální sítě napište URL adresu vašeho profilu na sociální síti.");
}
QString CzechLanguage::OPENING_HOURS() const { return QStringLiteral("Otevírací doba"); }
QString CzechLanguage::MONDAY() const { return QStringLiteral("Pondělí"); }
QString CzechLanguage::TUESDAY() const { return QStringLiteral("Úterý"); }
QString CzechLanguage::WEDNESDAY() const { return QStringLiteral("Středa"); }
QString CzechLanguage::THURSDAY() const { return QStringLiteral("Čtvrtek"); }
QString CzechLanguage::FRIDAY() const { return QStringLiteral("Pátek"); }
QString CzechLanguage::SATURDAY() const { return QStringLiteral("Sobota"); }
QString CzechLanguage::SUNDAY() const { return QStringLiteral("Neděle"); }
QString CzechLanguage::FROM() const { return QStringLiteral("Od"); }
QString CzechLanguage::UNTIL() const { return QStringLiteral("Do"); }
QString CzechLanguage::CLOSED() const { return QStringLiteral("Zavřeno"); }
QString CzechLanguage::CURRENT_OFFER() const { return QStringLiteral("Aktuální nabídka"); }
QString CzechLanguage::JOB_OFFERS() const { return QStringLiteral("Nabízíme práci"); }
QString CzechLanguage::JOB_OFFERS_ONLY() const { return QStringLiteral("Jen nabídky práce"); }
QString CzechLanguage::PROFILE_PICTURE() const { return QStringLiteral("Profilový obrázek"); }
QString CzechLanguage::GALLERY() const { return QStringLiteral("Galerie"); }
QString CzechLanguage::CAMERA() const { return QStringLiteral("Fotoaparát"); }
QString CzechLanguage::PROCESSING_IMAGE() const { return QStringLiteral("Zpracovávám obrázek"); }
QString CzechLanguage::UPLOADING() const { return QStringLiteral("Nahrávám"); }
QString CzechLanguage::PICTURE_NOT_READ() const { return QStringLiteral("Obrázek se nepodařilo načíst. Vyberte prosím jiný."); }

// Messages to followers
QString CzechLanguage::NOTIFY() const { return QStringLiteral("Poslat zprávu"); }
QString CzechLanguage::NOTIFY_FOLLOWERS() const { return QStringLiteral("Poslat zprávu sledujícím"); }
QString CzechLanguage::NOTIFICATION() const { return QStringLiteral("Textová zpráva"); }
QString CzechLanguage::NOTIFICATION_SENT() const { return QStringLiteral("Zpráva byla odeslána"); }
QString CzechLanguage::SEND_NOTIFICATION() const { return QStringLiteral("Odeslat zprávu"); }
QString CzechLanguage::SENDING_NOTIFICATION() const { return QStringLiteral("Odesílám zprávu"); }
QString CzechLanguage::NOTIFICATION_TEXT() const { return QStringLiteral("Text zprávy"); }
QString CzechLanguage::NOTIFICATION_DISCLAIMER() const
{
    return QStringLiteral("Zpráva bude zaslána v podobě push notifikace všem vašim zákazníkům, kteří vás "
                          "sledují prostřednictvím aplikace Velmora");
}
QString CzechLanguage::MESSAGE_WITHOUT_TEXT() const
{
    return QStringLiteral("Zpráva musí obsahovat nějaký text.");
}

// Premium
QString CzechLanguage::PREMIUM() const { return QStringLiteral("Premium"); }
QString CzechLanguage::ACTIVATE_PREMIUM() const { return QStringLiteral("Aktivujte si premium"); }
QString CzechLanguage::PREMIUM_ACTIVE_UNTIL_(const QString& date) const
{
    return QStringLiteral("Premium aktivní do ") + date;
}
QString CzechLanguage::HIDDEN_BY_OPERATOR_(const QString& reason) const
{
    return QStringLiteral("Skryto provozovatelem: %1").arg(reason);
}
QString CzechLanguage::PREMIUM_ACTIVATION_DISCLAIMER() const
{
    return QStringLiteral(
        "S aktivním premium účtem můžete svůj profil v aplikaci Velmora vylepšit aktuální nabídkou včetně "
        "fotografie.\n\n"
        "Hlavním důvodem, proč mít aktivovaný premium účet je ale možnost zasílat PUSH Notifikace uživatelům "
        "aplikace Velmora, kteří vás sledují. Pružnější komunikaci se zákazníkem si můžete jen těžko "
        "představit\n\n"
        "Premium účet dostanete na 10 dní zdarma na vyzkoušení. Poté vás bude stát 1936 Kč s DPH na 1 rok.");
}
QString CzechLanguage::PREMIUM_THANK_YOU() const
{
    return QStringLiteral("Děkujeme za Váš zájem. Vyčkejte na aktivaci");
}
QString CzechLanguage::PREMIUM_RESPONSE() const
{
    return QStringLiteral("Děkujeme za zájem\no premiové funkce aplikace Velmora.\n"
                          "Na email jsme Vám zaslali potvrzení požadavku\nBrzy Vás budeme kontaktovat.");
}
QString CzechLanguage::PREMIUM_10DAYS_ACTIVATED() const
{
    return QStringLiteral("Aktivovali jsme vám premium na zkoušku na 10 dní zdarma.");
}

// Tutorial
QString CzechLanguage::TUT_SEARCH_1() const { return QStringLiteral("Najdi, co hledáš"); }
QString CzechLanguage::TUT_SEARCH_2() const { return QStringLiteral("Třeba kavárnu"); }
QString CzechLanguage::TUT_MAP_1() const { return QStringLiteral("Objevuj nová místa"); }
QString CzechLanguage::TUT_MAP_2() const { return QStringLiteral("Kolem sebe"); }
QString CzechLanguage::TUT_FAV_1() const { return QStringLiteral("Kdo Tě zaujme"); }
QString CzechLanguage::TUT_FAV_2() const { return QStringLiteral("Toho sleduj"); }
QString CzechLanguage::TUT_NOTIF_1() const { return QStringLiteral("Dostávej ty informace"); }
QString CzechLanguage::TUT_NOTIF_2() const { return QStringLiteral("Které chceš"); }
QString CzechLanguage::TUT_COMP_1() const { return QStringLiteral("Prezentuj"); }
QString CzechLanguage::TUT_COMP_2() const { return QStringLiteral("Svůj podnik"); }

// Browsing
QString CzechLanguage::OPEN_NOW() const { return QStringLiteral("Otevřeno"); }
QString CzechLanguage::CLOSED_NOW() const { return QStringLiteral("Zavřeno"); }
QString CzechLanguage::CLOSES_AT_(const QString& time) const { return QStringLiteral("zavírá v ") + time; }
QString CzechLanguage::OPENS_AT_(const QString& time) const { return QStringLiteral("otevře v ") + time; }
QString CzechLanguage::OPENS_TOMORROW_AT_(const QString& time) const
{
    return QStringLiteral("otevře zítra v ") + time;
}
QString CzechLanguage::OPENS_ON_AT_(int day, const QString& time) const
{
    static const char* const days[] = {"v pondělí", "v úterý", "ve středu", "ve čtvrtek",
                                       "v pátek",   "v sobotu", "v neděli"};
    return QStringLiteral("otevře ") + QString::fromUtf8(days[qBound(0, day, 6)]) + QStringLiteral(" v ") + time;
}
QString CzechLanguage::NO_RATINGS_YET() const { return QStringLiteral("Zatím bez hodnocení"); }
QString CzechLanguage::RATINGS_COUNT_(int count) const
{
    if (count == 1)
        return QStringLiteral("1 hodnocení");
    return QStringLiteral("%1 hodnocení").arg(count);
}
QString CzechLanguage::SEARCH_PLACEHOLDER() const { return QStringLiteral("Hledat…"); }
QString CzechLanguage::NOTHING_FOUND() const { return QStringLiteral("Nic jsme nenašli"); }
QString CzechLanguage::NOTHING_FOUND_HINT() const { return QStringLiteral("Zkuste kratší nebo obecnější slovo."); }
QString CzechLanguage::NOTHING_FOUND_JOBS_ONLY_HINT() const
{
    return QStringLiteral("Zkuste jiné slovo nebo vypněte filtr nabídek práce.");
}
QString CzechLanguage::LIST_END() const { return QStringLiteral("To je vše v okolí"); }
QString CzechLanguage::TAGLINE() const { return QStringLiteral("firmy kolem vás"); }

// Outcomes of the owner's requests
QString CzechLanguage::NOTIFICATION_NOT_SENT() const
{
    return QStringLiteral("Zpráva nebyla odeslána");
}
QString CzechLanguage::PREMIUM_NOT_ACTIVE() const
{
    return QStringLiteral("Premium této firmy není aktivní, zprávy sledujícím proto nelze odesílat. O "
                          "premium můžete požádat v úpravách firmy.");
}
QString CzechLanguage::MESSAGE_LIMIT_REACHED() const
{
    return QStringLiteral("Za posledních 24 hodin jste odeslali 10 zpráv, víc jich poslat nelze.");
}
QString CzechLanguage::NEXT_MESSAGE_AT_(const QString& time) const
{
    return QStringLiteral("Další můžete poslat v ") + time + QLatin1Char('.');
}
QString CzechLanguage::NEXT_MESSAGE_TOMORROW_AT_(const QString& time) const
{
    return QStringLiteral("Další můžete poslat zítra v ") + time + QLatin1Char('.');
}
QString CzechLanguage::NOT_ALLOWED() const
{
    return QStringLiteral(
        "S tímto přihlášením nelze tuto firmu měnit. Odhlaste se a přihlaste se znovu jako její majitel.");
}
QString CzechLanguage::SERVICE_UNAVAILABLE() const
{
    return QStringLiteral("Služba teď není dostupná. Zkuste to prosím později.");
}
QString CzechLanguage::REQUEST_REFUSED() const
{
    return QStringLiteral("Služba požadavek odmítla.");
}
QString CzechLanguage::REPLY_NOT_UNDERSTOOD() const
{
    return QStringLiteral("Odpověď služby se nepodařilo přečíst, není tedy jisté, zda požadavek prošel.");
}

// Account deletion
QString CzechLanguage::DELETE_ACCOUNT() const
{
    return QStringLiteral("Smazat účet");
}
QString CzechLanguage::DELETE_ACCOUNT_QUESTION() const
{
    return QStringLiteral("Váš účet a přihlášení budou nenávratně smazány. Potvrďte heslem, nebo novým přihlášením přes Facebook, pokud se přihlašujete přes Facebook.");
}
QString CzechLanguage::DELETE_COMPANIES_TOO() const
{
    return QStringLiteral("Smazat i moje firmy");
}
QString CzechLanguage::COMPANIES_GO_WITH_ACCOUNT() const
{
    return QStringLiteral("Vaše firmy budou smazány spolu s účtem.");
}
QString CzechLanguage::COMPANIES_GO_TO_OPERATOR() const
{
    return QStringLiteral("Vaše firmy zůstanou v katalogu a převezme je provozovatel.");
}
QString CzechLanguage::CONFIRM_WITH_PASSWORD() const
{
    return QStringLiteral("Smazat s heslem");
}
QString CzechLanguage::CONFIRM_WITH_FACEBOOK() const
{
    return QStringLiteral("Smazat přes Facebook");
}
QString CzechLanguage::CANCEL() const
{
    return QStringLiteral("Zrušit");
}
QString CzechLanguage::ACCOUNT_DELETED() const
{
    return QStringLiteral("Váš účet byl smazán. Byli jste odhlášeni.");
}
QString CzechLanguage::ACCOUNT_NO_LONGER_EXISTS() const
{
    return QStringLiteral("Účet už neexistuje. Byli jste odhlášeni.");
}
QString CzechLanguage::WRONG_FACEBOOK_ACCOUNT() const
{
    return QStringLiteral("Toto přihlášení přes Facebook nepatří k účtu.");
}
QString CzechLanguage::LOG_IN_AGAIN_TO_DELETE() const
{
    return QStringLiteral("Přihlaste se znovu a pak účet smažte.");
}

// What a screen reader says of the controls that show no text of their own
QString CzechLanguage::BACK() const { return QStringLiteral("Zpět"); }
QString CzechLanguage::MENU() const { return QStringLiteral("Nabídka"); }
QString CzechLanguage::CLOSE_MENU() const { return QStringLiteral("Zavřít nabídku"); }
QString CzechLanguage::CLEAR_SEARCH() const { return QStringLiteral("Vymazat hledání"); }
QString CzechLanguage::SCROLL_TO_TOP() const { return QStringLiteral("Na začátek seznamu"); }
QString CzechLanguage::LIST_VIEW() const { return QStringLiteral("Seznam firem"); }
QString CzechLanguage::MAP_VIEW() const { return QStringLiteral("Mapa firem"); }
QString CzechLanguage::CALL() const { return QStringLiteral("Zavolat"); }
QString CzechLanguage::WRITE_EMAIL() const { return QStringLiteral("Napsat e-mail"); }
QString CzechLanguage::OPEN_WEB() const { return QStringLiteral("Otevřít web"); }
QString CzechLanguage::OPEN_ON_(const QString& network) const { return QStringLiteral("Otevřít na síti %1").arg(network); }
QString CzechLanguage::SHOW_ON_MAP() const { return QStringLiteral("Ukázat na mapě"); }
QString CzechLanguage::FOLLOW() const { return QStringLiteral("Sledovat"); }
QString CzechLanguage::FOLLOWED() const { return QStringLiteral("Sledováno"); }
QString CzechLanguage::RATED_OF_(const QString& score) const { return QStringLiteral("hodnocení %1 z 5").arg(score); }
QString CzechLanguage::RATE_OF_(int stars) const { return QStringLiteral("Ohodnotit %1 z 5").arg(stars); }
QString CzechLanguage::ENLARGE_PICTURE() const { return QStringLiteral("Zvětšit obrázek"); }
QString CzechLanguage::HOME() const { return QStringLiteral("Domů"); }
QString CzechLanguage::FAVORITES() const { return QStringLiteral("Oblíbené firmy"); }
QString CzechLanguage::ACCOUNT() const { return QStringLiteral("Účet"); }
QString CzechLanguage::REFRESH() const { return QStringLiteral("Obnovit"); }
QString CzechLanguage::FAVORITES_MAP() const { return QStringLiteral("Mapa oblíbených firem"); }
