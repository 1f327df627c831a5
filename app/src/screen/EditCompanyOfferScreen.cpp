/*
 * Loads a company's offer text into editable fields, saves it and, if wanted, messages it to the
 * followers. The build step fills the fields; the save raises the uploading flag, sends the
 * request and reports each stage through an alert that replaces the uploading one. The reply
 * handler captures plain values and no pointer to the screen, so it can run after the screen is
 * gone.
 */
#include "screen/EditCompanyOfferScreen.h"

#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/service/CompanySaveRequest.h"
#include "data/service/ServiceClient.h"

namespace {

void showOfferAlert(const QString& title)
{
    const ILanguage& texts = L::current();
    AppState::showAlertWithButtons(texts.CURRENT_OFFER(), title, {texts.OK()}, {nullptr});
}

} // namespace

EditCompanyOfferScreen::EditCompanyOfferScreen(QQuickItem* parent)
    : EditingScreen(parent)
{
}

QString EditCompanyOfferScreen::screenTitle() const
{
    return L::current().CURRENT_OFFER();
}

QVariantMap EditCompanyOfferScreen::texts() const
{
    const ILanguage& t = L::current();
    QVariantMap map = EditingScreen::texts();
    // Inserted over the base texts, so an equal key takes the value given here.
    map.insert({{QStringLiteral("label"), t.CURRENT_OFFER() + QLatin1Char(':')},
                {QStringLiteral("notify"), t.NOTIFY_FOLLOWERS()}});
    return map;
}

void EditCompanyOfferScreen::build()
{
    // Without a company the fields keep their defaults: no text and the switch off.
    if (const Company* company = viewModel()) {
        m_nabidka = company->offerText();
        m_pushAllowed = company->premiumActive();
        // For a premium company the switch starts on, so the owner has to opt out of the message.
        m_pushToggle = m_pushAllowed;
        emit inputsChanged();
    }
}

void EditCompanyOfferScreen::saveInfo()
{
    // Nothing here enables saving again, so a second tap is ignored even after a failed save.
    if (!m_saveEnabled || !viewModel())
        return;
    AppState::setUploadingOffer(true);
    m_saveEnabled = false;
    emit saveEnabledChanged();
    CompanySaveRequest save(*viewModel());
    save.nabidkaText = m_nabidka;
    showOfferAlert(L::current().UPLOADING());
    // The outcome does not need the screen: the owner may have left it meanwhile.
    const int id = viewModel()->id();
    const QString text = m_nabidka;
    // QML can write the toggle, so the premium permission is checked again here.
    const bool notify = m_pushAllowed && m_pushToggle;
    ServiceClient::get(save.build(CompanySaveRequest::Variant::Offer), [id, text, notify](const HttpResult& result) {
        const ILanguage& texts = L::current();
        // Cleared before the outcome is looked at, so that a failure also lets the next save in.
        AppState::setUploadingOffer(false);
        AppState::removeAlert();
        if (!result.completed) {
            // A failed save sends nothing to the followers.
            showOfferAlert(texts.FAILED());
            return;
        }
        if (notify) {
            showOfferAlert(texts.SENDING_NOTIFICATION());
            AppState::sendNotification(id, text, [] { showOfferAlert(L::current().NOTIFICATION_SENT()); });
        } else {
            showOfferAlert(texts.SUCCESSFULLY_SAVED());
        }
        // Reached after a completed save only, and without waiting for the notification to be
        // sent.
        AppState::loadMissingDetail(id);
    });
}
