#include "screen/editing/EditItemHubScreen.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/types/Company.h"
#include "data/types/DateHelper.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace {

QVariantMap tile(const QString& icon, const QString& label, const QString& action)
{
    return {
        {QStringLiteral("icon"), icon}, {QStringLiteral("label"), label}, {QStringLiteral("action"), action}};
}

} // namespace

EditItemHubScreen::EditItemHubScreen(QQuickItem* parent)
    : EditingScreen(parent)
{
}

QString EditItemHubScreen::screenTitle() const
{
    return viewModel() ? viewModel()->name() : QString();
}

QString EditItemHubScreen::backTarget() const
{
    return Main::HOME_SCREEN;
}

void EditItemHubScreen::build()
{
    const QString part = AppState::takeSavedPart(AppState::getEditedId());
    if (!part.isEmpty())
        m_savedNote = part + QStringLiteral(": ") + L::current().SUCCESSFULLY_SAVED();
    if (viewModel())
        readyToDisplay();
    else
        loadRecord();
}

void EditItemHubScreen::loadRecord()
{
    setStatus(Status::Loading);
    AppState::showAlert(QString(), QString());
    const QPointer<EditItemHubScreen> self(this);
    AppState::loadMissingDetail(
        AppState::getEditedId(),
        [self](std::shared_ptr<Company>) {
            if (!self)
                return;
            AppState::removeAlert();
            self->takeRecord();
            if (self->viewModel())
                self->readyToDisplay();
            else
                self->setStatus(Status::Failed);
        },
        [self] {
            if (!self)
                return;
            AppState::removeAlert();
            self->setStatus(Status::Failed);
        });
}

void EditItemHubScreen::readyToDisplay()
{
    const Company& company = *viewModel();
    setHeader(nullptr, false, false, true, false, company.name());
    const ILanguage& texts = L::current();
    m_premiumActive = company.premiumActive();
    m_operatorNotice =
        company.operatorHidden().isEmpty() ? QString() : texts.HIDDEN_BY_OPERATOR_(company.operatorHidden());
    const QString premiumLabel =
        m_premiumActive
            ? texts.PREMIUM_ACTIVE_UNTIL_(DateHelper::czechDateFromDate(company.premiumEndDate(), false))
            : texts.ACTIVATE_PREMIUM();
    m_tiles = {
        QVariantList{tile(QStringLiteral("premium"), premiumLabel, QStringLiteral("activatePremium"))},
        QVariantList{tile(QStringLiteral("vlastovka"), texts.NOTIFY(), QStringLiteral("sendPush")),
                     tile(QStringLiteral("suitcase"), texts.CURRENT_OFFER(), QStringLiteral("setOffer"))},
        QVariantList{tile(QStringLiteral("camera"), texts.PROFILE_PICTURE(), QStringLiteral("selectPic")),
                     tile(QStringLiteral("facebook"), texts.SOCIAL_MEDIA(), QStringLiteral("selectSocial"))},
        QVariantList{tile(QStringLiteral("phone"), texts.CONTACTS(), QStringLiteral("setContact")),
                     tile(QStringLiteral("globe"), texts.ADDRESS_GPS(), QStringLiteral("setGeo"))},
        QVariantList{
            tile(QStringLiteral("home"), texts.BASIC_INFORMATION(), QStringLiteral("setCompany")),
            tile(QStringLiteral("clock"), texts.OPENING_HOURS(), QStringLiteral("showOpeningHours"))},
        QVariantList{tile(QStringLiteral("monkeyYellow"), texts.DETAIL(), QStringLiteral("showDetail"))},
    };
    setStatus(Status::Shown);
}

void EditItemHubScreen::tap(const QString& action)
{
    if (status() != Status::Shown)
        return;
    static const QHash<QString, void (EditItemHubScreen::*)()> handlers{
        {QStringLiteral("activatePremium"), &EditItemHubScreen::activatePremium},
        {QStringLiteral("sendPush"), &EditItemHubScreen::sendPush},
        {QStringLiteral("setOffer"), &EditItemHubScreen::setOffer},
        {QStringLiteral("selectPic"), &EditItemHubScreen::selectPic},
        {QStringLiteral("selectSocial"), &EditItemHubScreen::selectSocial},
        {QStringLiteral("setContact"), &EditItemHubScreen::setContact},
        {QStringLiteral("setGeo"), &EditItemHubScreen::setGeo},
        {QStringLiteral("setCompany"), &EditItemHubScreen::setCompany},
        {QStringLiteral("showOpeningHours"), &EditItemHubScreen::showOpeningHours},
        {QStringLiteral("showDetail"), &EditItemHubScreen::showDetail},
    };
    if (const auto handler = handlers.value(action))
        (this->*handler)();
}

void EditItemHubScreen::showBusyAlert()
{
    const ILanguage& texts = L::current();
    AppState::showAlertWithButtons(texts.PROCESSING_PREVIOUS_REQUEST(), texts.WAIT(), {texts.OK()},
                                   {nullptr});
}

void EditItemHubScreen::activatePremium()
{
    // With premium running the tile only shows its end date.
    if (!m_premiumActive)
        raise(Main::ACTIVATE_PREMIUM_SCREEN);
}

void EditItemHubScreen::sendPush()
{
    raise(m_premiumActive ? Main::SEND_PUSH_SCREEN : Main::ACTIVATE_PREMIUM_SCREEN);
}

void EditItemHubScreen::setOffer()
{
    if (!m_premiumActive)
        raise(Main::ACTIVATE_PREMIUM_SCREEN);
    else if (AppState::isUploadingOffer())
        showBusyAlert();
    else
        raise(Main::EDIT_COMPANY_OFFER_SCREEN);
}

void EditItemHubScreen::selectPic()
{
    if (AppState::isUploadingProfile())
        showBusyAlert();
    else
        raise(Main::EDIT_COMPANY_PICTURE_SCREEN);
}

void EditItemHubScreen::selectSocial()
{
    raise(Main::EDIT_SOCIAL_SCREEN);
}

void EditItemHubScreen::setContact()
{
    raise(Main::EDIT_CONTACTS_SCREEN);
}

void EditItemHubScreen::setGeo()
{
    raise(Main::EDIT_COMPANY_ADDRESS_SCREEN);
}

void EditItemHubScreen::setCompany()
{
    raise(Main::EDIT_BASIC_INFO_SCREEN);
}

void EditItemHubScreen::showOpeningHours()
{
    raise(Main::EDIT_OPENING_HOURS_SCREEN);
}

void EditItemHubScreen::showDetail()
{
    AppState::selectDetail(viewModel()->id());
    AppState::setLastScreenEvent(Main::EDIT_ITEM_HUB_SCREEN);
    raise(Main::DETAIL_SCREEN);
}

// On a phone the screen's width. Wider, the form's column, and narrower still where six rows of tiles
// (the tile, its caption's line, the gaps the view keeps: 6 + 18 + 10 × s) would not fit under the header.
int EditItemHubScreen::hubWidth() const
{
    const int width = stageWidth();
    const int column = readableWidth();
    if (column >= width)
        return width;
    const double s = scale();
    const double captionLine = std::ceil(20 * s * AppState::fontScale() * 1.4);
    const double room = stageHeight() - headerHeight() - bottomInset() - 2 * 20 * s - 4 * s;
    const double rowGaps = (6 + 18 + 10) * s + captionLine;
    const double fittingTile = room / kRows - rowGaps;
    const int fitting = int(std::floor(4 * (fittingTile + 20 * s)));
    return std::max(0, std::min(column, fitting));
}

int EditItemHubScreen::tileWidth() const
{
    return int(std::floor(hubWidth() / 4.0 - 20 * scale()));
}

int EditItemHubScreen::tileSpacing() const
{
    return int(std::lround(hubWidth() / 6.0));
}

int EditItemHubScreen::captionWidth() const
{
    return tileWidth() + tileSpacing() - int(std::lround(12 * scale()));
}
