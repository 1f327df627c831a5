#include "screen/editing/EditContactsScreen.h"

#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/service/CompanySaveRequest.h"
#include "data/types/Company.h"

EditContactsScreen::EditContactsScreen(QQuickItem* parent)
    : EditingScreen(parent)
{
}

QString EditContactsScreen::screenTitle() const
{
    return L::current().CONTACTS();
}

void EditContactsScreen::build()
{
    if (const Company* company = viewModel()) {
        m_phone = company->phone();
        m_email = company->email();
        m_web = company->url();
        emit inputsChanged();
    }
}

void EditContactsScreen::saveInfo()
{
    if (!viewModel())
        return;
    CompanySaveRequest save(*viewModel());
    save.telefon = m_phone;
    save.email = m_email;
    save.www = m_web;
    // The success alert lasts the default 18001 ms; the reload usually ends it much sooner.
    sendSave(save.build(CompanySaveRequest::Variant::Plain), [this] { reloadThenReturn(SAVED_TITLE, 18001); },
             [] { showTimedTitle(FAILED_TITLE, 1500); });
}

QVariantMap EditContactsScreen::texts() const
{
    const ILanguage& t = L::current();
    QVariantMap map = EditingScreen::texts();
    map.insert({{QStringLiteral("phone"), t.PHONE_NUMBER() + QLatin1Char(':')},
                {QStringLiteral("email"), t.EMAIL() + QLatin1Char(':')},
                {QStringLiteral("web"), t.URL() + QLatin1Char(':')}});
    return map;
}
