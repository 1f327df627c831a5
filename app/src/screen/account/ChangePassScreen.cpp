/*
 * Keeps the three typed passwords, each cut to kMaxInputLength, and on changePressed() sends the
 * current and the new one, provided the new one was repeated exactly.
 */
#include "screen/account/ChangePassScreen.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"

#include <QPointer>

ChangePassScreen::ChangePassScreen(QQuickItem* parent)
    : FormScreen(parent)
{
}

void ChangePassScreen::setCurrentPassword(const QString& password)
{
    // Longer text loses its end; the signal goes out even if the kept text is unchanged.
    m_current = password.left(kMaxInputLength);
    emit inputChanged();
}

void ChangePassScreen::setNewPassword(const QString& password)
{
    m_new = password.left(kMaxInputLength);
    emit inputChanged();
}

void ChangePassScreen::setNewPasswordRepeat(const QString& password)
{
    m_repeat = password.left(kMaxInputLength);
    emit inputChanged();
}

QString ChangePassScreen::formTitle() const
{
    return L::current().CHANGE_PASSWORD();
}

QVariantMap ChangePassScreen::formTexts() const
{
    const ILanguage& t = L::current();
    return {{QStringLiteral("CURRENT_PASSWORD"), t.CURRENT_PASSWORD()},
            {QStringLiteral("NEW_PASSWORD"), t.NEW_PASSWORD()},
            {QStringLiteral("NEW_PASSWORD_REPEAT"), t.NEW_PASSWORD_REPEAT()},
            {QStringLiteral("CHANGE_PASSWORD"), t.CHANGE_PASSWORD()}};
}

void ChangePassScreen::changePressed()
{
    const ILanguage& t = L::current();
    // A mismatch ends here, before any request, and the typed texts are kept.
    if (m_repeat != m_new) {
        AppState::showAlert(t.NEW_PASSWORDS_DONT_MATCH(), t.ERROR(), MISMATCH_ALERT_MS);
        return;
    }
    // The waiting alert and the request both get goHome, which may run after this screen is gone;
    // the pointer is then null and nothing is raised.
    QPointer<ChangePassScreen> self(this);
    const auto goHome = [self] {
        if (self)
            self->raise(Main::HOME_SCREEN);
    };
    AppState::showAlert(QString(), QString(), WAITING_MS, goHome);
    AppState::changePassword(m_current, m_new, goHome);
}

void ChangePassScreen::backArrowLeads()
{
    raise(Main::HOME_SCREEN);
}

bool ChangePassScreen::backKeyPressed()
{
    // The key leads to the user screen, while the back arrow goes home.
    stopListeningForKeys();
    raise(Main::USER_SCREEN);
    return true;
}
