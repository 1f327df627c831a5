/*
 * Supplies the English wording as one constant LanguageTable, under the same keys as the Czech
 * one, and pairs it with the setter that makes English current. An accessor of ILanguage reads a
 * field of this table and, for the keys ending in an underscore, puts the caller's value in place
 * of %1 or %2. Which language is shown is not decided here: the constructor only hands the table
 * and the setter to the base, and a later setAsCurrent() calls the setter. The texts are fixed
 * once built, so changing the language means reading from another table, not altering this one.
 */
#include "data/languages/EnglishLanguage.h"

#include "data/languages/L.h"

using namespace Qt::StringLiterals;

// What makes this object English is the pair of arguments: the table that the inherited accessors
// read and the function that setAsCurrent() calls. The class adds no state and overrides nothing,
// so a further language needs the same three parts: a table, a setter in L and a constructor
// joining them. The call to table() also builds the texts if nobody has asked for them yet, so the
// base never holds a reference to an unfinished table.
EnglishLanguage::EnglishLanguage()
    : ILanguage(table(), &L::setEnglish)
{
}

// Being static, this gives access to the English texts without an object and without touching
// which language is current. The first call builds the whole table and later calls return the same
// one, so texts from two calls belong to one table. Nothing falls back from one language to the
// other: a text changed or added here has no effect on the Czech table, which has to be edited by
// itself.
const LanguageTable& EnglishLanguage::table()
{
    // Several keys share one English text and still have to stay apart, because Czech tells them
    // apart: FOLLOWING and FOLLOWED are both "Following" here but "Sledované firmy" and
    // "Sledováno" there, and NOTIFY and SEND_NOTIFICATION differ in the same way.
    // RATINGS_COUNT_ONE exists for the English singular: 1 gives "1 rating", 3 gives "3 ratings".
    // OPENS_ON_DAYS repeats the plain day names, since English needs no other form after "opens",
    // yet it must keep its seven entries from Monday to Sunday, as it is read by index.
    static const LanguageTable texts{
        .name = u"English"_s,
        // General and alert titles
        .YES = u"Yes"_s,
        .NO = u"No"_s,
        .OK = u"OK"_s,
        .SUCCESS = u"Success"_s,
        .ERROR = u"Error"_s,
        .FAILED = u"Failed"_s,
        .WAIT = u"Wait"_s,
        .PROCESSING_PREVIOUS_REQUEST = u"Processing previous request"_s,
        .SERVER_ERROR = u"No Internet connection"_s,
        .THANK_YOU = u"Thank you"_s,
        .VERSION = u"Version"_s,
        .DETAIL = u"Detail"_s,
        .HIDE = u"Hide"_s,
        .CLOSE = u"Close"_s,
        .SEARCH = u"Search"_s,
        .SAVE_CHANGES = u"Save changes"_s,
        .SUCCESSFULLY_SAVED = u"Successfully saved"_s,
        .SETTINGS = u"Settings"_s,
        .LANGUAGE = u"Language"_s,
        .RESET_TUTORIAL = u"Show tutorial"_s,
        .SHARE = u"Share"_s,
        .SHARING_SUCCESSFUL = u"Sharing successful"_s,
        .SHARING_UNSUCCESSFUL = u"Sharing unsuccessful"_s,
        // Rating
        .RATING = u"Rating"_s,
        .THANK_YOU_FOR_RATING = u"Thank you for rating"_s,
        .PLEASE_LOGIN_TO_RATE = u"Please login to rate"_s,
        .SEND_RATING_ = u"Send rating %1?"_s,
        .RATING_NOT_SENT = u"The rating could not be sent"_s,
        // Offline: what the detail and the map say while the service cannot be reached
        .TRY_AGAIN = u"Try again"_s,
        .OFFLINE_STORED_RECORD = u"Offline – details from the stored list"_s,
        .COMPANY_NOT_FOUND = u"This company could not be found."_s,
        .MAP_OFFLINE = u"The map cannot be loaded now"_s,
        .MAP_OFFLINE_HINT = u"It loads by itself once the connection is back."_s,
        .OFFLINE = u"Offline"_s,
        .OFFLINE_LIST_FROM_ = u"Offline – list from %1"_s,
        // Login and account
        .LOGIN = u"Log in"_s,
        .LOGOUT = u"Log out"_s,
        .EMAIL = u"Email"_s,
        .PASSWORD = u"Password"_s,
        .FORGOTTEN_PASSWORD = u"Forgot password?"_s,
        .WRONG_LOGIN_CREDENTIALS = u"Wrong login credentials"_s,
        .FACEBOOK_LOGIN = u"Log in with Facebook"_s,
        .FACEBOOK_LOGIN_SUCCESSFUL = u"You were successfully logged in with Facebook"_s,
        .CHANGE_PASSWORD = u"Change password"_s,
        .CURRENT_PASSWORD = u"Current password"_s,
        .NEW_PASSWORD = u"New password"_s,
        .NEW_PASSWORD_REPEAT = u"Repeat new password"_s,
        .NEW_PASSWORDS_DONT_MATCH = u"New passwords don't match"_s,
        .WRONG_CURRENT_PASSWORD = u"Wrong current password"_s,
        .PASSWORD_CHANGE_SUCCESSFUL = u"Password change successful."_s,
        .PASSWORD_CHANGE_NOT_SUCCESSFUL = u"Password change not successful, server error."_s,
        // Registration
        .REGISTRATION = u"Registration"_s,
        .FIRST_NAME = u"First name"_s,
        .SURNAME = u"Surname"_s,
        .DOWNLOAD_TERMS_CONDITIONS = u"Download the terms and conditions"_s,
        .AGREE_TERMS_CONDITIONS = u"I agree to the terms and conditions"_s,
        .TERMS_AND_CONDITIONS_DISCLAMER = u"You have to agree with terms and conditions."_s,
        .FILL_ALL_FIELDS = u"Please fill in all fields."_s,
        .REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_NOT_ASSIGNED =
            u"Registration was successful,\nwe sent you your new password by email.\n\n"
            "Company with this Company Number\nis already assigned to another user."_s,
        .REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_ASSIGNED =
            u"Registration was successful,\nwe sent you your new password by email."_s,
        .REGISTRATION_UNSUCCESSFUL_USER_EXISTS = u"This email is already registered"_s,
        .REGISTRATION_UNSUCCESSFUL_ERROR_ = u"Registration unsuccessful!\n\nResponse:\n%1"_s,
        // Following and news
        .NEWS = u"News"_s,
        .FOLLOW_SOME_HEADER = u"Follow some companies"_s,
        .FOLLOW_SOME_TEXT = u"Follow your favorite companies and get notified about sales and discounts"_s,
        .FOLLOWING = u"Following"_s,
        // Company editing
        .ADD_COMPANY = u"Add company"_s,
        .MY_COMPANIES = u"My companies"_s,
        .COMPANY_NAME = u"Company name"_s,
        .DESCRIPTION = u"Description"_s,
        .ICO = u"Company Number"_s,
        .BASIC_INFORMATION = u"Basic information"_s,
        .CONTACTS = u"Contacts"_s,
        .PHONE_NUMBER = u"Phone number"_s,
        .URL = u"Website"_s,
        .ADDRESS_GPS = u"Address and GPS"_s,
        .STREET = u"Street"_s,
        .CITY = u"City"_s,
        .ZIP = u"ZIP code"_s,
        .REFRESH_GPS = u"Refresh GPS coordinates"_s,
        // "coorinates" is the text as the app has always shown it.
        .GPS_DISCLAIMER =
            u"Following numbers are GPS coordinates. Tap 'Refresh GPS coorinates' to fill your current location."_s,
        .LATITUDE = u"Latitude"_s,
        .LONGITUDE = u"Longitude"_s,
        .SOCIAL_MEDIA = u"Social media"_s,
        .SOCIAL_MEDIA_DISCLAIMER = u"Enter URL to your social media profiles."_s,
        .OPENING_HOURS = u"Opening hours"_s,
        .MONDAY = u"Monday"_s,
        .TUESDAY = u"Tuesday"_s,
        .WEDNESDAY = u"Wednesday"_s,
        .THURSDAY = u"Thursday"_s,
        .FRIDAY = u"Friday"_s,
        .SATURDAY = u"Saturday"_s,
        .SUNDAY = u"Sunday"_s,
        .FROM = u"From"_s,
        .UNTIL = u"Until"_s,
        .CLOSED = u"Closed"_s,
        .CURRENT_OFFER = u"Current offer"_s,
        .JOB_OFFERS = u"Offering jobs"_s,
        .JOB_OFFERS_ONLY = u"Job offers only"_s,
        .PROFILE_PICTURE = u"Profile picture"_s,
        .GALLERY = u"Gallery"_s,
        .CAMERA = u"Camera"_s,
        .PROCESSING_IMAGE = u"Processing image"_s,
        .UPLOADING = u"Uploading"_s,
        .PICTURE_NOT_READ = u"The picture could not be read. Please choose another one."_s,
        // Browsing: the open-now line, ratings, search and list ends
        .OPEN_NOW = u"Open"_s,
        .CLOSED_NOW = u"Closed"_s,
        .CLOSES_AT_ = u"closes at %1"_s,
        .OPENS_AT_ = u"opens at %1"_s,
        .OPENS_TOMORROW_AT_ = u"opens tomorrow at %1"_s,
        .OPENS_ON_AT_ = u"opens %1 at %2"_s,
        .OPENS_ON_DAYS = {u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s, u"Thursday"_s, u"Friday"_s,
                          u"Saturday"_s, u"Sunday"_s},
        .NO_RATINGS_YET = u"No ratings yet"_s,
        .RATINGS_COUNT_ONE = u"1 rating"_s,
        .RATINGS_COUNT_ = u"%1 ratings"_s,
        .SEARCH_PLACEHOLDER = u"Search…"_s,
        .NOTHING_FOUND = u"Nothing found"_s,
        .NOTHING_FOUND_HINT = u"Try a shorter or more general word."_s,
        .NOTHING_FOUND_JOBS_ONLY_HINT = u"Try another word, or turn off the job offers filter."_s,
        .LIST_END = u"That is everything around you"_s,
        .TAGLINE = u"companies around you"_s,
        // Outcomes of the owner's requests: why one did not go through
        .NOTIFICATION_NOT_SENT = u"Text message not sent"_s,
        .PREMIUM_NOT_ACTIVE =
            u"This company's premium is not active, so messages to followers cannot be sent. You can ask "
            "for premium in the company's editing."_s,
        .MESSAGE_LIMIT_REACHED = u"You have sent 10 messages in the last 24 hours, the most there can be."_s,
        .NEXT_MESSAGE_AT_ = u"The next one can go at %1."_s,
        .NEXT_MESSAGE_TOMORROW_AT_ = u"The next one can go tomorrow at %1."_s,
        .NOT_ALLOWED = u"This login may not change this company. Log out and log in again as its owner."_s,
        .SERVICE_UNAVAILABLE = u"The service is not available at the moment. Please try again later."_s,
        .REQUEST_REFUSED = u"The service refused the request."_s,
        .REPLY_NOT_UNDERSTOOD =
            u"The service's answer could not be read, so it is not known whether the request went through."_s,
        // Messages to followers
        .NOTIFY = u"Send text message"_s,
        .NOTIFY_FOLLOWERS = u"Send message to followers"_s,
        .NOTIFICATION = u"Text message"_s,
        .NOTIFICATION_SENT = u"Text message sent"_s,
        .SEND_NOTIFICATION = u"Send text message"_s,
        .SENDING_NOTIFICATION = u"Sending message"_s,
        .NOTIFICATION_TEXT = u"Message text"_s,
        .NOTIFICATION_DISCLAIMER =
            u"This message will be delivered as push notification to all your followers in Velmora app."_s,
        .MESSAGE_WITHOUT_TEXT = u"The message has to contain some text"_s,
        // Premium
        .PREMIUM = u"Premium"_s,
        .ACTIVATE_PREMIUM = u"Activate your premium"_s,
        .PREMIUM_ACTIVE_UNTIL_ = u"Premium active until %1"_s,
        .HIDDEN_BY_OPERATOR_ = u"Hidden by the operator: %1"_s,
        .PREMIUM_ACTIVATION_DISCLAIMER =
            u"With premium activated you can add a current offer including offer picture to your "
            "account.\n\nThe main benefit of premium account is the ability to send push notifications "
            "to your followers in Velmora app. It's the most flexible business to customer communication "
            "you can imagine\n\nYou get 10 days for free to try it out. Then it costs 1936 Kč including "
            "VAT per year."_s,
        .PREMIUM_THANK_YOU = u"Thank you for your interest. Wait for activation"_s,
        .PREMIUM_RESPONSE =
            u"Thank you for your interest\nin Velmora premium.\nWe sent you a confirmation email.\n"
            "We will contact you soon."_s,
        .PREMIUM_10DAYS_ACTIVATED = u"We activated 10 days premium for free to try it out."_s,
        // Tutorial
        .TUT_SEARCH_1 = u"Find what you're searching"_s,
        .TUT_SEARCH_2 = u"For instance a coffee shop"_s,
        .TUT_MAP_1 = u"Discover new places"_s,
        .TUT_MAP_2 = u"Around you"_s,
        .TUT_FAV_1 = u"Follow those"_s,
        .TUT_FAV_2 = u"Attractive"_s,
        .TUT_NOTIF_1 = u"Get the information"_s,
        .TUT_NOTIF_2 = u"You want"_s,
        .TUT_COMP_1 = u"Present"_s,
        .TUT_COMP_2 = u"Your business"_s,
        // Account deletion
        .DELETE_ACCOUNT = u"Delete account"_s,
        .DELETE_ACCOUNT_QUESTION =
            u"Your account and your login are deleted for good. Confirm with your password, or with a new "
            "Facebook login if you log in with Facebook."_s,
        .DELETE_COMPANIES_TOO = u"Delete my companies too"_s,
        .COMPANIES_GO_WITH_ACCOUNT = u"Your companies are deleted with the account."_s,
        .COMPANIES_GO_TO_OPERATOR = u"Your companies stay listed and go to the operator."_s,
        .CONFIRM_WITH_PASSWORD = u"Delete with password"_s,
        .CONFIRM_WITH_FACEBOOK = u"Delete with Facebook"_s,
        .CANCEL = u"Cancel"_s,
        .ACCOUNT_DELETED = u"Your account has been deleted. You are logged out."_s,
        .ACCOUNT_NO_LONGER_EXISTS = u"The account no longer exists. You are logged out."_s,
        .WRONG_FACEBOOK_ACCOUNT = u"This Facebook login is not the account's."_s,
        .LOG_IN_AGAIN_TO_DELETE = u"Log in again, then delete the account."_s,
        // What a screen reader says of the controls that show no text of their own
        .BACK = u"Back"_s,
        .MENU = u"Menu"_s,
        .CLOSE_MENU = u"Close the menu"_s,
        .CLEAR_SEARCH = u"Clear the search"_s,
        .SCROLL_TO_TOP = u"To the top of the list"_s,
        .LIST_VIEW = u"List of companies"_s,
        .MAP_VIEW = u"Map of companies"_s,
        .CALL = u"Call"_s,
        .WRITE_EMAIL = u"Write an e-mail"_s,
        .OPEN_WEB = u"Open the web site"_s,
        .OPEN_ON_ = u"Open on %1"_s,
        .SHOW_ON_MAP = u"Show on the map"_s,
        .FOLLOW = u"Follow"_s,
        .FOLLOWED = u"Following"_s,
        .RATED_OF_ = u"rated %1 of 5"_s,
        .RATE_OF_ = u"Rate %1 of 5"_s,
        .ENLARGE_PICTURE = u"Enlarge the picture"_s,
        .HOME = u"Home"_s,
        .FAVORITES = u"Favourite companies"_s,
        .ACCOUNT = u"Account"_s,
        .REFRESH = u"Refresh"_s,
        .FAVORITES_MAP = u"Map of favourite companies"_s,

        // Search extras: recent searches, open now, search on the map
        .RECENT_SEARCHES = u"Recent searches"_s,
        .REMOVE_RECENT_SEARCH = u"Remove from recent searches"_s,
        .CLEAR_RECENT_SEARCHES = u"Clear recent searches"_s,
        .RECENT_SEARCHES_CLEARED = u"Recent searches cleared"_s,
        .OPEN_NOW_ONLY = u"Open now only"_s,
        .NOTHING_FOUND_OPEN_NOW_HINT = u"Nothing you are looking for is open right now."_s,
        .NOTHING_OPEN_NOW = u"Nothing open right now"_s,
        .SHOW_CLOSED_TOO = u"Show closed ones too"_s,
        .SEARCH_THIS_AREA = u"Search this area"_s,
    };
    // The reference stays valid for the rest of the run, which the base class relies on when it
    // stores it. Strings made with _s refer to character data compiled into the program, and
    // copying a QString shares its data, so the accessors can return texts by value cheaply. A
    // copy already taken keeps its English wording after the language changes; the new wording
    // appears only when the text is asked for again.
    return texts;
}
