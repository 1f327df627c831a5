#include "screen/editing/SendPushScreen.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/service/RequestOutcome.h"
#include "data/types/Company.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"

SendPushScreen::SendPushScreen(QQuickItem* parent)
    : EditingScreen(parent)
{
}

QString SendPushScreen::screenTitle() const
{
    return L::current().NOTIFICATION();
}

void SendPushScreen::build()
{
    const Company* company = viewModel();
    if (const QString unsent = company ? AppState::takeUnsentNotification(company->id()) : QString();
        !unsent.isEmpty()) {
        m_input = unsent;
        emit inputsChanged();
    }
}

void SendPushScreen::sendNotification()
{
    const ILanguage& texts = L::current();
    if (m_input.isEmpty()) {
        AppState::showAlert(texts.MESSAGE_WITHOUT_TEXT(), texts.ERROR(), 1500);
        return;
    }
    if (!viewModel())
        return;
    const QPointer<SendPushScreen> self(this);
    const int companyId = viewModel()->id();
    AppState::sendNotification(
        companyId, m_input, [self, companyId, text = m_input](const RequestOutcome& outcome) {
            const ILanguage& texts = L::current();
            if (!outcome.succeeded()) {
                // Not left to the slot's chance, like every failure: it replaces what is shown.
                AppState::keepUnsentNotification(companyId, text);
                AppState::removeAlert();
                AppState::showAlert(outcome.failureText(texts, AppState::platform().scheduler->now()),
                                    texts.NOTIFICATION_NOT_SENT(), NOT_SENT_ALERT_MS);
                return;
            }
            AppState::showAlert(texts.NOTIFICATION_SENT(), texts.SUCCESS(), SENT_ALERT_MS);
            if (self) {
                self->m_input.clear();
                emit self->inputsChanged();
            }
        });
    backClick();
}

QVariantMap SendPushScreen::texts() const
{
    const ILanguage& t = L::current();
    QVariantMap map = EditingScreen::texts();
    map.insert({{QStringLiteral("disclaimer"), t.NOTIFICATION_DISCLAIMER()},
                {QStringLiteral("label"), t.NOTIFICATION_TEXT() + QLatin1Char(':')},
                {QStringLiteral("prompt"), t.NOTIFICATION_TEXT()},
                {QStringLiteral("send"), t.SEND_NOTIFICATION()}});
    return map;
}
