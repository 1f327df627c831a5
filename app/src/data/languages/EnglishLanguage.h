#pragma once

#include "data/languages/ILanguage.h"

// The English table; it also serves while no language is decided.
class EnglishLanguage final : public ILanguage {
public:
    QString toString() const override;
    void setAsCurrent() const override;

    // General and alert titles
    QString YES() const override;
    QString NO() const override;
    QString OK() const override;
    QString SUCCESS() const override;
    QString ERROR() const override;
    QString FAILED() const override;
    QString WAIT() const override;
    QString PROCESSING_PREVIOUS_REQUEST() const override;
    QString SERVER_ERROR() const override;
    QString THANK_YOU() const override;
    QString VERSION() const override;
    QString DETAIL() const override;
    QString HIDE() const override;
    QString CLOSE() const override;
    QString SEARCH() const override;
    QString SAVE_CHANGES() const override;
    QString SUCCESSFULLY_SAVED() const override;
    QString SETTINGS() const override;
    QString LANGUAGE() const override;
    QString RESET_TUTORIAL() const override;
    QString SHARE() const override;
    QString SHARING_SUCCESSFUL() const override;
    QString SHARING_UNSUCCESSFUL() const override;

    // Rating
    QString RATING() const override;
    QString THANK_YOU_FOR_RATING() const override;
    QString PLEASE_LOGIN_TO_RATE() const override;
    QString SEND_RATING_(const QString& rating) const override;
    QString RATING_NOT_SENT() const override;

    // Offline
    QString TRY_AGAIN() const override;
    QString OFFLINE_STORED_RECORD() const override;
    QString COMPANY_NOT_FOUND() const override;
    QString MAP_OFFLINE() const override;
    QString MAP_OFFLINE_HINT() const override;

    // Login and account
    QString LOGIN() const override;
    QString LOGOUT() const override;
    QString EMAIL() const override;
    QString PASSWORD() const override;
    QString FORGOTTEN_PASSWORD() const override;
    QString WRONG_LOGIN_CREDENTIALS() const override;
    QString FACEBOOK_LOGIN() const override;
    QString FACEBOOK_LOGIN_SUCCESSFUL() const override;
    QString CHANGE_PASSWORD() const override;
    QString CURRENT_PASSWORD() const override;
    QString NEW_PASSWORD() const override;
    QString NEW_PASSWORD_REPEAT() const override;
    QString NEW_PASSWORDS_DONT_MATCH() const override;
    QString WRONG_CURRENT_PASSWORD() const override;
    QString PASSWORD_CHANGE_SUCCESSFUL() const override;
    QString PASSWORD_CHANGE_NOT_SUCCESSFUL() const override;

    // Registration
    QString REGISTRATION() const override;
    QString FIRST_NAME() const override;
    QString SURNAME() const override;
    QString DOWNLOAD_TERMS_CONDITIONS() const override;
    QString AGREE_TERMS_CONDITIONS() const override;
    QString TERMS_AND_CONDITIONS_DISCLAMER() const override;
    QString FILL_ALL_FIELDS() const override;
    QString REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_NOT_ASSIGNED() const override;
    QString REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_ASSIGNED() const override;
    QString REGISTRATION_UNSUCCESSFUL_USER_EXISTS() const override;
    QString REGISTRATION_UNSUCCESSFUL_ERROR_(const QString& error) const override;

    // Following and news
    QString NEWS() const override;
    QString FOLLOW_SOME_HEADER() const override;
    QString FOLLOW_SOME_TEXT() const override;
    QString FOLLOWING() const override;

    // Company editing
    QString ADD_COMPANY() const override;
    QString MY_COMPANIES() const override;
    QString COMPANY_NAME() const override;
    QString DESCRIPTION() const override;
    QString ICO() const override;
    QString BASIC_INFORMATION() const override;
    QString CONTACTS() const override;
    QString PHONE_NUMBER() const override;
    QString URL() const override;
    QString ADDRESS_GPS() const override;
    QString STREET() const override;
    QString CITY() const override;
    QString ZIP() const override;
    QString REFRESH_GPS() const override;
    QString GPS_DISCLAIMER() const override;
    QString LATITUDE() const override;
    QString LONGITUDE() const override;
    QString SOCIAL_MEDIA() const override;
    QString SOCIAL_MEDIA_DISCLAIMER() const override;
    QString OPENING_HOURS() const override;
    QString MONDAY() const override;
    QString TUESDAY() const override;
    QString WEDNESDAY() const override;
    QString THURSDAY() const override;
    QString FRIDAY() const override;
    QString SATURDAY() const override;
    QString SUNDAY() const override;
    QString FROM() const override;
    QString UNTIL() const override;
    QString CLOSED() const override;
    QString CURRENT_OFFER() const override;
    QString JOB_OFFERS() const override;
    QString JOB_OFFERS_ONLY() const override;
    QString PROFILE_PICTURE() const override;
    QString GALLERY() const override;
    QString CAMERA() const override;
    QString PROCESSING_IMAGE() const override;
    QString UPLOADING() const override;
    QString PICTURE_NOT_READ() const override;

    // Messages to followers
    QString NOTIFY() const override;
    QString NOTIFY_FOLLOWERS() const override;
    QString NOTIFICATION() const override;
    QString NOTIFICATION_SENT() const override;
    QString SEND_NOTIFICATION() const override;
    QString SENDING_NOTIFICATION() const override;
    QString NOTIFICATION_TEXT() const override;
    QString NOTIFICATION_DISCLAIMER() const override;
    QString MESSAGE_WITHOUT_TEXT() const override;

    // Premium
    QString PREMIUM() const override;
    QString ACTIVATE_PREMIUM() const override;
    QString PREMIUM_ACTIVE_UNTIL_(const QString& date) const override;
    QString HIDDEN_BY_OPERATOR_(const QString& reason) const override;
    QString PREMIUM_ACTIVATION_DISCLAIMER() const override;
    QString PREMIUM_THANK_YOU() const override;
    QString PREMIUM_RESPONSE() const override;
    QString PREMIUM_10DAYS_ACTIVATED() const override;

    // Tutorial
    QString TUT_SEARCH_1() const override;
    QString TUT_SEARCH_2() const override;
    QString TUT_MAP_1() const override;
    QString TUT_MAP_2() const override;
    QString TUT_FAV_1() const override;
    QString TUT_FAV_2() const override;
    QString TUT_NOTIF_1() const override;
    QString TUT_NOTIF_2() const override;
    QString TUT_COMP_1() const override;
    QString TUT_COMP_2() const override;

    // Browsing: the open-now line, ratings, search and list ends
    QString OPEN_NOW() const override;
    QString CLOSED_NOW() const override;
    QString CLOSES_AT_(const QString& time) const override;
    QString OPENS_AT_(const QString& time) const override;
    QString OPENS_TOMORROW_AT_(const QString& time) const override;
    // `day` 0 (Monday) to 6.
    QString OPENS_ON_AT_(int day, const QString& time) const override;
    QString NO_RATINGS_YET() const override;
    QString RATINGS_COUNT_(int count) const override;
    QString SEARCH_PLACEHOLDER() const override;
    QString NOTHING_FOUND() const override;
    QString NOTHING_FOUND_HINT() const override;
    QString NOTHING_FOUND_JOBS_ONLY_HINT() const override;
    QString LIST_END() const override;
    QString TAGLINE() const override;

    // Outcomes of the owner's requests
    QString NOTIFICATION_NOT_SENT() const override;
    QString PREMIUM_NOT_ACTIVE() const override;
    QString MESSAGE_LIMIT_REACHED() const override;
    QString NEXT_MESSAGE_AT_(const QString& time) const override;
    QString NEXT_MESSAGE_TOMORROW_AT_(const QString& time) const override;
    QString NOT_ALLOWED() const override;
    QString SERVICE_UNAVAILABLE() const override;
    QString REQUEST_REFUSED() const override;
    QString REPLY_NOT_UNDERSTOOD() const override;

    // Account deletion
    QString DELETE_ACCOUNT() const override;
    QString DELETE_ACCOUNT_QUESTION() const override;
    QString DELETE_COMPANIES_TOO() const override;
    QString COMPANIES_GO_WITH_ACCOUNT() const override;
    QString COMPANIES_GO_TO_OPERATOR() const override;
    QString CONFIRM_WITH_PASSWORD() const override;
    QString CONFIRM_WITH_FACEBOOK() const override;
    QString CANCEL() const override;
    QString ACCOUNT_DELETED() const override;
    QString ACCOUNT_NO_LONGER_EXISTS() const override;
    QString WRONG_FACEBOOK_ACCOUNT() const override;
    QString LOG_IN_AGAIN_TO_DELETE() const override;

    // What a screen reader says of the controls that show no text of their own
    QString BACK() const override;
    QString MENU() const override;
    QString CLOSE_MENU() const override;
    QString CLEAR_SEARCH() const override;
    QString SCROLL_TO_TOP() const override;
    QString LIST_VIEW() const override;
    QString MAP_VIEW() const override;
    QString CALL() const override;
    QString WRITE_EMAIL() const override;
    QString OPEN_WEB() const override;
    QString OPEN_ON_(const QString& network) const override;
    QString SHOW_ON_MAP() const override;
    QString FOLLOW() const override;
    QString FOLLOWED() const override;
    QString RATED_OF_(const QString& score) const override;
    QString RATE_OF_(int stars) const override;
    QString ENLARGE_PICTURE() const override;
    QString HOME() const override;
    QString FAVORITES() const override;
    QString ACCOUNT() const override;
    QString REFRESH() const override;
    QString FAVORITES_MAP() const override;
};
