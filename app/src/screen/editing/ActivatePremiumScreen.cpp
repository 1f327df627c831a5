/*
 * Takes the owner's confirmed wish for premium to the service and reports the answer. Confirming
 * sets the requested flag, which blocks further asking, and sends the company's ico with the login
 * token. A refusal clears the flag; a success loads the company record again before the answer is
 * shown, and its OK button leads to the edit hub. The alert and reply callbacks hold a QPointer,
 * because the screen may be gone when they run.
 */
#include "screen/editing/ActivatePremiumScreen.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/service/RequestOutcome.h"
#include "data/service/ServiceClient.h"
#include "data/tracking/Tracker.h"
#include "data/types/Company.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"

#include <QJsonObject>

ActivatePremiumScreen::ActivatePremiumScreen(QQuickItem* parent)
    : EditingScreen(parent)
{
}

QString ActivatePremiumScreen::screenTitle() const
{
    return L::current().ACTIVATE_PREMIUM();
}

void ActivatePremiumScreen::build()
{
    track(Tracker::PREMIUM_SCREEN_DISPLAYED);
}

// The event goes out even without a company or a user: id 0 and empty strings fill the gaps, so
// each event carries the same three properties.
void ActivatePremiumScreen::track(const QString& event) const
{
    const Company* company = viewModel();
    const std::optional<User> user = AppState::getUserInfo();
    Tracker::sharedInstance().track(event, {{Tracker::COMPANY_ID, company ? company->id() : 0},
                                            {Tracker::COMPANY_NAME, company ? company->name() : QString()},
                                            {Tracker::USER_EMAIL, user ? user->email() : QString()}});
}

void ActivatePremiumScreen::paymentAlert()
{
    // sendRequest uses viewModel() without a check of its own and relies on this one.
    if (m_paymentAlertAlreadyAccepted || !viewModel())
        return;
    track(Tracker::ACTIVATE_PREMIUM_BUTTON_CLICKED);
    const ILanguage& texts = L::current();
    const QPointer<ActivatePremiumScreen> self(this);
    AppState::showAlertWithButtons(QString(), texts.ACTIVATE_PREMIUM(), {texts.YES(), texts.NO()},
                                   {[self] {
                                        if (self)
                                            self->paymentAlertAccepted();
                                    },
                                    [self] {
                                        if (self)
                                            self->paymentAlertRejected();
                                    }});
}

// The requested flag stays false here, so the button can open the question again.
void ActivatePremiumScreen::paymentAlertRejected()
{
    track(Tracker::PAYMENT_ALERT_REJECTED);
}

void ActivatePremiumScreen::paymentAlertAccepted()
{
    // Set before the request leaves, so that a second press while the reply is pending ends at the
    // check in paymentAlert.
    m_paymentAlertAlreadyAccepted = true;
    emit requestedChanged();
    const ILanguage& texts = L::current();
    AppState::showAlertWithButtons(texts.PREMIUM_THANK_YOU(), texts.ACTIVATE_PREMIUM(), {texts.OK()},
                                   {nullptr});
    track(Tracker::PAYMENT_ALERT_ACCEPTED);
    sendRequest();
}

void ActivatePremiumScreen::sendRequest()
{
    // Copied into the reply callback, which needs the id for the reload even when the screen no
    // longer exists.
    const int id = viewModel()->id();
    const ServiceRequest request =
        ServiceRequest::query(PATH).add("ico", viewModel()->ico()).add("token", AppState::loginToken());
    const QPointer<ActivatePremiumScreen> self(this);
    ServiceClient::get(request, [self, id](const HttpResult& result) {
        const RequestOutcome outcome = RequestOutcome::ofFormReply(result);
        if (!outcome.succeeded()) {
            if (self)
                self->showRefusal(outcome);
            return;
        }
        // The comparison is case-sensitive: "TRUE" grants the extra line in the message, while
        // "true" or "1" counts as no free days.
        const bool freeDays =
            outcome.variables().value(QStringLiteral("free10days")) == QLatin1String("TRUE");
        // The reload does not depend on the screen: if it has gone, the record is still loaded and
        // just the message is dropped.
        AppState::loadMissingDetail(id, [self, freeDays](std::shared_ptr<Company>) {
            if (self)
                self->showResponse(freeDays);
        });
    });
}

void ActivatePremiumScreen::showRefusal(const RequestOutcome& outcome)
{
    // Nothing was confirmed: the owner is told why, and may ask again.
    m_paymentAlertAlreadyAccepted = false;
    emit requestedChanged();
    const ILanguage& texts = L::current();
    AppState::showAlertWithButtons(outcome.failureText(texts, AppState::platform().scheduler->now()),
                                   texts.ACTIVATE_PREMIUM(), {texts.OK()}, {nullptr});
}

// The requested flag stays set after a success, so this screen does not ask a second time.
void ActivatePremiumScreen::showResponse(bool freeDays)
{
    const ILanguage& texts = L::current();
    QString message = texts.PREMIUM_RESPONSE();
    if (freeDays)
        message += QLatin1Char('\n') + texts.PREMIUM_10DAYS_ACTIVATED();
    const QPointer<ActivatePremiumScreen> self(this);
    AppState::showAlertWithButtons(message, texts.PREMIUM(), {texts.OK()}, {[self] {
                                       if (self)
                                           self->raise(Main::EDIT_ITEM_HUB_SCREEN);
                                   }});
}

QVariantMap ActivatePremiumScreen::texts() const
{
    const ILanguage& t = L::current();
    QVariantMap map = EditingScreen::texts();
    map.insert({{QStringLiteral("disclaimer"), t.PREMIUM_ACTIVATION_DISCLAIMER()},
                {QStringLiteral("activate"), t.ACTIVATE_PREMIUM()}});
    return map;
}
