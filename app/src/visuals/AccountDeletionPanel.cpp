/*
 * Leads an owner through deleting their account: open() shows the confirmation, one of the two
 * confirm methods starts the deletion, and its outcome comes back through the callback made by
 * whileAlive(). Two flags hold the state, m_confirming for the open confirmation and m_busy for a
 * running deletion, and the methods test them first, so a call at the wrong moment does nothing.
 * The one signal changed() refreshes the view after each step.
 */
#include "visuals/AccountDeletionPanel.h"

#include "data/AppState.h"
#include "data/facebook/FacebookConnector.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"

#include <QPointer>

AccountDeletionPanel::AccountDeletionPanel(QQuickItem* parent)
    : QQuickItem(parent)
{
}

bool AccountDeletionPanel::available() const
{
    return AppState::loggedIn();
}

void AccountDeletionPanel::setDeleteCompanies(bool deleteCompanies)
{
    if (m_deleteCompanies == deleteCompanies)
        return;
    m_deleteCompanies = deleteCompanies;
    emit changed();
}

QString AccountDeletionPanel::companiesNote() const
{
    const ILanguage& t = L::current();
    return m_deleteCompanies ? t.COMPANIES_GO_WITH_ACCOUNT() : t.COMPANIES_GO_TO_OPERATOR();
}

QVariantMap AccountDeletionPanel::texts() const
{
    const ILanguage& t = L::current();
    return {{QStringLiteral("DELETE_ACCOUNT"), t.DELETE_ACCOUNT()},
            {QStringLiteral("DELETE_ACCOUNT_QUESTION"), t.DELETE_ACCOUNT_QUESTION()},
            {QStringLiteral("DELETE_COMPANIES_TOO"), t.DELETE_COMPANIES_TOO()},
            {QStringLiteral("PASSWORD"), t.PASSWORD()},
            {QStringLiteral("CONFIRM_WITH_PASSWORD"), t.CONFIRM_WITH_PASSWORD()},
            {QStringLiteral("CONFIRM_WITH_FACEBOOK"), t.CONFIRM_WITH_FACEBOOK()},
            {QStringLiteral("CANCEL"), t.CANCEL()}};
}

void AccountDeletionPanel::open()
{
    if (!available() || m_confirming)
        return;
    m_confirming = true;
    emit changed();
}

void AccountDeletionPanel::cancel()
{
    // A running deletion cannot be called back from here, so the confirmation stays until
    // finished().
    if (!m_confirming || m_busy)
        return;
    m_confirming = false;
    emit changed();
}

void AccountDeletionPanel::confirmWithPassword(const QString& password)
{
    if (!m_confirming || m_busy || password.isEmpty())
        return;
    started();
    AccountDeletion::withPassword(password, m_deleteCompanies, whileAlive());
}

void AccountDeletionPanel::confirmWithFacebook()
{
    if (!m_confirming || m_busy)
        return;
    const QPointer<AccountDeletionPanel> self(this);
    // Copied at the press, so the choice made then holds even if the switch is moved during the
    // login.
    const bool deleteCompanies = m_deleteCompanies;
    FacebookConnector::sharedInstance().reauthenticate([self, deleteCompanies](const QString& token) {
        // The login may outlast the panel. Busy starts only with the token, so a password
        // confirmation may have begun meanwhile; the token is then dropped rather than starting a
        // second deletion.
        if (!self || self->m_busy)
            return;
        self->started();
        AccountDeletion::withFacebookToken(token, deleteCompanies, self->whileAlive());
    });
}

void AccountDeletionPanel::started()
{
    m_busy = true;
    AppState::showAlert(QString(), QString());
    emit changed();
}

AccountDeletion::Finished AccountDeletionPanel::whileAlive()
{
    // The callback holds a guarded pointer, which turns null when the panel is destroyed; the
    // message is still shown, and only finished() is skipped.
    const QPointer<AccountDeletionPanel> self(this);
    return [self](AccountDeletion::Outcome outcome) {
        // Told also when the settings were left meanwhile.
        const ILanguage& t = L::current();
        AppState::removeAlert();
        // AccountGone keeps the error text too, although finished() treats it as logged out.
        AppState::showAlert(AccountDeletion::textOf(outcome, t),
                            outcome == AccountDeletion::Outcome::Deleted ? QString() : t.ERROR(), 5000);
        if (self)
            self->finished(outcome);
    };
}

void AccountDeletionPanel::finished(AccountDeletion::Outcome outcome)
{
    m_busy = false;
    // Logged out: nothing of the account is left to confirm.
    const bool loggedOut =
        outcome == AccountDeletion::Outcome::Deleted || outcome == AccountDeletion::Outcome::AccountGone;
    // After any other outcome the confirmation stays open, so the owner can try again.
    if (loggedOut)
        m_confirming = false;
    emit changed();
    // By the home screen's id, as the code below the navigator names screens.
    if (loggedOut)
        AppState::showScreen(QStringLiteral("homeScreen"));
}
