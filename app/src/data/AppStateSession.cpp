#include "data/AppState.h"
#include "data/AppStateCredentials.h"
#include "data/AppStateData.h"
#include "data/facebook/FacebookConnector.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/service/ReplyReader.h"
#include "data/service/ServiceClient.h"
#include "data/tracking/Tracker.h"
#include "data/types/Company.h"
#include "data/types/JsonValue.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSet>

Q_LOGGING_CATEGORY(lcSession, "velmora.session")

// Login, the user and owner data. The password never leaves the app: only its digest is sent and kept.
// Log lines name requests by path only, because the addresses carry digests and tokens.

namespace {

const QString loginPath = QStringLiteral("/checkUserHash.2.0.1.php");

// Takes the digest, never the typed password, because both values become part of the request's
// address.
ServiceRequest loginRequest(const QString& email, const QString& digest)
{
    return ServiceRequest::query(loginPath)
        .add(QStringLiteral("user"), email)
        .add(QStringLiteral("pass"), digest);
}

void showAlertFor5s(const QString& message, const QString& title)
{
    AppState::removeAlert();
    AppState::showAlert(message, title, 5000);
}

void showWrongCredentials()
{
    showAlertFor5s(L::current().WRONG_LOGIN_CREDENTIALS(), L::current().ERROR());
}

// The service's user object of an accepted login; nothing when the login was refused or the user object
// lacks what a session needs.
std::optional<QJsonObject> acceptedUser(const QByteArray& replyBody)
{
    // `success` must be the JSON boolean true; a 1 or the text "true" counts as a refusal.
    // jsonToUser serves only as a test here: the raw object is returned because saveLoggedUser
    // persists JSON, and logInAs converts it again.
    const std::optional<QJsonObject> reply = ReplyReader::jsonObject(replyBody);
    if (!reply || reply->value(QLatin1String("success")) != QJsonValue(true))
        return std::nullopt;
    const QJsonValue user = reply->value(QLatin1String("user"));
    if (!AppState::jsonToUser(user))
        return std::nullopt;
    return user.toObject();
}

// Sets both copies, since savePassHash only persists while refreshSession reads the one in memory.
void keepPassHash(const QString& digest)
{
    appStateData().passHash = digest;
    savePassHash(digest);
}

// Expects an object that acceptedUser let through. With any other, loggedUser could end up empty
// while loggedIn is true, and applyLoginReply reads the e-mail from it straight afterwards.
void logInAs(const QJsonObject& user)
{
    AppStateData& data = appStateData();
    data.loggedUser = AppState::jsonToUser(user);
    data.loggedIn = true;
    saveLoggedUser(user);
}

// The reply of an e-mail or Facebook login. A refused login leaves the session as it was.
void applyLoginReply(const HttpResult& result)
{
    // While a redirect is registered, the alert on screen is left up as the login goes on to load
    // the catalogue. A refusal still takes it away, through showAlertFor5s.
    AppStateData& data = appStateData();
    if (!data.redirectToUserScreen)
        AppState::removeAlert();
    const std::optional<QJsonObject> user = acceptedUser(result.body);
    if (!user) {
        qCInfo(lcSession) << "login refused";
        showWrongCredentials();
        return;
    }
    logInAs(*user);
    Tracker::sharedInstance().track(Tracker::CREDENTIALS_LOGIN_SUCCESSFUL,
                                    {{Tracker::USER_EMAIL, data.loggedUser->email()}});
    // The redirect runs once the owner's catalogue has arrived.
    AppState::loadJSONlogged(data.redirectToUserScreen);
}

// `onReply` runs only for a completed request and must itself decide whether the login was
// accepted. A request that did not complete ends here with an alert.
void sendLogin(const QString& email, const QString& digest, std::function<void(const HttpResult&)> onReply)
{
    ServiceClient::get(loginRequest(email, digest), [onReply = std::move(onReply)](const HttpResult& result) {
        if (!result.completed) {
            qCInfo(lcSession) << "login request failed";
            showWrongCredentials();
            return;
        }
        onReply(result);
    });
}

// Does nothing when no redirect is registered. The redirect stays registered after the call, so it
// runs again next time unless another has replaced it.
void callRedirect()
{
    // A copy: the redirect may start a login, which replaces it.
    const AppState::Callback redirect = appStateData().redirectToUserScreen;
    if (redirect)
        redirect();
}

// Logs in again with the stored digest and takes the user record it gives (a fresh token, the current
// ids); the redirect stays for the user's own logins.
void refreshSession()
{
    const AppStateData& data = appStateData();
    if (!data.loggedUser) {
        qCWarning(lcSession) << "relogin without a user record; nothing sent";
        return;
    }
    sendLogin(data.loggedUser->email(), data.passHash, [](const HttpResult& result) {
        const std::optional<QJsonObject> user = acceptedUser(result.body);
        if (!user) {
            // The user and token already held stay in place, as logInAs is not reached.
            qCInfo(lcSession) << "relogin refused";
            showWrongCredentials();
            return;
        }
        logInAs(*user);
    });
}

void applyPasswordChangeReply(const HttpResult& result, const QString& newDigest)
{
    const ILanguage& texts = L::current();
    if (!result.completed) {
        qCInfo(lcSession) << "password change request failed";
        showAlertFor5s(texts.SERVER_ERROR(), texts.ERROR());
        return;
    }
    AppState::removeAlert();
    const QString changed = ReplyReader::urlVariables(result.body).value(QStringLiteral("changed"));
    if (changed == QLatin1String("0")) {
        AppState::showAlert(texts.WRONG_CURRENT_PASSWORD(), texts.ERROR(), 5000);
    } else if (changed == QLatin1String("1")) {
        Tracker::sharedInstance().track(Tracker::PASSWORD_CHANGED);
        // The service ended every login with the change: the new digest gives the new token.
        keepPassHash(newDigest);
        // The redirect waits for the alert's end: the screen it leads to would take the alert away.
        AppState::showAlert(texts.PASSWORD_CHANGE_SUCCESSFUL(), QString(), 5000, callRedirect);
        refreshSession();
    } else if (changed == QLatin1String("2")) {
        Tracker::sharedInstance().track(Tracker::PASSWORD_CHANGE_ERROR);
        AppState::showAlert(texts.PASSWORD_CHANGE_NOT_SUCCESSFUL(), texts.ERROR(), 5000, callRedirect);
    }
}

} // namespace

// Gives 32 lowercase hex digits. The text is hashed as UTF-8, so accented letters give the same
// digest on each platform.
QString AppState::passwordDigest(const QString& pass)
{
    return QString::fromLatin1(QCryptographicHash::hash(pass.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Without a callback, a redirect registered earlier stays and is used for this login.
void AppState::logIn(const QString& email, const QString& pass, Callback callback)
{
    if (callback)
        setRedirectToUserScreen(std::move(callback));
    const QString digest = passwordDigest(pass);
    keepPassHash(digest);
    sendLogin(email, digest, applyLoginReply);
}

void AppState::relogin(Callback callback)
{
    loadJSONlogged();
    // A company created since joins the user's ids; the catalogue is already on its way.
    refreshSession();
    // Called without waiting for either reply, so it must not count on the fresh token or ids.
    if (callback)
        callback();
}

void AppState::loginLoadedFacebook(const HttpResult& e)
{
    applyLoginReply(e);
}

void AppState::logOut()
{
    appStateData().loggedIn = false;
    clearLoggedUser();
    FacebookConnector& facebook = FacebookConnector::sharedInstance();
    // A session begun by e-mail may have no Facebook connection to end.
    if (facebook.isConnected())
        facebook.disconnect();
}

void AppState::changePassword(const QString& oldPass, const QString& newPass, Callback callback)
{
    if (callback)
        setRedirectToUserScreen(std::move(callback));
    const std::optional<User>& user = appStateData().loggedUser;
    if (!user) {
        qCWarning(lcSession) << "password change without a user record; nothing sent";
        return;
    }
    // Captured by the reply handler, because it may become the stored digest only once the service
    // confirms the change.
    const QString newDigest = passwordDigest(newPass);
    const ServiceRequest request = ServiceRequest::query(QStringLiteral("/changePass.php"))
                                       .add(QStringLiteral("user"), user->email())
                                       .add(QStringLiteral("oldpass"), passwordDigest(oldPass))
                                       .add(QStringLiteral("newpass"), newDigest);
    ServiceClient::get(
        request, [newDigest](const HttpResult& result) { applyPasswordChangeReply(result, newDigest); });
}

bool AppState::loggedIn()
{
    return appStateData().loggedIn;
}

// Returns a copy, so changing it does not alter the session; empty when no user record is held.
std::optional<User> AppState::getUserInfo()
{
    return appStateData().loggedUser;
}

// Empty text when there is no user record.
QString AppState::loginToken()
{
    const std::optional<User>& user = appStateData().loggedUser;
    return user ? user->loginToken() : QString();
}

// `email`, `id` and `token` must be present, though their values are not checked here. The rest is
// optional: without `ids` the result is a user who owns no companies.
std::optional<User> AppState::jsonToUser(const QJsonValue& usr)
{
    if (!usr.isObject())
        return std::nullopt;
    const QJsonObject o = usr.toObject();
    if (!o.contains(QLatin1String("email")) || !o.contains(QLatin1String("id")) ||
        !o.contains(QLatin1String("token")))
        return std::nullopt;
    QList<int> ids;
    for (const QJsonValue& id : o.value(QLatin1String("ids")).toArray())
        ids.append(JsonValue::toInt(id));
    return User(JsonValue::toInt(o.value(QLatin1String("id"))),
                JsonValue::toText(o.value(QLatin1String("jmeno"))),
                JsonValue::toText(o.value(QLatin1String("prijmeni"))),
                JsonValue::toText(o.value(QLatin1String("email"))),
                JsonValue::toText(o.value(QLatin1String("token"))), ids);
}

QList<int> AppState::getUserCompanyIDs()
{
    const std::optional<User>& user = appStateData().loggedUser;
    return user ? user->ids() : QList<int>();
}

// Rows follow the catalogue's order, not that of the user's ids, and the first of several entries
// with one id wins. With ids 4 and 7 and a catalogue of 7, 9, 7, 4, the result is 7, 4. An owned
// company absent from the catalogue gets no row.
QVariantList AppState::getLoggedUserItemsArray()
{
    const QList<int> ids = getUserCompanyIDs();
    QSet<int> listed;
    QVariantList rows;
    for (const QJsonValue& element : getKovalithLogged()) {
        const QJsonObject o = element.toObject();
        const int id = JsonValue::toInt(o.value(QLatin1String("id")));
        if (!ids.contains(id) || listed.contains(id))
            continue;
        listed.insert(id);
        rows.append(Company::listObjectOf(o));
    }
    return rows;
}

// Uses the ids held at the time of the call; ids that a later refresh brings need another call.
void AppState::loadUserCompanies()
{
    startCountedDetailLoads(&AppStateData::userCompanyLoads, getUserCompanyIDs());
}

void AppState::setEditedId(int id)
{
    appStateData().editedId = id;
}

// 0 until a screen has set an id.
int AppState::getEditedId()
{
    return appStateData().editedId;
}

bool AppState::isUploadingOffer()
{
    return appStateData().isUploadingOffer;
}

void AppState::setUploadingOffer(bool uploading)
{
    appStateData().isUploadingOffer = uploading;
}

bool AppState::isUploadingProfile()
{
    return appStateData().isUploadingProfile;
}

void AppState::setUploadingProfile(bool uploading)
{
    appStateData().isUploadingProfile = uploading;
}

void AppState::noteSaved(int id, const QString& part)
{
    appStateData().savedId = id;
    appStateData().savedPart = part;
}

QString AppState::takeSavedPart(int id)
{
    AppStateData& data = appStateData();
    const QString part = data.savedId == id ? data.savedPart : QString();
    data.savedId = 0;
    data.savedPart.clear();
    return part;
}

// Replaces the earlier redirect, and an empty callback removes it, whereas logIn and
// changePassword skip this call when given none.
void AppState::setRedirectToUserScreen(Callback callback)
{
    appStateData().redirectToUserScreen = std::move(callback);
}
