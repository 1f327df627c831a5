#include "screen/editing/EditBasicInfoScreen.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/service/CompanySaveRequest.h"
#include "data/types/Company.h"

EditBasicInfoScreen::EditBasicInfoScreen(QQuickItem* parent)
    : EditingScreen(parent)
{
}

QString EditBasicInfoScreen::screenTitle() const
{
    return L::current().BASIC_INFORMATION();
}

void EditBasicInfoScreen::build()
{
    if (const Company* company = viewModel()) {
        m_nazev = company->name();
        m_ico = company->ico();
        m_popis = company->info();
        m_jobs = company->jobs();
        m_hidden = !company->show();
        emit inputsChanged();
    }
}

void EditBasicInfoScreen::saveInfo()
{
    if (!viewModel())
        return;
    CompanySaveRequest save(*viewModel());
    save.nazev = m_nazev;
    save.ico = m_ico;
    save.popis = m_popis;
    save.prace = prace();
    save.state = m_hidden ? QStringLiteral("invisible") : QStringLiteral("visible");
    sendSave(save.build(CompanySaveRequest::Variant::WithVisibility), [this] { upComplete(); },
             [this] { upError(); });
}

void EditBasicInfoScreen::upComplete()
{
    const ILanguage& texts = L::current();
    AppState::removeAlert();
    const QPointer<EditBasicInfoScreen> self(this);
    AppState::showAlertWithButtons(QString(), texts.SUCCESSFULLY_SAVED(), {texts.OK()}, {[self] {
                                       if (self)
                                           self->raise(Main::EDIT_ITEM_HUB_SCREEN);
                                   }});
    // Brings the saved values back into the stored record; the hub does not wait for it.
    AppState::loadMissingDetail(viewModel()->id());
}

void EditBasicInfoScreen::upError()
{
    showTimedTitle(L::current().FAILED(), 1500);
}

QVariantMap EditBasicInfoScreen::texts() const
{
    const ILanguage& t = L::current();
    QVariantMap map = EditingScreen::texts();
    map.insert({{QStringLiteral("name"), t.COMPANY_NAME() + QLatin1Char(':')},
                {QStringLiteral("ico"), t.ICO() + QLatin1Char(':')},
                {QStringLiteral("description"), t.DESCRIPTION() + QLatin1Char(':')},
                {QStringLiteral("jobs"), t.JOB_OFFERS()},
                {QStringLiteral("hide"), t.HIDE()}});
    return map;
}
