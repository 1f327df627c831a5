/*
 * Sends the registration form to the service and turns the reply's result code into an alert.
 * registrationPressed checks the terms and sends the request, its callback sorts out failed
 * requests, and registrationAnswered handles a readable reply. The codes that mean an account
 * exists lead to the login screen when their alert ends; after the others the form stays for
 * another try. Callbacks hold the screen through a QPointer, as it may be left while they wait.
 */
#include "screen/account/RegistrationScreen.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/service/RequestOutcome.h"
#include "data/service/ServiceClient.h"
#include "data/service/ServiceHosts.h"
#include "data/tracking/Tracker.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/UrlOpener.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcRegistration, "velmora.registration")

RegistrationScreen::RegistrationScreen(QQuickItem* parent)
    : FormScreen(parent)
{
}

void RegistrationScreen::setEmail(const QString& email)
{
    // Longer input is cut to kMaxInputLength, as in the two name setters below; the signal is sent
    // regardless, so a bound field can take over the cut text.
    m_email = email.left(kMaxInputLength);
    emit inputChanged();
}

void RegistrationScreen::setFirstName(const QString& firstName)
{
    m_firstName = firstName.left(kMaxInputLength);
    emit inputChanged();
}

void RegistrationScreen::setSurname(const QString& surname)
{
    m_surname = surname.left(kMaxInputLength);
    emit inputChanged();
}

void RegistrationScreen::setTermsAgreed(bool agreed)
{
    m_termsAgreed = agreed;
    emit inputChanged();
}

QString RegistrationScreen::formTitle() const
{
    return L::current().REGISTRATION();
}

QVariantMap RegistrationScreen::formTexts() const
{
    const ILanguage& t = L::current();
    return {{QStringLiteral("EMAIL"), t.EMAIL()},
            {QStringLiteral("FIRST_NAME"), t.FIRST_NAME()},
            {QStringLiteral("SURNAME"), t.SURNAME()},
            {QStringLiteral("DOWNLOAD_TERMS_CONDITIONS"), t.DOWNLOAD_TERMS_CONDITIONS()},
            {QStringLiteral("AGREE_TERMS_CONDITIONS"), t.AGREE_TERMS_CONDITIONS()},
            {QStringLiteral("REGISTRATION"), t.REGISTRATION()}};
}

void RegistrationScreen::termsPressed()
{
    Tracker::sharedInstance().track(Tracker::VOP_CLICKED);
    AppState::platform().urlOpener->open(ServiceHosts::service() + TERMS_PATH);
}

QString RegistrationScreen::resultCode(const QString& response)
{
    // "user_exists##42" gives "user_exists", and a text without the separator is returned whole.
    // One that starts with "##" gives an empty code, which registrationAnswered reports as an
    // error.
    const qsizetype separator = response.indexOf(QLatin1String("##"));
    return separator < 0 ? response : response.left(separator);
}

void RegistrationScreen::registrationPressed()
{
    const ILanguage& t = L::current();
    // Without the agreement no request is sent; OK merely closes the alert and the input stays as
    // typed.
    if (!m_termsAgreed) {
        AppState::showAlertWithButtons(t.TERMS_AND_CONDITIONS_DISCLAMER(), t.FAILED(), {t.OK()},
                                       {[] { AppState::removeAlert(); }});
        return;
    }
    AppState::showAlert(QString(), QString());
    // The form has no company-number field: `ico` always goes empty.
    const ServiceRequest request = ServiceRequest::query(REGISTER_PATH)
                                       .add(QStringLiteral("ico"), QString())
                                       .add(QStringLiteral("name"), m_firstName)
                                       .add(QStringLiteral("surname"), m_surname)
                                       .add(QStringLiteral("email"), m_email);
    QPointer<RegistrationScreen> self(this);
    ServiceClient::get(request, [self](const HttpResult& result) {
        // Comes first so that the busy indicator goes in each outcome, also when the screen has
        // been left meanwhile.
        AppState::removeAlert();
        // An error status or a reply that is not URL-encoded variables is a failed request, not a refusal
        // with an empty code.
        const RequestOutcome outcome = RequestOutcome::ofFormReply(result);
        if (!outcome.succeeded()) {
            // Not left to the waiting icon's time-out: the user learns at once and may try again.
            qCInfo(lcRegistration) << "registration request failed";
            // Fetched anew because the reply comes later, when the outer reference is out of scope
            // and another language may be current.
            const ILanguage& t = L::current();
            AppState::showAlert(outcome.failureText(t, AppState::platform().scheduler->now()), t.ERROR(),
                                FAILED_ALERT_MS);
            return;
        }
        // A reply that lacks this variable passes on an empty text, which ends in the error alert
        // of the last branch.
        if (self)
            self->registrationAnswered(outcome.variables().value(QStringLiteral("registration_response")));
    });
}

void RegistrationScreen::registrationAnswered(const QString& response)
{
    const ILanguage& t = L::current();
    const QString code = resultCode(response);
    QPointer<RegistrationScreen> self(this);
    // The account exists after each of the three: the login screen follows once the alert has ended.
    const auto toLogin = [self](const QString& event) {
        // Runs after registrationAnswered has returned, so it holds its own copies of the pointer
        // and the event. The event is tracked even if the screen is gone; only the raise needs the
        // screen.
        return [self, event] {
            if (!event.isEmpty())
                Tracker::sharedInstance().track(event);
            if (self)
                self->raise(Main::LOGIN_SCREEN);
        };
    };
    if (code == QLatin1String("registered_mail_sent_item_assigned")) {
        AppState::showAlert(t.REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_ASSIGNED(), t.SUCCESS(),
                            RESULT_ALERT_MS, toLogin(Tracker::REGISTERED_WITH_COMPANY));
    } else if (code == QLatin1String("registered_mail_sent_item_not_assigned")) {
        AppState::showAlert(t.REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_NOT_ASSIGNED(), t.FAILED(),
                            RESULT_ALERT_MS, toLogin(Tracker::REGISTERED_WITHOUT_COMPANY));
    } else if (code == QLatin1String("registered_mail_sent_item_already_assigned")) {
        // Same alert as the branch above, but the empty event means that nothing is tracked.
        AppState::showAlert(t.REGISTRATION_SUCCESSFUL_EMAIL_SENT_COMPANY_NOT_ASSIGNED(), t.FAILED(),
                            RESULT_ALERT_MS, toLogin(QString()));
    } else if (code == QLatin1String("user_exists")) {
        // Emptied because this address cannot be registered again; names and agreement stay. Going
        // through the setter tells the view.
        setEmail(QString());
        AppState::showAlert(t.REGISTRATION_UNSUCCESSFUL_USER_EXISTS(), t.FAILED(), RESULT_ALERT_MS);
    } else {
        // Shows the whole response rather than the code, so whatever follows "##" can be read as
        // well.
        AppState::showAlert(t.REGISTRATION_UNSUCCESSFUL_ERROR_(response), t.ERROR(), RESULT_ALERT_MS);
    }
}

void RegistrationScreen::backArrowLeads()
{
    raise(Main::LOGIN_SCREEN);
}

bool RegistrationScreen::backKeyPressed()
{
    // As the back arrow: the only way this screen's navigator entry admits.
    stopListeningForKeys();
    raise(Main::LOGIN_SCREEN);
    return true;
}
