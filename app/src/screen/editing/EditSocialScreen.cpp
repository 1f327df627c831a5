#include "screen/editing/EditSocialScreen.h"

#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/service/CompanySaveRequest.h"
#include "data/types/Company.h"

EditSocialScreen::EditSocialScreen(QQuickItem* parent)
    : EditingScreen(parent)
{
}

QString EditSocialScreen::screenTitle() const
{
    return L::current().SOCIAL_MEDIA();
}

void EditSocialScreen::build()
{
    if (const Company* company = viewModel()) {
        m_facebook = company->facebook();
        m_instagram = company->instagram();
        m_twitter = company->twitter();
        emit inputsChanged();
    }
}

void EditSocialScreen::saveInfo()
{
    if (!viewModel())
        return;
    CompanySaveRequest save(*viewModel());
    save.facebook = m_facebook;
    save.instagram = m_instagram;
    save.twitter = m_twitter;
    sendSave(save.build(CompanySaveRequest::Variant::Plain),
             [this] { reloadThenReturn(SAVED_TITLE, 1500); },
             [] { showTimedTitle(FAILED_TITLE, 1500); });
}

QVariantMap EditSocialScreen::texts() const
{
    const ILanguage& t = L::current();
    QVariantMap map = EditingScreen::texts();
    map.insert(QStringLiteral("disclaimer"), t.SOCIAL_MEDIA_DISCLAIMER());
    return map;
}
