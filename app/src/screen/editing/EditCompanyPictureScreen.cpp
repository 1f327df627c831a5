#include "screen/editing/EditCompanyPictureScreen.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/picture/PictureUpload.h"
#include "data/service/CompanySaveRequest.h"

EditCompanyPictureScreen::EditCompanyPictureScreen(QQuickItem* parent)
    : PictureEditingScreen(parent)
{
}

QString EditCompanyPictureScreen::screenTitle() const
{
    return L::current().PROFILE_PICTURE();
}

void EditCompanyPictureScreen::saveInfo()
{
    const ILanguage& texts = L::current();
    if (!hasPicture()) {
        AppState::showAlert(QString(), texts.ERROR(), 1500);
        return;
    }
    if (saveStarted() || !viewModel())
        return;
    markSaveStarted();
    const ServiceRequest request = CompanySaveRequest(*viewModel()).build(CompanySaveRequest::Variant::ProfilePicture);
    cutBmpData();
    // The outcome does not need the screen: the owner may have left it meanwhile.
    const int id = viewModel()->id();
    const QPointer<EditCompanyPictureScreen> self(this);
    PictureUpload::start(
        {request, QStringLiteral("img"), texts.PROFILE_PICTURE(), &AppState::setUploadingProfile}, bmpData(),
        [id, self](bool saved) {
            const ILanguage& texts = L::current();
            if (!saved) {
                AppState::showAlertWithButtons(texts.PROFILE_PICTURE(), texts.FAILED(), {texts.OK()},
                                               {nullptr});
                return;
            }
            AppState::noteSaved(id, texts.PROFILE_PICTURE());
            AppState::showAlertWithButtons(texts.PROFILE_PICTURE(), texts.SUCCESSFULLY_SAVED(), {texts.OK()},
                                           {[self] {
                                               if (self)
                                                   self->raise(Main::EDIT_ITEM_HUB_SCREEN);
                                           }});
            AppState::loadMissingDetail(id);
        });
}

void EditCompanyPictureScreen::cutBmpData()
{
    setBmpData(bmpData().copy(preview().crop(m_cropScroll)));
}
