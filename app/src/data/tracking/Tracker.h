/*
 * Gives the app one shared object for sending analytics events, together with the texts those
 * events are built from. A caller takes the instance, picks an event constant, puts values under
 * the property key constants in a JSON object and passes both to track(). The object has no fields
 * of its own, so no call depends on an earlier one, and an event is either handed on at once or
 * lost.
 */
#pragma once

#include <QJsonObject>
#include <QString>

// The one way analytics events leave the app: over the installed analytics client. The event names and
// property keys are the ones the analytics project knows; callers use these constants.
class Tracker {
public:
    // Created on the first call and kept until the program ends; callers hold a reference and must
    // not delete it.
    static Tracker& sharedInstance();

    // Sends `event` with `properties`. A property whose key names a password, token or hash is dropped:
    // credentials never go to analytics.
    void track(const QString& event, const QJsonObject& properties = {});

    // Events
    static inline const QString SESSION_START = QStringLiteral("Session Start");
    // The text is what gets sent, not the constant's name: a constant can be renamed freely, but a
    // changed text arrives as a different event. Capitals vary from one text to the next and have
    // to stay as they are.
    static inline const QString SESSION_END = QStringLiteral("Session End");
    static inline const QString CREDENTIALS_LOGIN_SUCCESSFUL = QStringLiteral("Credentials login successful");
    static inline const QString FACEBOOK_LOGIN_SUCCESSFUL = QStringLiteral("Facebook login successful");
    // The credential filter in track() looks at property keys only, so the "Pass" in this event
    // name does not stop it.
    static inline const QString PASSWORD_CHANGED = QStringLiteral("Password changed");
    static inline const QString PASSWORD_CHANGE_ERROR = QStringLiteral("Password change error");
    static inline const QString RATING_ADDED = QStringLiteral("Rating added");
    static inline const QString RATING_LOGGED_OUT = QStringLiteral("Rating logged out");
    static inline const QString SEARCH = QStringLiteral("Search");
    static inline const QString LIST_REFRESHED = QStringLiteral("List Refreshed");
    static inline const QString LIST_EXTENDED = QStringLiteral("List Extended");
    static inline const QString DETAIL_DISPLAYED = QStringLiteral("Detail Displayed");
    static inline const QString FAVORITE_ADDED = QStringLiteral("Favorite added");
    static inline const QString FAVORITE_REMOVED = QStringLiteral("Favorite removed");
    static inline const QString FULLSCREEN_IMAGE_OPENED = QStringLiteral("Fullscreen image opened");
    static inline const QString MAP_PIN_CLICKED = QStringLiteral("Map Pin Clicked");
    static inline const QString SHARE_BUTTON_CLICKED = QStringLiteral("Share Button Clicked");
    static inline const QString SHARING_SUCCESSFUL = QStringLiteral("Sharing successful");
    static inline const QString SHARING_UNSUCCESSFUL = QStringLiteral("Sharing unsuccessful");
    static inline const QString PREMIUM_SCREEN_DISPLAYED = QStringLiteral("Premium screen displayed");
    static inline const QString ACTIVATE_PREMIUM_BUTTON_CLICKED =
        QStringLiteral("Activate premium button clicked");
    static inline const QString PAYMENT_ALERT_ACCEPTED = QStringLiteral("Payment alert accepted");
    static inline const QString PAYMENT_ALERT_REJECTED = QStringLiteral("Payment alert rejected");
    static inline const QString REGISTERED_WITH_COMPANY = QStringLiteral("Registered with company");
    static inline const QString REGISTERED_WITHOUT_COMPANY = QStringLiteral("Registered without company");
    static inline const QString VOP_CLICKED = QStringLiteral("VOP Clicked");

    // Property keys
    static inline const QString USER_EMAIL = QStringLiteral("user email");
    // A new key must not contain "pass", "token" or "hash", even inside a longer word, or track()
    // drops the property with only a warning in the log. The keys in this group contain none of
    // them.
    static inline const QString COMPANY_ID = QStringLiteral("company id");
    static inline const QString COMPANY_NAME = QStringLiteral("company name");
    static inline const QString RATING = QStringLiteral("rating");
    static inline const QString FULLTEXT = QStringLiteral("fulltext");

private:
    // Private, so that code outside the class goes through sharedInstance().
    Tracker() = default;
};
