#include "screen/editing/EditCompanyOfferScreen.h"

#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/picture/PictureUpload.h"
#include "data/service/CompanySaveRequest.h"
#include "data/service/RequestOutcome.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"

namespace {

void showOfferAlert(const QString& title)
{
    const ILanguage& texts = L::current();
    AppState::showAlertWithButtons(texts.CURRENT_OFFER(), title, {texts.OK()}, {nullptr});
}

} // namespace

EditCompanyOfferScreen::EditCompanyOfferScreen(QQuickItem* parent)
    : PictureEditingScreen(parent)
{
}

QString EditCompanyOfferScreen::screenTitle() const
{
    return L::current().CURRENT_OFFER();
}

QVariantMap EditCompanyOfferScreen::texts() const
{
    const ILanguage& t = L::current();
    QVariantMap map = PictureEditingScreen::texts();
    map.insert({{QStringLiteral("label"), t.CURRENT_OFFER() + QLatin1Char(':')},
                {QStringLiteral("notify"), t.NOTIFY_FOLLOWERS()}});
    return map;
}

void EditCompanyOfferScreen::build()
{
    if (const Company* company = viewModel()) {
        m_nabidka = company->offerText();
        m_pushAllowed = company->premiumActive();
        m_pushToggle = m_pushAllowed;
        emit inputsChanged();
    }
}

void EditCompanyOfferScreen::saveInfo()
{
    if (!saveEnabled() || !viewModel())
        return;
    markSaveStarted();
    CompanySaveRequest save(*viewModel());
    save.nabidkaText = m_nabidka;
    // The outcome does not need the screen: the owner may have left it meanwhile.
    const int id = viewModel()->id();
    const QString text = m_nabidka;
    const bool notify = m_pushAllowed && m_pushToggle;
    PictureUpload::start({save.build(CompanySaveRequest::Variant::Offer), QStringLiteral("imgNabidka"),
                          L::current().CURRENT_OFFER(), &AppState::setUploadingOffer},
                         bmpData(), [id, text, notify](bool saved) {
                             const ILanguage& texts = L::current();
                             if (!saved) {
                                 // A failed save sends nothing to the followers.
                                 showOfferAlert(texts.FAILED());
                                 return;
                             }
                             AppState::noteSaved(id, texts.CURRENT_OFFER());
                             if (notify) {
                                 showOfferAlert(texts.SENDING_NOTIFICATION());
                                 AppState::sendNotification(id, text, [](const RequestOutcome& outcome) {
                                     const ILanguage& texts = L::current();
                                     if (outcome.succeeded()) {
                                         showOfferAlert(texts.NOTIFICATION_SENT());
                                         return;
                                     }
                                     // The offer is saved; only the message did not go (its text stays in
                                     // the offer's input).
                                     AppState::showAlertWithButtons(
                                         outcome.failureText(texts, AppState::platform().scheduler->now()),
                                         texts.NOTIFICATION_NOT_SENT(), {texts.OK()}, {nullptr});
                                 });
                             } else {
                                 showOfferAlert(texts.SUCCESSFULLY_SAVED());
                             }
                             AppState::loadMissingDetail(id);
                         });
}
