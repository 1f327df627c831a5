/*
 * Hands the typed text to AppState under the view model's id and leaves the screen without
 * waiting; the completion callback confirms the sending and empties the input if the screen still
 * exists.
 */
#include "screen/SendPushScreen.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/types/Company.h"

SendPushScreen::SendPushScreen(QQuickItem* parent)
    : EditingScreen(parent)
{
}

QString SendPushScreen::screenTitle() const
{
    return L::current().NOTIFICATION();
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
    // The callback may run after backClick() has led away and this object is gone, so it holds a
    // guarded pointer rather than a bare this, and fetches the texts anew instead of keeping a
    // reference.
    const QPointer<SendPushScreen> self(this);
    AppState::sendNotification(viewModel()->id(), m_input, [self] {
        const ILanguage& texts = L::current();
        AppState::showAlert(texts.NOTIFICATION_SENT(), texts.SUCCESS(), 1500);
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
