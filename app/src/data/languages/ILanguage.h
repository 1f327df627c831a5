/*
 * Turns a key into the text to show: each accessor reads one field of the table given at
 * construction, and those with a parameter put it into the text's placeholder. There are no
 * virtual functions; languages differ only in the table and in the setter they pass to the
 * protected constructor, so callers can work with any of them through this type. Texts are
 * returned by value and do not follow a later language change, so a screen has to ask again after
 * setAsCurrent(). A new key needs a field in LanguageTable, an accessor here and an entry in both
 * tables.
 */
#pragma once

#include "data/languages/LanguageTable.h"

#include <QString>

// One string table: every text the app shows in its current language, one key per text, read from the
// language's LanguageTable. Callers reach the current table through L::current(); a key ending in an
// underscore builds its text around an argument.
class ILanguage {
public:
    // The language's name in itself, as the settings picker shows it.
    QString toString() const { return m_table.name.text; }
    // Makes this table the current one and stores the choice.
    void setAsCurrent() const { m_makeCurrent(); }

    // General and alert titles
    QString YES() const { return m_table.YES.text; }
    // Objective-C headers define YES and NO as macros. Where those come first, the preprocessor
    // rewrites these names and the class no longer compiles, so this header has to be read before
    // them or without them.
    QString NO() const { return m_table.NO.text; }
    QString OK() const { return m_table.OK.text; }
    QString SUCCESS() const { return m_table.SUCCESS.text; }
    // The Windows header wingdi.h defines a macro called ERROR, so the same care about include
    // order applies to this name.
    QString ERROR() const { return m_table.ERROR.text; }
    QString FAILED() const { return m_table.FAILED.text; }
    QString WAIT() const { return m_table.WAIT.text; }
    QString PROCESSING_PREVIOUS_REQUEST() const { return m_table.PROCESSING_PREVIOUS_REQUEST.text; }
    // Despite the key, both tables say that there is no Internet connection. For a service that is
    // reached but not available there is SERVICE_UNAVAILABLE.
    QString SERVER_ERROR() const { return m_table.SERVER_ERROR.text; }
    QString THANK_YOU() const { return m_table.THANK_YOU.text; }
    QString VERSION() const { return m_table.VERSION.text; }
    QString DETAIL() const { return m_table.DETAIL.text; }
    QString HIDE() const { return m_table.HIDE.text; }
    QString CLOSE() const { return m_table.CLOSE.text; }
    QString SEARCH() const { return m_table.SEARCH.text; }
    QString SAVE_CHANGES() const { return m_table.SAVE_CHANGES.text; }
    QString SUCCESSFULLY_SAVED() const { return m_table.SUCCESSFULLY_SAVED.text; }
    QString SETTINGS() const { return m_table.SETTINGS.text; }
    QString LANGUAGE() const { return m_table.LANGUAGE.text; }
    // The wording offers to show the tutorial; it does not speak of resetting anything.
    QString RESET_TUTORIAL() const { return m_table.RESET_TUTORIAL.text; }
    QString SHARE() const { return m_table.SHARE.text; }
    QString SHARING_SUCCESSFUL() const { return m_table.SHARING_SUCCESSFUL.text; }
    QString SHARING_UNSUCCESSFUL() const { return m_table.SHARING_UNSUCCESSFUL.text; }

    // Rating
    QString RATING() const { return m_table.RATING.text; }
    QString THANK_YOU_FOR_RATING() const { return m_table.THANK_YOU_FOR_RATING.text; }
    QString PLEASE_LOGIN_TO_RATE() const { return m_table.PLEASE_LOGIN_TO_RATE.text; }
    // The confirmation question for a rating given as text ("Send rating 4?").
    QString SEND_RATING_(const QString& rating) const { return m_table.SEND_RATING_.text.arg(rating); }
    // The service did not take the rating (no connection, a refusal).
    QString RATING_NOT_SENT() const { return m_table.RATING_NOT_SENT.text; }

    // Offline: what the detail and the map say while the service cannot be reached
    QString TRY_AGAIN() const { return m_table.TRY_AGAIN.text; }
    // Over a company's detail shown from the stored list, without its current hours and news.
    QString OFFLINE_STORED_RECORD() const { return m_table.OFFLINE_STORED_RECORD.text; }
    // The service answered, and knows no such company.
    QString COMPANY_NOT_FOUND() const { return m_table.COMPANY_NOT_FOUND.text; }
    // The heading for a map that cannot load; MAP_OFFLINE_HINT is the sentence that goes with it.
    QString MAP_OFFLINE() const { return m_table.MAP_OFFLINE.text; }
    // The text promises that the map loads by itself once the connection returns, so it suits only
    // a place that really retries without the user.
    QString MAP_OFFLINE_HINT() const { return m_table.MAP_OFFLINE_HINT.text; }
    // The home list's banner while it shows the stored catalogue: without and with the time it was loaded.
    QString OFFLINE() const { return m_table.OFFLINE.text; }
    // `time` is inserted as it comes, so the caller chooses its format: "14:05" gives "Offline –
    // list from 14:05". Without a known time, OFFLINE is the text to use, as an empty one would
    // leave the sentence unfinished.
    QString OFFLINE_LIST_FROM_(const QString& time) const
    {
        return m_table.OFFLINE_LIST_FROM_.text.arg(time);
    }

    // Login and account
    QString LOGIN() const { return m_table.LOGIN.text; }
    QString LOGOUT() const { return m_table.LOGOUT.text; }
    QString EMAIL() const { return m_table.EMAIL.text; }
    QString PASSWORD() const { return m_table.PASSWORD.text; }
    QString FORGOTTEN_PASSWORD() const { return m_table.FORGOTTEN_PASSWORD.text; }
    QString WRONG_LOGIN_CREDENTIALS() const { return m_table.WRONG_LOGIN_CREDENTIALS.text; }
    QString FACEBOOK_LOGIN() const { return m_table.FACEBOOK_LOGIN.text; }
    QString FACEBOOK_LOGIN_SUCCESSFUL() const { return m_table.FACEBOOK_LOGIN_SUCCESSFUL.text; }
    QString CHANGE_PASSWORD() const { return m_table.CHANGE_PASSWORD.text; }
    QString CURRENT_PASSWORD() const { return m_table.CURRENT_PASSWORD.text; }
    QString NEW_PASSWORD() const { return m_table.NEW_PASSWORD.text; }
    QString NEW_PASSWORD_REPEAT() const { return m_table.NEW_PASSWORD_REPEAT.text; }
    // Concerns the two entries of the new password, whereas WRONG_CURRENT_PASSWORD concerns the
    // old one; they are separate so that the user knows which field to correct.
    QString NEW_PASSWORDS_DONT_MATCH() const { return m_table.NEW_PASSWORDS_DONT_MATCH.text; }
    QString WRONG_CURRENT_PASSWORD() const { return m_table.WRONG_CURRENT_PASSWORD.text; }
    QString PASSWORD_CHANGE_SUCCESSFUL() const { return m_table.PASSWORD_CHANGE_SUCCESSFUL.text; }
    // The wording blames the server, so it does not fit a mistyped password, which has
    // WRONG_CURRENT_PASSWORD.
    QString PASSWORD_CHANGE_NOT_SUCCESSFUL() const { return m_table.PASSWORD_CHANGE_NOT_SUCCESSFUL.text; }

    // Registration
    QString REGISTRATION() const { return m_table.REGISTRATION.text; }
    QString FIRST_NAME() const { return m_table.FIRST_NAME.text; }
    QString SURNAME() const { return m_table.SURNAME.text; }
    QString DOWNLOAD_TERMS_CONDITIONS() const { return m_table.DOWNLOAD_TERMS_CONDITIONS.text; }
    QString AGREE_TERMS_CONDITIONS() const { return m_table.AGREE_TERMS_CONDITIONS.text; }
    // The key is spelled DISCLAMER in LanguageTable and in both tables too, so it can be renamed
    // only in all these places and at its callers together.
    QString TERMS_AND_CONDITIONS_DISCLAMER() const { return m_table.TERMS_AND_CONDITIONS_DISCLAMER.text; }
    QString FILL_ALL_FIELDS() const { return m_table.FILL_ALL_FIELDS.text; }
    // This is a success text: the account exists and the password has been mailed. Only the
    // company was not attached, because another user already has its number.
    QString REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_NOT_ASSIGNED() const
    {
        return m_table.REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_NOT_ASSIGNED.text;
    }
    // The same message as for the unassigned company but without its second paragraph, so a change
    // to the shared first part has to be made in both keys.
    QString REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_ASSIGNED() const
    {
        return m_table.REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_ASSIGNED.text;
    }
    // The one refusal with a wording of its own; REGISTRATION_UNSUCCESSFUL_ERROR_ carries a reply
    // value for the others.
    QString REGISTRATION_UNSUCCESSFUL_USER_EXISTS() const
    {
        return m_table.REGISTRATION_UNSUCCESSFUL_USER_EXISTS.text;
    }
    // The failure text followed by the service's reply value.
    QString REGISTRATION_UNSUCCESSFUL_ERROR_(const QString& error) const
    {
        // The value replaces %1 on the line after "Response:", so "42" ends the message with a
        // line holding just 42. It is shown untranslated.
        return m_table.REGISTRATION_UNSUCCESSFUL_ERROR_.text.arg(error);
    }

    // Following and news
    QString NEWS() const { return m_table.NEWS.text; }
    QString FOLLOW_SOME_HEADER() const { return m_table.FOLLOW_SOME_HEADER.text; }
    QString FOLLOW_SOME_TEXT() const { return m_table.FOLLOW_SOME_TEXT.text; }
    // Names the followed companies as a group ("Sledované firmy" in Czech). The state of a single
    // company is FOLLOWED, although the English texts are equal.
    QString FOLLOWING() const { return m_table.FOLLOWING.text; }

    // Company editing
    QString ADD_COMPANY() const { return m_table.ADD_COMPANY.text; }
    QString MY_COMPANIES() const { return m_table.MY_COMPANIES.text; }
    QString COMPANY_NAME() const { return m_table.COMPANY_NAME.text; }
    QString DESCRIPTION() const { return m_table.DESCRIPTION.text; }
    // Czech shows "IČO" and English "Company Number". The registration message about an already
    // assigned company uses the same term, so the two should change together.
    QString ICO() const { return m_table.ICO.text; }
    QString BASIC_INFORMATION() const { return m_table.BASIC_INFORMATION.text; }
    QString CONTACTS() const { return m_table.CONTACTS.text; }
    QString PHONE_NUMBER() const { return m_table.PHONE_NUMBER.text; }
    QString URL() const { return m_table.URL.text; }
    QString ADDRESS_GPS() const { return m_table.ADDRESS_GPS.text; }
    QString STREET() const { return m_table.STREET.text; }
    QString CITY() const { return m_table.CITY.text; }
    QString ZIP() const { return m_table.ZIP.text; }
    QString REFRESH_GPS() const { return m_table.REFRESH_GPS.text; }
    QString GPS_DISCLAIMER() const { return m_table.GPS_DISCLAIMER.text; }
    QString LATITUDE() const { return m_table.LATITUDE.text; }
    QString LONGITUDE() const { return m_table.LONGITUDE.text; }
    QString SOCIAL_MEDIA() const { return m_table.SOCIAL_MEDIA.text; }
    QString SOCIAL_MEDIA_DISCLAIMER() const { return m_table.SOCIAL_MEDIA_DISCLAIMER.text; }
    QString OPENING_HOURS() const { return m_table.OPENING_HOURS.text; }
    // The seven day keys hold the name standing alone. Inside a sentence use OPENS_ON_AT_(), whose
    // own list has the form that Czech grammar needs there.
    QString MONDAY() const { return m_table.MONDAY.text; }
    QString TUESDAY() const { return m_table.TUESDAY.text; }
    QString WEDNESDAY() const { return m_table.WEDNESDAY.text; }
    QString THURSDAY() const { return m_table.THURSDAY.text; }
    QString FRIDAY() const { return m_table.FRIDAY.text; }
    QString SATURDAY() const { return m_table.SATURDAY.text; }
    QString SUNDAY() const { return m_table.SUNDAY.text; }
    QString FROM() const { return m_table.FROM.text; }
    QString UNTIL() const { return m_table.UNTIL.text; }
    // Has the same wording as CLOSED_NOW in both tables, but belongs to the opening hours being
    // edited, while the other speaks of this moment. Separate keys let a language word them
    // differently.
    QString CLOSED() const { return m_table.CLOSED.text; }
    QString CURRENT_OFFER() const { return m_table.CURRENT_OFFER.text; }
    QString JOB_OFFERS() const { return m_table.JOB_OFFERS.text; }
    QString JOB_OFFERS_ONLY() const { return m_table.JOB_OFFERS_ONLY.text; }
    QString PROFILE_PICTURE() const { return m_table.PROFILE_PICTURE.text; }
    QString GALLERY() const { return m_table.GALLERY.text; }
    QString CAMERA() const { return m_table.CAMERA.text; }
    QString PROCESSING_IMAGE() const { return m_table.PROCESSING_IMAGE.text; }
    QString UPLOADING() const { return m_table.UPLOADING.text; }
    // A chosen picture that cannot be read (not a picture, or damaged).
    QString PICTURE_NOT_READ() const { return m_table.PICTURE_NOT_READ.text; }

    // Browsing: the open-now line, ratings, search and list ends
    QString OPEN_NOW() const { return m_table.OPEN_NOW.text; }
    QString CLOSED_NOW() const { return m_table.CLOSED_NOW.text; }
    // Starts in lower case in both tables, as do the OPENS texts, because it continues a line and
    // does not begin one: "closes at 18:00".
    QString CLOSES_AT_(const QString& time) const { return m_table.CLOSES_AT_.text.arg(time); }
    QString OPENS_AT_(const QString& time) const { return m_table.OPENS_AT_.text.arg(time); }
    // Tomorrow has its own sentence, so the caller has to choose between this, OPENS_AT_() and
    // OPENS_ON_AT_(); no date is compared here.
    QString OPENS_TOMORROW_AT_(const QString& time) const
    {
        return m_table.OPENS_TOMORROW_AT_.text.arg(time);
    }
    // `day` 0 (Monday) to 6.
    QString OPENS_ON_AT_(int day, const QString& time) const
    {
        // qBound keeps the index inside the seven entries: -1 reads Monday and 7 reads Sunday, not
        // memory past the array. Both values go into one arg() call, which fills %1 with the day
        // and %2 with the time in a single pass, so a percent sign in the day text is not taken
        // for a placeholder. Day 2 with "08:00" gives "opens Wednesday at 08:00".
        return m_table.OPENS_ON_AT_.text.arg(m_table.OPENS_ON_DAYS[qBound(0, day, 6)].text, time);
    }
    // A separate text that the caller has to pick, since RATINGS_COUNT_(0) does not switch to it
    // and returns "0 ratings".
    QString NO_RATINGS_YET() const { return m_table.NO_RATINGS_YET.text; }
    QString RATINGS_COUNT_(int count) const
    {
        // Only 1 takes the singular text, which has its number written in and so needs no arg().
        // Two forms are enough for both tables: Czech uses "hodnocení" for every count. A further
        // language with more plural forms would need more than this test. %1 inserts plain digits,
        // so 1200 becomes "1200 ratings" without a group separator.
        return count == 1 ? m_table.RATINGS_COUNT_ONE.text : m_table.RATINGS_COUNT_.text.arg(count);
    }
    QString SEARCH_PLACEHOLDER() const { return m_table.SEARCH_PLACEHOLDER.text; }
    QString NOTHING_FOUND() const { return m_table.NOTHING_FOUND.text; }
    // What may help after a search that found nothing: without and with the jobs-only filter.
    QString NOTHING_FOUND_HINT() const { return m_table.NOTHING_FOUND_HINT.text; }
    // Proposes switching off the job offers filter, so it makes sense only while that filter is
    // on; NOTHING_FOUND_OPEN_NOW_HINT plays the same part for the open-now filter.
    QString NOTHING_FOUND_JOBS_ONLY_HINT() const { return m_table.NOTHING_FOUND_JOBS_ONLY_HINT.text; }
    QString LIST_END() const { return m_table.LIST_END.text; }
    // Under the wordmark of the launch picture.
    QString TAGLINE() const { return m_table.TAGLINE.text; }

    // Outcomes of the owner's requests: why one did not go through
    QString NOTIFICATION_NOT_SENT() const { return m_table.NOTIFICATION_NOT_SENT.text; }
    QString PREMIUM_NOT_ACTIVE() const { return m_table.PREMIUM_NOT_ACTIVE.text; }
    // The limit of 10 messages in 24 hours is written into the text and not passed in, so a
    // different limit needs an edit in both tables. NEXT_MESSAGE_AT_() and
    // NEXT_MESSAGE_TOMORROW_AT_() tell when sending is possible again.
    QString MESSAGE_LIMIT_REACHED() const { return m_table.MESSAGE_LIMIT_REACHED.text; }
    // When the next message can go, as "HH:mm" (or a date and time).
    QString NEXT_MESSAGE_AT_(const QString& time) const { return m_table.NEXT_MESSAGE_AT_.text.arg(time); }
    // The word for tomorrow is already in the text, so `time` should hold just the time of day:
    // "09:30" gives "The next one can go tomorrow at 09:30."
    QString NEXT_MESSAGE_TOMORROW_AT_(const QString& time) const
    {
        return m_table.NEXT_MESSAGE_TOMORROW_AT_.text.arg(time);
    }
    // Tells the user to log out and in again as the company's owner, so it is meant for a login
    // without rights to the company, not for a general refusal, which is REQUEST_REFUSED.
    QString NOT_ALLOWED() const { return m_table.NOT_ALLOWED.text; }
    QString SERVICE_UNAVAILABLE() const { return m_table.SERVICE_UNAVAILABLE.text; }
    QString REQUEST_REFUSED() const { return m_table.REQUEST_REFUSED.text; }
    // Says that the outcome is unknown, not that the request failed: it may have gone through
    // although its answer could not be read. Showing a failure text in its place could lead the
    // user to send the same thing twice.
    QString REPLY_NOT_UNDERSTOOD() const { return m_table.REPLY_NOT_UNDERSTOOD.text; }

    // Messages to followers
    QString NOTIFY() const { return m_table.NOTIFY.text; }
    QString NOTIFY_FOLLOWERS() const { return m_table.NOTIFY_FOLLOWERS.text; }
    QString NOTIFICATION() const { return m_table.NOTIFICATION.text; }
    // Its opposite, NOTIFICATION_NOT_SENT, is kept with the outcomes of the owner's requests, so
    // look there when changing the pair.
    QString NOTIFICATION_SENT() const { return m_table.NOTIFICATION_SENT.text; }
    // Equal to NOTIFY in English but not in Czech, so the two cannot be merged.
    QString SEND_NOTIFICATION() const { return m_table.SEND_NOTIFICATION.text; }
    QString SENDING_NOTIFICATION() const { return m_table.SENDING_NOTIFICATION.text; }
    QString NOTIFICATION_TEXT() const { return m_table.NOTIFICATION_TEXT.text; }
    QString NOTIFICATION_DISCLAIMER() const { return m_table.NOTIFICATION_DISCLAIMER.text; }
    QString MESSAGE_WITHOUT_TEXT() const { return m_table.MESSAGE_WITHOUT_TEXT.text; }

    // Premium
    QString PREMIUM() const { return m_table.PREMIUM.text; }
    QString ACTIVATE_PREMIUM() const { return m_table.ACTIVATE_PREMIUM.text; }
    // The premium line of the edit hub, followed by the premium end date as text.
    QString PREMIUM_ACTIVE_UNTIL_(const QString& date) const
    {
        return m_table.PREMIUM_ACTIVE_UNTIL_.text.arg(date);
    }
    QString HIDDEN_BY_OPERATOR_(const QString& reason) const
    {
        // The reason is free text placed after the colon. arg() does not scan what it has
        // inserted, so a "%1" typed in the reason stays as it is. An empty reason leaves the line
        // ending at the colon.
        return m_table.HIDDEN_BY_OPERATOR_.text.arg(reason);
    }
    // The trial length and the yearly price are part of the wording, so a change of either has to
    // be made in both tables.
    QString PREMIUM_ACTIVATION_DISCLAIMER() const { return m_table.PREMIUM_ACTIVATION_DISCLAIMER.text; }
    QString PREMIUM_THANK_YOU() const { return m_table.PREMIUM_THANK_YOU.text; }
    QString PREMIUM_RESPONSE() const { return m_table.PREMIUM_RESPONSE.text; }
    // The 10 days stand in the key as well as in the text, and PREMIUM_ACTIVATION_DISCLAIMER
    // repeats them; all have to agree.
    QString PREMIUM_10DAYS_ACTIVATED() const { return m_table.PREMIUM_10DAYS_ACTIVATED.text; }

    // Tutorial
    QString TUT_SEARCH_1() const { return m_table.TUT_SEARCH_1.text; }
    // The tutorial texts come in pairs, the second finishing the first: "Find what you're
    // searching", then "For instance a coffee shop". Translate a pair as one thought, because a
    // half may mean little alone.
    QString TUT_SEARCH_2() const { return m_table.TUT_SEARCH_2.text; }
    QString TUT_MAP_1() const { return m_table.TUT_MAP_1.text; }
    QString TUT_MAP_2() const { return m_table.TUT_MAP_2.text; }
    QString TUT_FAV_1() const { return m_table.TUT_FAV_1.text; }
    QString TUT_FAV_2() const { return m_table.TUT_FAV_2.text; }
    QString TUT_NOTIF_1() const { return m_table.TUT_NOTIF_1.text; }
    QString TUT_NOTIF_2() const { return m_table.TUT_NOTIF_2.text; }
    QString TUT_COMP_1() const { return m_table.TUT_COMP_1.text; }
    QString TUT_COMP_2() const { return m_table.TUT_COMP_2.text; }

    // Account deletion
    QString DELETE_ACCOUNT() const { return m_table.DELETE_ACCOUNT.text; }
    // Names both ways to confirm, by password and by a new Facebook login; CONFIRM_WITH_PASSWORD
    // and CONFIRM_WITH_FACEBOOK are the matching labels.
    QString DELETE_ACCOUNT_QUESTION() const { return m_table.DELETE_ACCOUNT_QUESTION.text; }
    QString DELETE_COMPANIES_TOO() const { return m_table.DELETE_COMPANIES_TOO.text; }
    // States the opposite of COMPANIES_GO_TO_OPERATOR: here the companies disappear with the
    // account, there they stay listed. Deletion is final, so the text shown has to match what is
    // really requested.
    QString COMPANIES_GO_WITH_ACCOUNT() const { return m_table.COMPANIES_GO_WITH_ACCOUNT.text; }
    QString COMPANIES_GO_TO_OPERATOR() const { return m_table.COMPANIES_GO_TO_OPERATOR.text; }
    QString CONFIRM_WITH_PASSWORD() const { return m_table.CONFIRM_WITH_PASSWORD.text; }
    QString CONFIRM_WITH_FACEBOOK() const { return m_table.CONFIRM_WITH_FACEBOOK.text; }
    QString CANCEL() const { return m_table.CANCEL.text; }
    QString ACCOUNT_DELETED() const { return m_table.ACCOUNT_DELETED.text; }
    // For an account that was already gone when the deletion was asked for. Like ACCOUNT_DELETED
    // it tells the user that they are logged out, so the session has to be ended in both cases.
    QString ACCOUNT_NO_LONGER_EXISTS() const { return m_table.ACCOUNT_NO_LONGER_EXISTS.text; }
    // The Facebook login itself worked but belongs to a different account, so repeating it with
    // the same Facebook user would not help.
    QString WRONG_FACEBOOK_ACCOUNT() const { return m_table.WRONG_FACEBOOK_ACCOUNT.text; }
    QString LOG_IN_AGAIN_TO_DELETE() const { return m_table.LOG_IN_AGAIN_TO_DELETE.text; }


    // What a screen reader says of the controls that show no text of their own
    QString BACK() const { return m_table.BACK.text; }
    QString MENU() const { return m_table.MENU.text; }
    QString CLOSE_MENU() const { return m_table.CLOSE_MENU.text; }
    QString CLEAR_SEARCH() const { return m_table.CLEAR_SEARCH.text; }
    QString SCROLL_TO_TOP() const { return m_table.SCROLL_TO_TOP.text; }
    QString LIST_VIEW() const { return m_table.LIST_VIEW.text; }
    QString MAP_VIEW() const { return m_table.MAP_VIEW.text; }
    QString CALL() const { return m_table.CALL.text; }
    QString WRITE_EMAIL() const { return m_table.WRITE_EMAIL.text; }
    QString OPEN_WEB() const { return m_table.OPEN_WEB.text; }
    // `network` is the name of the site, inserted unchanged. Czech puts "na síti" before it, so
    // the name can keep its basic form: "Otevřít na síti Facebook".
    QString OPEN_ON_(const QString& network) const { return m_table.OPEN_ON_.text.arg(network); }
    QString SHOW_ON_MAP() const { return m_table.SHOW_ON_MAP.text; }
    QString FOLLOW() const { return m_table.FOLLOW.text; }
    // Describes the state of a company already followed, while FOLLOW names the action. A screen
    // reader user depends on the difference, as the control shows no text.
    QString FOLLOWED() const { return m_table.FOLLOWED.text; }
    // Takes the score as text, so rounding and the decimal sign are the caller's choice: "4.5"
    // gives "rated 4.5 of 5". The scale of 5 is fixed in the wording.
    QString RATED_OF_(const QString& score) const { return m_table.RATED_OF_.text.arg(score); }
    // Names the action of giving a rating, so it takes a whole number of stars: 3 gives "Rate 3 of
    // 5". The number is not checked against the 5 in the text.
    QString RATE_OF_(int stars) const { return m_table.RATE_OF_.text.arg(stars); }
    QString ENLARGE_PICTURE() const { return m_table.ENLARGE_PICTURE.text; }
    QString HOME() const { return m_table.HOME.text; }
    QString FAVORITES() const { return m_table.FAVORITES.text; }
    QString ACCOUNT() const { return m_table.ACCOUNT.text; }
    QString REFRESH() const { return m_table.REFRESH.text; }
    QString FAVORITES_MAP() const { return m_table.FAVORITES_MAP.text; }

    // Search extras: recent searches, open now, search on the map
    QString RECENT_SEARCHES() const { return m_table.RECENT_SEARCHES.text; }
    QString REMOVE_RECENT_SEARCH() const { return m_table.REMOVE_RECENT_SEARCH.text; }
    // Concerns the whole list, REMOVE_RECENT_SEARCH a single entry; RECENT_SEARCHES_CLEARED
    // confirms the clearing afterwards.
    QString CLEAR_RECENT_SEARCHES() const { return m_table.CLEAR_RECENT_SEARCHES.text; }
    QString RECENT_SEARCHES_CLEARED() const { return m_table.RECENT_SEARCHES_CLEARED.text; }
    QString OPEN_NOW_ONLY() const { return m_table.OPEN_NOW_ONLY.text; }
    // Refers to something the user is looking for, so it fits a search made with the open-now
    // filter. Without a search term, NOTHING_OPEN_NOW says it plainly.
    QString NOTHING_FOUND_OPEN_NOW_HINT() const { return m_table.NOTHING_FOUND_OPEN_NOW_HINT.text; }
    QString NOTHING_OPEN_NOW() const { return m_table.NOTHING_OPEN_NOW.text; }
    // Offers the way out of an empty open-now list by bringing the closed companies back.
    QString SHOW_CLOSED_TOO() const { return m_table.SHOW_CLOSED_TOO.text; }
    QString SEARCH_THIS_AREA() const { return m_table.SEARCH_THIS_AREA.text; }

protected:
    // `makeCurrent` is the setter of L that makes this language current.
    ILanguage(const LanguageTable& table, void (*makeCurrent)())
        : m_table(table)
        , m_makeCurrent(makeCurrent)
    {
    }

private:
    // A reference, not a copy: the table has to live at least as long as this object, which holds
    // for the function-local statics that both languages pass. It can be neither empty nor
    // exchanged later, and it leaves the class without a copy assignment, so an existing object
    // cannot be turned into another language.
    const LanguageTable& m_table;
    // A plain function pointer, so only a free function or a static member fits, and it receives
    // nothing about this object. setAsCurrent() calls it without a null check, so a derived class
    // must pass a real function. Keeping it here lets the settings switch to any language through
    // ILanguage without knowing which one it is.
    void (*m_makeCurrent)();
};
