/*
 * Logs the user in by e-mail or through Facebook and then raises the home screen. The e-mail way
 * waits for one callback from AppState; the Facebook way first connects, then polls until the app
 * is ready and lets the user confirm an alert. Answers may come after the screen is gone, so their
 * callbacks hold it through a QPointer, while the poll holds a plain pointer and is cancelled in
 * the destructor.
 */
#include "screen/account/LoginScreen.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/facebook/FacebookConnector.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/service/ServiceHosts.h"
#include "data/tracking/Tracker.h"
#include "platform/DeviceInfo.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"

#include <QPointer>

LoginScreen::LoginScreen(QQuickItem* parent)
    : FormScreen(parent)
{
}

LoginScreen::~LoginScreen()
{
    // Left before the app was ready: nobody is there to announce the login.
    stopReadyPoll();
}

void LoginScreen::setEmail(const QString& email)
{
    // A text of 53 characters is kept as its first 50. The signal goes out even when the stored
    // text stays the same, so a bound field can read the clipped text back.
    m_email = email.left(kMaxInputLength);
    emit inputChanged();
}

void LoginScreen::setPassword(const QString& password)
{
    m_password = password.left(kMaxInputLength);
    emit inputChanged();
}

QString LoginScreen::versionText() const
{
    return QStringLiteral("Velmora ") + AppState::platform().device->appVersion();
}

void LoginScreen::initialize()
{
    FormScreen::initialize();
    // The extension is ready before the first tap on the Facebook button.
    FacebookConnector::sharedInstance();
}

QString LoginScreen::formTitle() const
{
    return L::current().LOGIN();
}

QVariantMap LoginScreen::formTexts() const
{
    const ILanguage& t = L::current();
    return {{QStringLiteral("EMAIL"), t.EMAIL()},
            {QStringLiteral("PASSWORD"), t.PASSWORD()},
            {QStringLiteral("LOGIN"), t.LOGIN()},
            {QStringLiteral("FACEBOOK_LOGIN"), t.FACEBOOK_LOGIN()},
            {QStringLiteral("REGISTRATION"), t.REGISTRATION()},
            {QStringLiteral("FORGOTTEN_PASSWORD"), t.FORGOTTEN_PASSWORD()}};
}

void LoginScreen::loginPressed()
{
    // An alert without texts serves as the busy indicator.
    AppState::showAlert(QString(), QString());
    QPointer<LoginScreen> self(this);
    // The texts go as typed: the session digests the password, empty or not.
    AppState::logIn(m_email, m_password, [self] {
        // The alert belongs to the app, not to this screen, so it is removed even when the screen
        // is gone.
        AppState::removeAlert();
        if (self)
            self->raise(Main::HOME_SCREEN);
    });
}

void LoginScreen::facebookPressed()
{
    AppState::showAlert(QString(), QString());
    FacebookConnector& facebook = FacebookConnector::sharedInstance();
    // Every tap is a fresh Facebook login.
    if (facebook.isConnected())
        facebook.disconnect();
    QPointer<LoginScreen> self(this);
    facebook.connect([self] {
        if (self)
            self->facebookLoggedIn();
    });
}

void LoginScreen::facebookLoggedIn()
{
    // A second login answer would otherwise overwrite the timer's id and leave the first poll
    // running with no way to cancel it.
    stopReadyPoll();
    Scheduler& scheduler = *AppState::platform().scheduler;
    m_readyPoll = scheduler.repeating(READY_POLL_MS, [this] {
        if (!AppState::ready())
            return;
        // Stopped before the alert is shown, so the next tick cannot announce the same login
        // again.
        stopReadyPoll();
        const ILanguage& t = L::current();
        QPointer<LoginScreen> self(this);
        AppState::showAlertWithButtons(t.FACEBOOK_LOGIN_SUCCESSFUL(), t.FACEBOOK_LOGIN(), {QStringLiteral("OK")},
                                       {[self] {
                                           AppState::removeAlert();
                                           if (self)
                                               self->raise(Main::HOME_SCREEN);
                                           // Looked up when OK is pressed, not when the login
                                           // came; without a user the event is tracked with an
                                           // empty e-mail.
                                           const std::optional<User> user = AppState::getUserInfo();
                                           Tracker::sharedInstance().track(
                                               Tracker::FACEBOOK_LOGIN_SUCCESSFUL,
                                               {{Tracker::USER_EMAIL, user ? user->email() : QString()}});
                                       }});
    });
}

void LoginScreen::stopReadyPoll()
{
    // The exchange empties m_readyPoll before the cancel, so a further call, such as the
    // destructor's, finds nothing to do.
    if (m_readyPoll)
        AppState::platform().scheduler->cancel(*std::exchange(m_readyPoll, std::nullopt));
}

void LoginScreen::registrationPressed()
{
    raise(Main::REGISTRATION_SCREEN);
}

void LoginScreen::forgottenPasswordPressed()
{
    // The service's own page; the app sends nothing for a forgotten password.
    AppState::platform().urlOpener->open(ServiceHosts::service() + RESET_PASSWORD_PATH);
}

void LoginScreen::backArrowLeads()
{
    raise(Main::HOME_SCREEN);
}

bool LoginScreen::backKeyPressed()
{
    stopListeningForKeys();
    raise(Main::HOME_SCREEN);
    return true;
}
