#include "screen/editing/EditingScreen.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/service/ReplyReader.h"
#include "data/service/ServiceClient.h"
#include "data/types/Company.h"

EditingScreen::EditingScreen(QQuickItem* parent)
    : ScreenBase(parent)
{
}

void EditingScreen::initialize()
{
    takeRecord();
    setHeader(nullptr, false, false, true, false, screenTitle());
    startListeningForKeys();
    build();
}

void EditingScreen::takeRecord()
{
    m_viewModel = CompanyDataContainer::defaultInstance().find(AppState::getEditedId());
    emit recordChanged();
}

QVariantMap EditingScreen::texts() const
{
    return {{QStringLiteral("save"), L::current().SAVE_CHANGES()}};
}

QString EditingScreen::failureText() const
{
    return L::current().SERVER_ERROR();
}

QString EditingScreen::retryText() const
{
    return L::current().TRY_AGAIN();
}

void EditingScreen::retry()
{
    if (m_status == Status::Failed)
        build();
}

void EditingScreen::setStatus(Status status)
{
    m_status = status;
    emit statusChanged();
}

QString EditingScreen::backTarget() const
{
    return Main::EDIT_ITEM_HUB_SCREEN;
}

void EditingScreen::addBackArrow()
{
    showBackArrow([this] { backClick(); });
}

void EditingScreen::backClick()
{
    stopListeningForKeys();
    raise(backTarget());
}

bool EditingScreen::backKeyPressed()
{
    backClick();
    return true;
}

void EditingScreen::sendSave(const ServiceRequest& request, std::function<void()> completed,
                             std::function<void()> failed)
{
    AppState::showAlert(QString(), QString());
    ServiceClient::get(request, [self = QPointer<EditingScreen>(this), completed = std::move(completed),
                                 failed = std::move(failed)](const HttpResult& result) {
        if (!self) {
            // The owner left under the waiting icon (the back key): take the icon away, nothing else.
            AppState::removeAlert();
            return;
        }
        // An error status (a save the service refused) is a failure, not a saved change.
        if (ReplyReader::succeeded(result)) {
            if (self->viewModel())
                AppState::noteSaved(self->viewModel()->id(), self->screenTitle());
            completed();
        } else
            failed();
    });
}

void EditingScreen::showTimedTitle(const QString& title, int duration)
{
    AppState::removeAlert();
    AppState::showAlert(QString(), title, duration);
}

void EditingScreen::reloadThenReturn(const QString& title, int duration)
{
    showTimedTitle(title, duration);
    const QPointer<EditingScreen> self(this);
    AppState::loadMissingDetail(m_viewModel->id(), [self](std::shared_ptr<Company>) {
        if (!self)
            return;
        AppState::removeAlert();
        self->raise(Main::EDIT_ITEM_HUB_SCREEN);
    });
}
