#include "data/languages/EnglishLanguage.h"

#include "data/languages/L.h"

QString EnglishLanguage::toString() const { return QStringLiteral("English"); }
void EnglishLanguage::setAsCurrent() const { L::setEnglish(); }

// General and alert titles
QString EnglishLanguage::YES() const { return QStringLiteral("Yes"); }
QString EnglishLanguage::NO() const { return QStringLiteral("No"); }
QString EnglishLanguage::OK() const { return QStringLiteral("OK"); }
QString EnglishLanguage::SUCCESS() const { return QStringLiteral("Success"); }
QString EnglishLanguage::ERROR() const { return QStringLiteral("Error"); }
QString EnglishLanguage::FAILED() const { return QStringLiteral("Failed"); }
QString EnglishLanguage::WAIT() const { return QStringLiteral("Wait"); }
QString EnglishLanguage::PROCESSING_PREVIOUS_REQUEST() const
{
    return QStringLiteral("Processing previous request");
}
QString EnglishLanguage::SERVER_ERROR() const { return QStringLiteral("No Internet connection"); }
QString EnglishLanguage::THANK_YOU() const { return QStringLiteral("Thank you"); }
QString EnglishLanguage::VERSION() const { return QStringLiteral("Version"); }
QString EnglishLanguage::DETAIL() const { return QStringLiteral("Detail"); }
QString EnglishLanguage::HIDE() const { return QStringLiteral("Hide"); }
QString EnglishLanguage::CLOSE() const { return QStringLiteral("Close"); }
QString EnglishLanguage::SEARCH() const { return QStringLiteral("Search"); }
QString EnglishLanguage::SAVE_CHANGES() const { return QStringLiteral("Save changes"); }
QString EnglishLanguage::SUCCESSFULLY_SAVED() const { return QStringLiteral("Successfully saved"); }
QString EnglishLanguage::SETTINGS() const { return QStringLiteral("Settings"); }
QString EnglishLanguage::LANGUAGE() const { return QStringLiteral("Language"); }
QString EnglishLanguage::RESET_TUTORIAL() const { return QStringLiteral("Show tutorial"); }
QString EnglishLanguage::SHARE() const { return QStringLiteral("Share"); }
QString EnglishLanguage::SHARING_SUCCESSFUL() const { return QStringLiteral("Sharing successful"); }
QString EnglishLanguage::SHARING_UNSUCCESSFUL() const { return QStringLiteral("Sharing unsuccessful"); }

// Rating
QString EnglishLanguage::RATING() const { return QStringLiteral("Rating"); }
QString EnglishLanguage::THANK_YOU_FOR_RATING() const { return QStringLiteral("Thank you for rating"); }
QString EnglishLanguage::PLEASE_LOGIN_TO_RATE() const { return QStringLiteral("Please login to rate"); }
QString EnglishLanguage::SEND_RATING_(const QString& rating) const
{
    return QStringLiteral("Send rating ") + rating + QStringLiteral("?");
}
QString EnglishLanguage::RATING_NOT_SENT() const { return QStringLiteral("The rating could not be sent"); }

// Offline
QString EnglishLanguage::TRY_AGAIN() const { return QStringLiteral("Try again"); }
QString EnglishLanguage::OFFLINE_STORED_RECORD() const
{
    return QStringLiteral("Offline – details from the stored list");
}
QString EnglishLanguage::COMPANY_NOT_FOUND() const { return QStringLiteral("This company could not be found."); }
QString EnglishLanguage::MAP_OFFLINE() const { return QStringLiteral("The map cannot be loaded now"); }
QString EnglishLanguage::MAP_OFFLINE_HINT() const
{
    return QStringLiteral("It loads by itself once the connection is back.");
}

// Login and account
QString EnglishLanguage::LOGIN() const { return QStringLiteral("Log in"); }
QString EnglishLanguage::LOGOUT() const { return QStringLiteral("Log out"); }
QString EnglishLanguage::EMAIL() const { return QStringLiteral("Email"); }
QString EnglishLanguage::PASSWORD() const { return QStringLiteral("Password"); }
QString EnglishLanguage::FORGOTTEN_PASSWORD() const { return QStringLiteral("Forgot password?"); }
QString EnglishLanguage::WRONG_LOGIN_CREDENTIALS() const { return QStringLiteral("Wrong login credentials"); }
QString EnglishLanguage::FACEBOOK_LOGIN() const { return QStringLiteral("Log in with Facebook"); }
QString EnglishLanguage::FACEBOOK_LOGIN_SUCCESSFUL() const
{
    return QStringLiteral("You were successfully logged in with Facebook");
}
QString EnglishLanguage::CHANGE_PASSWORD() const { return QStringLiteral("Change password"); }
QString EnglishLanguage::CURRENT_PASSWORD() const { return QStringLiteral("Current password"); }
QString EnglishLanguage::NEW_PASSWORD() const { return QStringLiteral("New password"); }
QString EnglishLanguage::NEW_PASSWORD_REPEAT() const { return QStringLiteral("Repeat new password"); }
QString EnglishLanguage::NEW_PASSWORDS_DONT_MATCH() const
{
    return QStringLiteral("New passwords don't match");
}
QString EnglishLanguage::WRONG_CURRENT_PASSWORD() const { return QStringLiteral("Wrong current password"); }
QString EnglishLanguage::PASSWORD_CHANGE_SUCCESSFUL() const
{
    return QStringLiteral("Password change successful.");
}
QString EnglishLanguage::PASSWORD_CHANGE_NOT_SUCCESSFUL() const
{
    return QStringLiteral("Password change not successful, server error.");
}

// Registration
QString EnglishLanguage::REGISTRATION() const { return QStringLiteral("Registration"); }
QString EnglishLanguage::FIRST_NAME() const { return QStringLiteral("First name"); }
QString EnglishLanguage::SURNAME() const { return QStringLiteral("Surname"); }
QString EnglishLanguage::DOWNLOAD_TERMS_CONDITIONS() const
{
    return QStringLiteral("Download the terms and conditions");
}
QString EnglishLanguage::AGREE_TERMS_CONDITIONS() const
{
    return QStringLiteral("I agree to the terms and conditions");
}
QString EnglishLanguage::TERMS_AND_CONDITIONS_DISCLAMER() const
{
    return QStringLiteral("You have to agree with terms and conditions.");
}
QString EnglishLanguage::FILL_ALL_FIELDS() const { return QStringLiteral("Please fill in all fields."); }
QString EnglishLanguage::REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_NOT_ASSIGNED() const
{
    return QStringLiteral("Registration was successful,\nwe sent you your new password by email.\n\n"
                          "Company with this ") +
           ICO() + QStringLiteral("\nis already assigned to another user.");
}
QString EnglishLanguage::REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_ASSIGNED() const
{
    return QStringLiteral("Registration was successful,\nwe sent you your new password by email.");
}
QString EnglishLanguage::REGISTRATION_UNSUCCESSFUL_USER_EXISTS() const
{
    return QStringLiteral("This email is already registered");
}
QString EnglishLanguage::REGISTRATION_UNSUCCESSFUL_ERROR_(const QString& error) const
{
    return QStringLiteral("Registration unsuccessful!\n\nResponse:\n") + error;
}

// Following and news
QString EnglishLanguage::NEWS() const { return QStringLiteral("News"); }
QString EnglishLanguage::FOLLOW_SOME_HEADER() const { return QStringLiteral("Follow some companies"); }
QString EnglishLanguage::FOLLOW_SOME_TEXT() const
{
    return QStringLiteral("Follow your favorite companies and get notified about sales and discounts");
}
QString EnglishLanguage::FOLLOWING() const { return QStringLiteral("Following"); }

// Company editing
QString EnglishLanguage::ADD_COMPANY() const { return QStringLiteral("Add company"); }
QString EnglishLanguage::MY_COMPANIES() const { return QStringLiteral("My companies"); }
QString EnglishLanguage::COMPANY_NAME() const { return QStringLiteral("Company name"); }
QString EnglishLanguage::DESCRIPTION() const { return QStringLiteral("Description"); }
QString EnglishLanguage::ICO() const { return QStringLiteral("Company Number"); }
QString EnglishLanguage::BASIC_INFORMATION() const { return QStringLiteral("Basic information"); }
QString EnglishLanguage::CONTACTS() const { return QStringLiteral("Contacts"); }
QString EnglishLanguage::PHONE_NUMBER() const { return QStringLiteral("Phone number"); }
QString EnglishLanguage::URL() const { return QStringLiteral("Website"); }
QString EnglishLanguage::ADDRESS_GPS() const { return QStringLiteral("Address and GPS"); }
QString EnglishLanguage::STREET() const { return QStringLiteral("Street"); }
QString EnglishLanguage::CITY() const { return QStringLiteral("City"); }
QString EnglishLanguage::ZIP() const { return QStringLiteral("ZIP code"); }
QString EnglishLanguage::REFRESH_GPS() const { return QStringLiteral("Refresh GPS coordinates"); }
QString EnglishLanguage::GPS_DISCLAIMER() const
{
    // "coorinates" is the text as the app has always shown it.
    return QStringLiteral(
        "Following numbers are GPS coordinates. Tap 'Refresh GPS coorinates' to fill your current location.");
}
QString EnglishLanguage::LATITUDE() const { return QStringLiteral("Latitude"); }
QString EnglishLanguage::LONGITUDE() const { return QStringLiteral("Longitude"); }
QString EnglishLanguage::SOCIAL_MEDIA() const { return QStringLiteral("Social media"); }
QString EnglishLanguage::SOCIAL_MEDIA_DISCLAIMER() const
{
    return QStringLiteral("Enter URL to your social media profiles.");
}
QString EnglishLanguage::OPENING_HOURS() const { return QStringLiteral("Opening hours"); }
QString EnglishLanguage::MONDAY() const { return QStringLiteral("Monday"); }
QString EnglishLanguage::TUESDAY() const { return QStringLiteral("Tuesday"); }
QString EnglishLanguage::WEDNESDAY() const { return QStringLiteral("Wednesday"); }
QString EnglishLanguage::THURSDAY() const { return QStringLiteral("Thursday"); }
QString EnglishLanguage::FRIDAY() const { return QStringLiteral("Friday"); }
QString EnglishLanguage::SATURDAY() const { return QStringLiteral("Saturday"); }
QString EnglishLanguage::SUNDAY() const { return QStringLiteral("Sunday"); }
QString EnglishLanguage::FROM() const { return QStringLiteral("From"); }
QString EnglishLanguage::UNTIL() const { return QStringLiteral("Until"); }
QString EnglishLanguage::CLOSED() const { return QStringLiteral("Closed"); }
QString EnglishLanguage::CURRENT_OFFER() const { return QStringLiteral("Current offer"); }
QString EnglishLanguage::JOB_OFFERS() const { return QStringLiteral("Offering jobs"); }
QString EnglishLanguage::JOB_OFFERS_ONLY() const { return QStringLiteral("Job offers only"); }
QString EnglishLanguage::PROFILE_PICTURE() const { return QStringLiteral("Profile picture"); }
QString EnglishLanguage::GALLERY() const { return QStringLiteral("Gallery"); }
QString EnglishLanguage::CAMERA() const { return QStringLiteral("Camera"); }
QString EnglishLanguage::PROCESSING_IMAGE() const { return QStringLiteral("Processing image"); }
QString EnglishLanguage::UPLOADING() const { return QStringLiteral("Uploading"); }
QString EnglishLanguage::PICTURE_NOT_READ() const { return QStringLiteral("The picture could not be read. Please choose another one."); }

// Messages to followers
QString EnglishLanguage::NOTIFY() const { return QStringLiteral("Send text message"); }
QString EnglishLanguage::NOTIFY_FOLLOWERS() const { return QStringLiteral("Send message to followers"); }
QString EnglishLanguage::NOTIFICATION() const { return QStringLiteral("Text message"); }
QString EnglishLanguage::NOTIFICATION_SENT() const { return QStringLiteral("Text message sent"); }
QString EnglishLanguage::SEND_NOTIFICATION() const { return QStringLiteral("Send text message"); }
QString EnglishLanguage::SENDING_NOTIFICATION() const { return QStringLiteral("Sending message"); }
QString EnglishLanguage::NOTIFICATION_TEXT() const { return QStringLiteral("Message text"); }
QString EnglishLanguage::NOTIFICATION_DISCLAIMER() const
{
    return QStringLiteral(
        "This message will be delivered as push notification to all your followers in Velmora app.");
}
QString EnglishLanguage::MESSAGE_WITHOUT_TEXT() const
{
    return QStringLiteral("The message has to contain some text");
}

// Premium
QString EnglishLanguage::PREMIUM() const { return QStringLiteral("Premium"); }
QString EnglishLanguage::ACTIVATE_PREMIUM() const { return QStringLiteral("Activate your premium"); }
QString EnglishLanguage::PREMIUM_ACTIVE_UNTIL_(const QString& date) const
{
    return QStringLiteral("Premium active until ") + date;
}
QString EnglishLanguage::HIDDEN_BY_OPERATOR_(const QString& reason) const
{
    return QStringLiteral("Hidden by the operator: %1").arg(reason);
}
QString EnglishLanguage::PREMIUM_ACTIVATION_DISCLAIMER() const
{
    return QStringLiteral(
        "With premium activated you can add a current offer including offer picture to your account.\n\n"
        "The main benefit of premium account is the ability to send push notifications to your followers in "
        "Velmora app. It's the most flexible business to customer communication you can imagine\n\n"
        "You get 10 days for free to try it out. Then it costs 1936 Kč including VAT per year.");
}
QString EnglishLanguage::PREMIUM_THANK_YOU() const
{
    return QStringLiteral("Thank you for your interest. Wait for activation");
}
QString EnglishLanguage::PREMIUM_RESPONSE() const
{
    return QStringLiteral("Thank you for your interest\nin Velmora premium.\n"
                          "We sent you a confirmation email.\nWe will contact you soon.");
}
QString EnglishLanguage::PREMIUM_10DAYS_ACTIVATED() const
{
    return QStringLiteral("We activated 10 days premium for free to try it out.");
}

// Tutorial
QString EnglishLanguage::TUT_SEARCH_1() const { return QStringLiteral("Find what you're searching"); }
QString EnglishLanguage::TUT_SEARCH_2() const { return QStringLiteral("For instance a coffee shop"); }
QString EnglishLanguage::TUT_MAP_1() const { return QStringLiteral("Discover new places"); }
QString EnglishLanguage::TUT_MAP_2() const { return QStringLiteral("Around you"); }
QString EnglishLanguage::TUT_FAV_1() const { return QStringLiteral("Follow those"); }
QString EnglishLanguage::TUT_FAV_2() const { return QStringLiteral("Attractive"); }
QString EnglishLanguage::TUT_NOTIF_1() const { return QStringLiteral("Get the information"); }
QString EnglishLanguage::TUT_NOTIF_2() const { return QStringLiteral("You want"); }
QString EnglishLanguage::TUT_COMP_1() const { return QStringLiteral("Present"); }
QString EnglishLanguage::TUT_COMP_2() const { return QStringLiteral("Your business"); }

// Browsing
QString EnglishLanguage::OPEN_NOW() const { return QStringLiteral("Open"); }
QString EnglishLanguage::CLOSED_NOW() const { return QStringLiteral("Closed"); }
QString EnglishLanguage::CLOSES_AT_(const QString& time) const { return QStringLiteral("closes at ") + time; }
QString EnglishLanguage::OPENS_AT_(const QString& time) const { return QStringLiteral("opens at ") + time; }
QString EnglishLanguage::OPENS_TOMORROW_AT_(const QString& time) const
{
    return QStringLiteral("opens tomorrow at ") + time;
}
QString EnglishLanguage::OPENS_ON_AT_(int day, const QString& time) const
{
    static const char* const days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    return QStringLiteral("opens ") + QString::fromUtf8(days[qBound(0, day, 6)]) + QStringLiteral(" at ") + time;
}
QString EnglishLanguage::NO_RATINGS_YET() const { return QStringLiteral("No ratings yet"); }
QString EnglishLanguage::RATINGS_COUNT_(int count) const
{
    return count == 1 ? QStringLiteral("1 rating") : QStringLiteral("%1 ratings").arg(count);
}
QString EnglishLanguage::SEARCH_PLACEHOLDER() const { return QStringLiteral("Search…"); }
QString EnglishLanguage::NOTHING_FOUND() const { return QStringLiteral("Nothing found"); }
QString EnglishLanguage::NOTHING_FOUND_HINT() const { return QStringLiteral("Try a shorter or more general word."); }
QString EnglishLanguage::NOTHING_FOUND_JOBS_ONLY_HINT() const
{
    return QStringLiteral("Try another word, or turn off the job offers filter.");
}
QString EnglishLanguage::LIST_END() const { return QStringLiteral("That is everything around you"); }
QString EnglishLanguage::TAGLINE() const { return QStringLiteral("companies around you"); }

// Outcomes of the owner's requests
QString EnglishLanguage::NOTIFICATION_NOT_SENT() const
{
    return QStringLiteral("Text message not sent");
}
QString EnglishLanguage::PREMIUM_NOT_ACTIVE() const
{
    return QStringLiteral("This company's premium is not active, so messages to followers cannot be sent. "
                          "You can ask for premium in the company's editing.");
}
QString EnglishLanguage::MESSAGE_LIMIT_REACHED() const
{
    return QStringLiteral("You have sent 10 messages in the last 24 hours, the most there can be.");
}
QString EnglishLanguage::NEXT_MESSAGE_AT_(const QString& time) const
{
    return QStringLiteral("The next one can go at ") + time + QLatin1Char('.');
}
QString EnglishLanguage::NEXT_MESSAGE_TOMORROW_AT_(const QString& time) const
{
    return QStringLiteral("The next one can go tomorrow at ") + time + QLatin1Char('.');
}
QString EnglishLanguage::NOT_ALLOWED() const
{
    return QStringLiteral("This login may not change this company. Log out and log in again as its owner.");
}
QString EnglishLanguage::SERVICE_UNAVAILABLE() const
{
    return QStringLiteral("The service is not available at the moment. Please try again later.");
}
QString EnglishLanguage::REQUEST_REFUSED() const
{
    return QStringLiteral("The service refused the request.");
}
QString EnglishLanguage::REPLY_NOT_UNDERSTOOD() const
{
    return QStringLiteral(
        "The service's answer could not be read, so it is not known whether the request went through.");
}

// Account deletion
QString EnglishLanguage::DELETE_ACCOUNT() const
{
    return QStringLiteral("Delete account");
}
QString EnglishLanguage::DELETE_ACCOUNT_QUESTION() const
{
    return QStringLiteral("Your account and your login are deleted for good. Confirm with your password, or with a new Facebook login if you log in with Facebook.");
}
QString EnglishLanguage::DELETE_COMPANIES_TOO() const
{
    return QStringLiteral("Delete my companies too");
}
QString EnglishLanguage::COMPANIES_GO_WITH_ACCOUNT() const
{
    return QStringLiteral("Your companies are deleted with the account.");
}
QString EnglishLanguage::COMPANIES_GO_TO_OPERATOR() const
{
    return QStringLiteral("Your companies stay listed and go to the operator.");
}
QString EnglishLanguage::CONFIRM_WITH_PASSWORD() const
{
    return QStringLiteral("Delete with password");
}
QString EnglishLanguage::CONFIRM_WITH_FACEBOOK() const
{
    return QStringLiteral("Delete with Facebook");
}
QString EnglishLanguage::CANCEL() const
{
    return QStringLiteral("Cancel");
}
QString EnglishLanguage::ACCOUNT_DELETED() const
{
    return QStringLiteral("Your account has been deleted. You are logged out.");
}
QString EnglishLanguage::ACCOUNT_NO_LONGER_EXISTS() const
{
    return QStringLiteral("The account no longer exists. You are logged out.");
}
QString EnglishLanguage::WRONG_FACEBOOK_ACCOUNT() const
{
    return QStringLiteral("This Facebook login is not the account's.");
}
QString EnglishLanguage::LOG_IN_AGAIN_TO_DELETE() const
{
    return QStringLiteral("Log in again, then delete the account.");
}

// What a screen reader says of the controls that show no text of their own
QString EnglishLanguage::BACK() const { return QStringLiteral("Back"); }
QString EnglishLanguage::MENU() const { return QStringLiteral("Menu"); }
QString EnglishLanguage::CLOSE_MENU() const { return QStringLiteral("Close the menu"); }
QString EnglishLanguage::CLEAR_SEARCH() const { return QStringLiteral("Clear the search"); }
QString EnglishLanguage::SCROLL_TO_TOP() const { return QStringLiteral("To the top of the list"); }
QString EnglishLanguage::LIST_VIEW() const { return QStringLiteral("List of companies"); }
QString EnglishLanguage::MAP_VIEW() const { return QStringLiteral("Map of companies"); }
QString EnglishLanguage::CALL() const { return QStringLiteral("Call"); }
QString EnglishLanguage::WRITE_EMAIL() const { return QStringLiteral("Write an e-mail"); }
QString EnglishLanguage::OPEN_WEB() const { return QStringLiteral("Open the web site"); }
QString EnglishLanguage::OPEN_ON_(const QString& network) const { return QStringLiteral("Open on %1").arg(network); }
QString EnglishLanguage::SHOW_ON_MAP() const { return QStringLiteral("Show on the map"); }
QString EnglishLanguage::FOLLOW() const { return QStringLiteral("Follow"); }
QString EnglishLanguage::FOLLOWED() const { return QStringLiteral("Following"); }
QString EnglishLanguage::RATED_OF_(const QString& score) const { return QStringLiteral("rated %1 of 5").arg(score); }
QString EnglishLanguage::RATE_OF_(int stars) const { return QStringLiteral("Rate %1 of 5").arg(stars); }
QString EnglishLanguage::ENLARGE_PICTURE() const { return QStringLiteral("Enlarge the picture"); }
QString EnglishLanguage::HOME() const { return QStringLiteral("Home"); }
QString EnglishLanguage::FAVORITES() const { return QStringLiteral("Favourite companies"); }
QString EnglishLanguage::ACCOUNT() const { return QStringLiteral("Account"); }
QString EnglishLanguage::REFRESH() const { return QStringLiteral("Refresh"); }
QString EnglishLanguage::FAVORITES_MAP() const { return QStringLiteral("Map of favourite companies"); }
