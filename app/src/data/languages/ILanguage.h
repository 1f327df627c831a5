#pragma once

#include <QString>

// One string table: every text the app shows in its current language, one key per text. Callers
// reach the current table through L::current(); a key ending in an underscore builds its text around an
// argument.
class ILanguage {
public:
    virtual ~ILanguage() = default;

    // The language's name in itself, as the settings picker shows it.
    virtual QString toString() const = 0;
    // Makes this table the current one and stores the choice.
    virtual void setAsCurrent() const = 0;

    // General and alert titles
    virtual QString YES() const = 0;
    virtual QString NO() const = 0;
    virtual QString OK() const = 0;
    virtual QString SUCCESS() const = 0;
    virtual QString ERROR() const = 0;
    virtual QString FAILED() const = 0;
    virtual QString WAIT() const = 0;
    virtual QString PROCESSING_PREVIOUS_REQUEST() const = 0;
    virtual QString SERVER_ERROR() const = 0;
    virtual QString THANK_YOU() const = 0;
    virtual QString VERSION() const = 0;
    virtual QString DETAIL() const = 0;
    virtual QString HIDE() const = 0;
    virtual QString CLOSE() const = 0;
    virtual QString SEARCH() const = 0;
    virtual QString SAVE_CHANGES() const = 0;
    virtual QString SUCCESSFULLY_SAVED() const = 0;
    virtual QString SETTINGS() const = 0;
    virtual QString LANGUAGE() const = 0;
    virtual QString RESET_TUTORIAL() const = 0;
    virtual QString SHARE() const = 0;
    virtual QString SHARING_SUCCESSFUL() const = 0;
    virtual QString SHARING_UNSUCCESSFUL() const = 0;

    // Rating
    virtual QString RATING() const = 0;
    virtual QString THANK_YOU_FOR_RATING() const = 0;
    virtual QString PLEASE_LOGIN_TO_RATE() const = 0;
    // The confirmation question for a rating given as text ("Send rating 4?").
    virtual QString SEND_RATING_(const QString& rating) const = 0;
    // The service did not take the rating (no connection, a refusal).
    virtual QString RATING_NOT_SENT() const = 0;

    // Offline: what the detail and the map say while the service cannot be reached
    virtual QString TRY_AGAIN() const = 0;
    // Over a company's detail shown from the stored list, without its current hours and news.
    virtual QString OFFLINE_STORED_RECORD() const = 0;
    // The service answered, and knows no such company.
    virtual QString COMPANY_NOT_FOUND() const = 0;
    virtual QString MAP_OFFLINE() const = 0;
    virtual QString MAP_OFFLINE_HINT() const = 0;

    // Login and account
    virtual QString LOGIN() const = 0;
    virtual QString LOGOUT() const = 0;
    virtual QString EMAIL() const = 0;
    virtual QString PASSWORD() const = 0;
    virtual QString FORGOTTEN_PASSWORD() const = 0;
    virtual QString WRONG_LOGIN_CREDENTIALS() const = 0;
    virtual QString FACEBOOK_LOGIN() const = 0;
    virtual QString FACEBOOK_LOGIN_SUCCESSFUL() const = 0;
    virtual QString CHANGE_PASSWORD() const = 0;
    virtual QString CURRENT_PASSWORD() const = 0;
    virtual QString NEW_PASSWORD() const = 0;
    virtual QString NEW_PASSWORD_REPEAT() const = 0;
    virtual QString NEW_PASSWORDS_DONT_MATCH() const = 0;
    virtual QString WRONG_CURRENT_PASSWORD() const = 0;
    virtual QString PASSWORD_CHANGE_SUCCESSFUL() const = 0;
    virtual QString PASSWORD_CHANGE_NOT_SUCCESSFUL() const = 0;

    // Registration
    virtual QString REGISTRATION() const = 0;
    virtual QString FIRST_NAME() const = 0;
    virtual QString SURNAME() const = 0;
    virtual QString DOWNLOAD_TERMS_CONDITIONS() const = 0;
    virtual QString AGREE_TERMS_CONDITIONS() const = 0;
    virtual QString TERMS_AND_CONDITIONS_DISCLAMER() const = 0;
    virtual QString FILL_ALL_FIELDS() const = 0;
    virtual QString REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_NOT_ASSIGNED() const = 0;
    virtual QString REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_ASSIGNED() const = 0;
    virtual QString REGISTRATION_UNSUCCESSFUL_USER_EXISTS() const = 0;
    // The failure text followed by the service's reply value.
    virtual QString REGISTRATION_UNSUCCESSFUL_ERROR_(const QString& error) const = 0;

    // Following and news
    virtual QString NEWS() const = 0;
    virtual QString FOLLOW_SOME_HEADER() const = 0;
    virtual QString FOLLOW_SOME_TEXT() const = 0;
    virtual QString FOLLOWING() const = 0;

    // Company editing
    virtual QString ADD_COMPANY() const = 0;
    virtual QString MY_COMPANIES() const = 0;
    virtual QString COMPANY_NAME() const = 0;
    virtual QString DESCRIPTION() const = 0;
    virtual QString ICO() const = 0;
    virtual QString BASIC_INFORMATION() const = 0;
    virtual QString CONTACTS() const = 0;
    virtual QString PHONE_NUMBER() const = 0;
    virtual QString URL() const = 0;
    virtual QString ADDRESS_GPS() const = 0;
    virtual QString STREET() const = 0;
    virtual QString CITY() const = 0;
    virtual QString ZIP() const = 0;
    virtual QString REFRESH_GPS() const = 0;
    virtual QString GPS_DISCLAIMER() const = 0;
    virtual QString LATITUDE() const = 0;
    virtual QString LONGITUDE() const = 0;
    virtual QString SOCIAL_MEDIA() const = 0;
    virtual QString SOCIAL_MEDIA_DISCLAIMER() const = 0;
    virtual QString OPENING_HOURS() const = 0;
    virtual QString MONDAY() const = 0;
    virtual QString TUESDAY() const = 0;
    virtual QString WEDNESDAY() const = 0;
    virtual QString THURSDAY() const = 0;
    virtual QString FRIDAY() const = 0;
    virtual QString SATURDAY() const = 0;
    virtual QString SUNDAY() const = 0;
    virtual QString FROM() const = 0;
    virtual QString UNTIL() const = 0;
    virtual QString CLOSED() const = 0;
    virtual QString CURRENT_OFFER() const = 0;
    virtual QString JOB_OFFERS() const = 0;
    virtual QString JOB_OFFERS_ONLY() const = 0;
    virtual QString PROFILE_PICTURE() const = 0;
    virtual QString GALLERY() const = 0;
    virtual QString CAMERA() const = 0;
    virtual QString PROCESSING_IMAGE() const = 0;
    virtual QString UPLOADING() const = 0;
    // A chosen picture that cannot be read (not a picture, or damaged).
    virtual QString PICTURE_NOT_READ() const = 0;

    // Browsing: the open-now line, ratings, search and list ends
    virtual QString OPEN_NOW() const = 0;
    virtual QString CLOSED_NOW() const = 0;
    virtual QString CLOSES_AT_(const QString& time) const = 0;
    virtual QString OPENS_AT_(const QString& time) const = 0;
    virtual QString OPENS_TOMORROW_AT_(const QString& time) const = 0;
    // `day` 0 (Monday) to 6.
    virtual QString OPENS_ON_AT_(int day, const QString& time) const = 0;
    virtual QString NO_RATINGS_YET() const = 0;
    virtual QString RATINGS_COUNT_(int count) const = 0;
    virtual QString SEARCH_PLACEHOLDER() const = 0;
    virtual QString NOTHING_FOUND() const = 0;
    // What may help after a search that found nothing: without and with the jobs-only filter.
    virtual QString NOTHING_FOUND_HINT() const = 0;
    virtual QString NOTHING_FOUND_JOBS_ONLY_HINT() const = 0;
    virtual QString LIST_END() const = 0;
    // Under the wordmark of the launch picture.
    virtual QString TAGLINE() const = 0;

    // Outcomes of the owner's requests: why one did not go through
    virtual QString NOTIFICATION_NOT_SENT() const = 0;
    virtual QString PREMIUM_NOT_ACTIVE() const = 0;
    virtual QString MESSAGE_LIMIT_REACHED() const = 0;
    // When the next message can go, as "HH:mm" (or a date and time).
    virtual QString NEXT_MESSAGE_AT_(const QString& time) const = 0;
    virtual QString NEXT_MESSAGE_TOMORROW_AT_(const QString& time) const = 0;
    virtual QString NOT_ALLOWED() const = 0;
    virtual QString SERVICE_UNAVAILABLE() const = 0;
    virtual QString REQUEST_REFUSED() const = 0;
    virtual QString REPLY_NOT_UNDERSTOOD() const = 0;

    // Messages to followers
    virtual QString NOTIFY() const = 0;
    virtual QString NOTIFY_FOLLOWERS() const = 0;
    virtual QString NOTIFICATION() const = 0;
    virtual QString NOTIFICATION_SENT() const = 0;
    virtual QString SEND_NOTIFICATION() const = 0;
    virtual QString SENDING_NOTIFICATION() const = 0;
    virtual QString NOTIFICATION_TEXT() const = 0;
    virtual QString NOTIFICATION_DISCLAIMER() const = 0;
    virtual QString MESSAGE_WITHOUT_TEXT() const = 0;

    // Premium
    virtual QString PREMIUM() const = 0;
    virtual QString ACTIVATE_PREMIUM() const = 0;
    // The premium line of the edit hub, followed by the premium end date as text.
    virtual QString PREMIUM_ACTIVE_UNTIL_(const QString& date) const = 0;
    virtual QString HIDDEN_BY_OPERATOR_(const QString& reason) const = 0;
    virtual QString PREMIUM_ACTIVATION_DISCLAIMER() const = 0;
    virtual QString PREMIUM_THANK_YOU() const = 0;
    virtual QString PREMIUM_RESPONSE() const = 0;
    virtual QString PREMIUM_10DAYS_ACTIVATED() const = 0;

    // Tutorial
    virtual QString TUT_SEARCH_1() const = 0;
    virtual QString TUT_SEARCH_2() const = 0;
    virtual QString TUT_MAP_1() const = 0;
    virtual QString TUT_MAP_2() const = 0;
    virtual QString TUT_FAV_1() const = 0;
    virtual QString TUT_FAV_2() const = 0;
    virtual QString TUT_NOTIF_1() const = 0;
    virtual QString TUT_NOTIF_2() const = 0;
    virtual QString TUT_COMP_1() const = 0;
    virtual QString TUT_COMP_2() const = 0;

    // Account deletion
    virtual QString DELETE_ACCOUNT() const = 0;
    virtual QString DELETE_ACCOUNT_QUESTION() const = 0;
    virtual QString DELETE_COMPANIES_TOO() const = 0;
    virtual QString COMPANIES_GO_WITH_ACCOUNT() const = 0;
    virtual QString COMPANIES_GO_TO_OPERATOR() const = 0;
    virtual QString CONFIRM_WITH_PASSWORD() const = 0;
    virtual QString CONFIRM_WITH_FACEBOOK() const = 0;
    virtual QString CANCEL() const = 0;
    virtual QString ACCOUNT_DELETED() const = 0;
    virtual QString ACCOUNT_NO_LONGER_EXISTS() const = 0;
    virtual QString WRONG_FACEBOOK_ACCOUNT() const = 0;
    virtual QString LOG_IN_AGAIN_TO_DELETE() const = 0;

    // What a screen reader says of the controls that show no text of their own
    virtual QString BACK() const = 0;
    virtual QString MENU() const = 0;
    virtual QString CLOSE_MENU() const = 0;
    virtual QString CLEAR_SEARCH() const = 0;
    virtual QString SCROLL_TO_TOP() const = 0;
    virtual QString LIST_VIEW() const = 0;
    virtual QString MAP_VIEW() const = 0;
    virtual QString CALL() const = 0;
    virtual QString WRITE_EMAIL() const = 0;
    virtual QString OPEN_WEB() const = 0;
    virtual QString OPEN_ON_(const QString& network) const = 0;
    virtual QString SHOW_ON_MAP() const = 0;
    virtual QString FOLLOW() const = 0;
    virtual QString FOLLOWED() const = 0;
    virtual QString RATED_OF_(const QString& score) const = 0;
    virtual QString RATE_OF_(int stars) const = 0;
    virtual QString ENLARGE_PICTURE() const = 0;
    virtual QString HOME() const = 0;
    virtual QString FAVORITES() const = 0;
    virtual QString ACCOUNT() const = 0;
    virtual QString REFRESH() const = 0;
    virtual QString FAVORITES_MAP() const = 0;
};
