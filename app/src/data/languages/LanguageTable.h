#pragma once

#include <QString>
#include <array>

// One text of a language's table. It has no empty default, so a table that leaves a key out does not
// compile.
struct LanguageText {
    LanguageText(QString text)
        : text(std::move(text))
    {
    }

    QString text;
};

// Every text of one language, one field per key of ILanguage, in its order. A key that builds its text
// around an argument holds a template: %1 stands for the argument.
struct LanguageTable {
    // The language's name in itself.
    LanguageText name;

    // General and alert titles
    LanguageText YES;
    LanguageText NO;
    LanguageText OK;
    LanguageText SUCCESS;
    LanguageText ERROR;
    LanguageText FAILED;
    LanguageText WAIT;
    LanguageText PROCESSING_PREVIOUS_REQUEST;
    LanguageText SERVER_ERROR;
    LanguageText THANK_YOU;
    LanguageText VERSION;
    LanguageText DETAIL;
    LanguageText HIDE;
    LanguageText CLOSE;
    LanguageText SEARCH;
    LanguageText SAVE_CHANGES;
    LanguageText SUCCESSFULLY_SAVED;
    LanguageText SETTINGS;
    LanguageText LANGUAGE;
    LanguageText RESET_TUTORIAL;
    LanguageText SHARE;
    LanguageText SHARING_SUCCESSFUL;
    LanguageText SHARING_UNSUCCESSFUL;

    // Rating
    LanguageText RATING;
    LanguageText THANK_YOU_FOR_RATING;
    LanguageText PLEASE_LOGIN_TO_RATE;
    LanguageText SEND_RATING_; // %1: the rating
    LanguageText RATING_NOT_SENT;

    // Offline: what the detail and the map say while the service cannot be reached
    LanguageText TRY_AGAIN;
    LanguageText OFFLINE_STORED_RECORD;
    LanguageText COMPANY_NOT_FOUND;
    LanguageText MAP_OFFLINE;
    LanguageText MAP_OFFLINE_HINT;
    LanguageText OFFLINE;
    LanguageText OFFLINE_LIST_FROM_; // %1: the time the list was loaded

    // Login and account
    LanguageText LOGIN;
    LanguageText LOGOUT;
    LanguageText EMAIL;
    LanguageText PASSWORD;
    LanguageText FORGOTTEN_PASSWORD;
    LanguageText WRONG_LOGIN_CREDENTIALS;
    LanguageText FACEBOOK_LOGIN;
    LanguageText FACEBOOK_LOGIN_SUCCESSFUL;
    LanguageText CHANGE_PASSWORD;
    LanguageText CURRENT_PASSWORD;
    LanguageText NEW_PASSWORD;
    LanguageText NEW_PASSWORD_REPEAT;
    LanguageText NEW_PASSWORDS_DONT_MATCH;
    LanguageText WRONG_CURRENT_PASSWORD;
    LanguageText PASSWORD_CHANGE_SUCCESSFUL;
    LanguageText PASSWORD_CHANGE_NOT_SUCCESSFUL;

    // Registration
    LanguageText REGISTRATION;
    LanguageText FIRST_NAME;
    LanguageText SURNAME;
    LanguageText DOWNLOAD_TERMS_CONDITIONS;
    LanguageText AGREE_TERMS_CONDITIONS;
    LanguageText TERMS_AND_CONDITIONS_DISCLAMER;
    LanguageText FILL_ALL_FIELDS;
    LanguageText REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_NOT_ASSIGNED;
    LanguageText REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_ASSIGNED;
    LanguageText REGISTRATION_UNSUCCESSFUL_USER_EXISTS;
    LanguageText REGISTRATION_UNSUCCESSFUL_ERROR_; // %1: the service's reply value

    // Following and news
    LanguageText NEWS;
    LanguageText FOLLOW_SOME_HEADER;
    LanguageText FOLLOW_SOME_TEXT;
    LanguageText FOLLOWING;

    // Company editing
    LanguageText ADD_COMPANY;
    LanguageText MY_COMPANIES;
    LanguageText COMPANY_NAME;
    LanguageText DESCRIPTION;
    LanguageText ICO;
    LanguageText BASIC_INFORMATION;
    LanguageText CONTACTS;
    LanguageText PHONE_NUMBER;
    LanguageText URL;
    LanguageText ADDRESS_GPS;
    LanguageText STREET;
    LanguageText CITY;
    LanguageText ZIP;
    LanguageText REFRESH_GPS;
    LanguageText GPS_DISCLAIMER;
    LanguageText LATITUDE;
    LanguageText LONGITUDE;
    LanguageText SOCIAL_MEDIA;
    LanguageText SOCIAL_MEDIA_DISCLAIMER;
    LanguageText OPENING_HOURS;
    LanguageText MONDAY;
    LanguageText TUESDAY;
    LanguageText WEDNESDAY;
    LanguageText THURSDAY;
    LanguageText FRIDAY;
    LanguageText SATURDAY;
    LanguageText SUNDAY;
    LanguageText FROM;
    LanguageText UNTIL;
    LanguageText CLOSED;
    LanguageText CURRENT_OFFER;
    LanguageText JOB_OFFERS;
    LanguageText JOB_OFFERS_ONLY;
    LanguageText PROFILE_PICTURE;
    LanguageText GALLERY;
    LanguageText CAMERA;
    LanguageText PROCESSING_IMAGE;
    LanguageText UPLOADING;
    LanguageText PICTURE_NOT_READ;

    // Browsing: the open-now line, ratings, search and list ends
    LanguageText OPEN_NOW;
    LanguageText CLOSED_NOW;
    LanguageText CLOSES_AT_;                   // %1: the time
    LanguageText OPENS_AT_;                    // %1: the time
    LanguageText OPENS_TOMORROW_AT_;           // %1: the time
    LanguageText OPENS_ON_AT_;                 // %1: the day (OPENS_ON_DAYS), %2: the time
    std::array<LanguageText, 7> OPENS_ON_DAYS; // Monday to Sunday, as OPENS_ON_AT_ puts them
    LanguageText NO_RATINGS_YET;
    LanguageText RATINGS_COUNT_ONE; // One rating
    LanguageText RATINGS_COUNT_;    // %1: the count, when it is not one
    LanguageText SEARCH_PLACEHOLDER;
    LanguageText NOTHING_FOUND;
    LanguageText NOTHING_FOUND_HINT;
    LanguageText NOTHING_FOUND_JOBS_ONLY_HINT;
    LanguageText LIST_END;
    LanguageText TAGLINE;

    // Outcomes of the owner's requests: why one did not go through
    LanguageText NOTIFICATION_NOT_SENT;
    LanguageText PREMIUM_NOT_ACTIVE;
    LanguageText MESSAGE_LIMIT_REACHED;
    LanguageText NEXT_MESSAGE_AT_;          // %1: the time
    LanguageText NEXT_MESSAGE_TOMORROW_AT_; // %1: the time
    LanguageText NOT_ALLOWED;
    LanguageText SERVICE_UNAVAILABLE;
    LanguageText REQUEST_REFUSED;
    LanguageText REPLY_NOT_UNDERSTOOD;

    // Messages to followers
    LanguageText NOTIFY;
    LanguageText NOTIFY_FOLLOWERS;
    LanguageText NOTIFICATION;
    LanguageText NOTIFICATION_SENT;
    LanguageText SEND_NOTIFICATION;
    LanguageText SENDING_NOTIFICATION;
    LanguageText NOTIFICATION_TEXT;
    LanguageText NOTIFICATION_DISCLAIMER;
    LanguageText MESSAGE_WITHOUT_TEXT;

    // Premium
    LanguageText PREMIUM;
    LanguageText ACTIVATE_PREMIUM;
    LanguageText PREMIUM_ACTIVE_UNTIL_; // %1: the date
    LanguageText HIDDEN_BY_OPERATOR_;   // %1: the operator's reason
    LanguageText PREMIUM_ACTIVATION_DISCLAIMER;
    LanguageText PREMIUM_THANK_YOU;
    LanguageText PREMIUM_RESPONSE;
    LanguageText PREMIUM_10DAYS_ACTIVATED;

    // Tutorial
    LanguageText TUT_SEARCH_1;
    LanguageText TUT_SEARCH_2;
    LanguageText TUT_MAP_1;
    LanguageText TUT_MAP_2;
    LanguageText TUT_FAV_1;
    LanguageText TUT_FAV_2;
    LanguageText TUT_NOTIF_1;
    LanguageText TUT_NOTIF_2;
    LanguageText TUT_COMP_1;
    LanguageText TUT_COMP_2;

    // Account deletion
    LanguageText DELETE_ACCOUNT;
    LanguageText DELETE_ACCOUNT_QUESTION;
    LanguageText DELETE_COMPANIES_TOO;
    LanguageText COMPANIES_GO_WITH_ACCOUNT;
    LanguageText COMPANIES_GO_TO_OPERATOR;
    LanguageText CONFIRM_WITH_PASSWORD;
    LanguageText CONFIRM_WITH_FACEBOOK;
    LanguageText CANCEL;
    LanguageText ACCOUNT_DELETED;
    LanguageText ACCOUNT_NO_LONGER_EXISTS;
    LanguageText WRONG_FACEBOOK_ACCOUNT;
    LanguageText LOG_IN_AGAIN_TO_DELETE;

    // What a screen reader says of the controls that show no text of their own
    LanguageText BACK;
    LanguageText MENU;
    LanguageText CLOSE_MENU;
    LanguageText CLEAR_SEARCH;
    LanguageText SCROLL_TO_TOP;
    LanguageText LIST_VIEW;
    LanguageText MAP_VIEW;
    LanguageText CALL;
    LanguageText WRITE_EMAIL;
    LanguageText OPEN_WEB;
    LanguageText OPEN_ON_; // %1: the social network
    LanguageText SHOW_ON_MAP;
    LanguageText FOLLOW;
    LanguageText FOLLOWED;
    LanguageText RATED_OF_; // %1: the score
    LanguageText RATE_OF_;  // %1: the stars
    LanguageText ENLARGE_PICTURE;
    LanguageText HOME;
    LanguageText FAVORITES;
    LanguageText ACCOUNT;
    LanguageText REFRESH;
    LanguageText FAVORITES_MAP;

    // Search extras: recent searches, open now, search on the map
    LanguageText RECENT_SEARCHES;
    LanguageText REMOVE_RECENT_SEARCH;
    LanguageText CLEAR_RECENT_SEARCHES;
    LanguageText RECENT_SEARCHES_CLEARED;
    LanguageText OPEN_NOW_ONLY;
    LanguageText NOTHING_FOUND_OPEN_NOW_HINT;
    LanguageText NOTHING_OPEN_NOW;
    LanguageText SHOW_CLOSED_TOO;
    LanguageText SEARCH_THIS_AREA;
};
