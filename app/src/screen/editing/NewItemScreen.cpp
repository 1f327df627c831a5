#include "screen/editing/NewItemScreen.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/service/ReplyReader.h"
#include "data/service/ServiceClient.h"

NewItemScreen::NewItemScreen(QQuickItem* parent)
    : EditingScreen(parent)
{
}

QString NewItemScreen::screenTitle() const
{
    return L::current().ADD_COMPANY();
}

QString NewItemScreen::backTarget() const
{
    return Main::HOME_SCREEN;
}

void NewItemScreen::saveInfo()
{
    const std::optional<User> user = AppState::getUserInfo();
    if (!user)
        return;
    const ServiceRequest request = ServiceRequest::query(PATH)
                                       .add("nazev", m_nazev)
                                       .add("ico", m_ico)
                                       .add("popis", m_popis)
                                       .add("prace", prace())
                                       .add("userId", user->id())
                                       .add("token", AppState::loginToken());
    AppState::showAlert(QString(), QString());
    const QPointer<NewItemScreen> self(this);
    ServiceClient::get(request, [self](const HttpResult& result) {
        if (!self) {
            AppState::removeAlert();
            return;
        }
        if (result.completed)
            self->upComplete(result.body);
        else
            self->upError();
    });
}

void NewItemScreen::upComplete(const QByteArray& replyBody)
{
    const QHash<QString, QString> reply = ReplyReader::urlVariables(replyBody);
    bool numeric = false;
    const int id = reply.value(QStringLiteral("id")).toInt(&numeric);
    // A reply that says "created" without a usable id cannot lead anywhere: it is a failure to the owner.
    if (reply.value(QStringLiteral("ulozeno")) != QLatin1String("1") || !numeric || id <= 0) {
        upError();
        return;
    }
    showTimedTitle(L::current().SUCCESSFULLY_SAVED(), 1500);
    const QPointer<NewItemScreen> self(this);
    AppState::loadMissingDetail(id, [self, id](std::shared_ptr<Company>) {
        if (!self)
            return;
        AppState::relogin();
        AppState::removeAlert();
        AppState::setEditedId(id);
        self->raise(Main::EDIT_ITEM_HUB_SCREEN);
    });
}

void NewItemScreen::upError()
{
    showTimedTitle(L::current().FAILED(), 1500);
}

QVariantMap NewItemScreen::texts() const
{
    const ILanguage& t = L::current();
    QVariantMap map = EditingScreen::texts();
    map.insert({{QStringLiteral("name"), t.COMPANY_NAME() + QLatin1Char(':')},
                {QStringLiteral("ico"), t.ICO() + QLatin1Char(':')},
                {QStringLiteral("description"), t.DESCRIPTION() + QLatin1Char(':')},
                {QStringLiteral("jobs"), t.JOB_OFFERS()}});
    return map;
}
