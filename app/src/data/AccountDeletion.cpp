/*
 * Turns an account deletion into one GET request and its reply into an Outcome. Both entry points
 * differ only in the confirmation they pass to the shared send step, which takes the email and
 * login token from AppState, so a user must be logged in first. The reply is classified from its
 * HTTP status and JSON body, the local session is ended when the account no longer exists, and
 * only then does the caller hear the outcome.
 */
#include "data/AccountDeletion.h"

#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/service/ReplyReader.h"
#include "data/service/ServiceClient.h"
#include "data/types/User.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAccountDeletion, "velmora.account.deletion")

ServiceRequest AccountDeletion::request(const QString& email, const QString& confirmation, bool facebook,
                                        bool deleteCompanies, const QString& loginToken)
{
    // The flag picks the parameter name as well as the meaning: the same confirmation string
    // travels as "access_token" or as "pass", never both.
    return ServiceRequest::query(QStringLiteral("/deleteAccount.php"))
        .add(QStringLiteral("user"), email)
        .add(facebook ? QStringLiteral("access_token") : QStringLiteral("pass"), confirmation)
        .add(QStringLiteral("companies"), deleteCompanies ? "delete" : "operator")
        .add(QStringLiteral("token"), loginToken);
}

void AccountDeletion::withPassword(const QString& password, bool deleteCompanies, Finished finished)
{
    send(AppState::passwordDigest(password), false, deleteCompanies, std::move(finished));
}

void AccountDeletion::withFacebookToken(const QString& accessToken, bool deleteCompanies, Finished finished)
{
    send(accessToken, true, deleteCompanies, std::move(finished));
}

void AccountDeletion::send(const QString& confirmation, bool facebook, bool deleteCompanies,
                           Finished finished)
{
    const std::optional<User> user = AppState::getUserInfo();
    // Both checks are needed, as user is dereferenced below. Here finished runs before send
    // returns, without a request; it must not be empty on either path.
    if (!AppState::loggedIn() || !user) {
        finished(Outcome::NotLoggedIn);
        return;
    }
    ServiceClient::get(
        request(user->email(), confirmation, facebook, deleteCompanies, AppState::loginToken()),
        [finished = std::move(finished)](const HttpResult& result) {
            const Outcome outcome = outcomeOf(result);
            // Nothing is left on the service to log in to.
            if (outcome == Outcome::Deleted || outcome == Outcome::AccountGone)
                AppState::logOut();
            finished(outcome);
        });
}

AccountDeletion::Outcome AccountDeletion::outcomeOf(const HttpResult& result)
{
    if (!result.completed)
        return Outcome::Failed;
    const std::optional<QJsonObject> reply = ReplyReader::jsonObject(result.body);
    // Only a JSON boolean true counts: a 200 with the string "true" or an unreadable body gives
    // Failed, so the login is kept.
    if (result.status >= 200 && result.status < 300)
        return reply && reply->value(QLatin1String("success")) == QJsonValue(true) ? Outcome::Deleted
                                                                                   : Outcome::Failed;
    const QString reason = reply ? reply->value(QLatin1String("reason")).toString() : QString();
    if (result.status == 403 && reason == QLatin1String("wrong_password"))
        return Outcome::WrongPassword;
    if (result.status == 403 && reason == QLatin1String("wrong_facebook_login"))
        return Outcome::WrongFacebookLogin;
    // Must follow the two reason checks, since it takes every other 403, even one without a
    // readable body.
    if (result.status == 403)
        return Outcome::NotLoggedIn;
    // A 404 without this reason falls through to Failed, so a plain "not found" page logs nobody
    // out.
    if (result.status == 404 && reason == QLatin1String("unknown_user"))
        return Outcome::AccountGone;
    qCInfo(lcAccountDeletion) << "the deletion was not made; status" << result.status;
    return Outcome::Failed;
}

QString AccountDeletion::textOf(Outcome outcome, const ILanguage& texts)
{
    switch (outcome) {
    case Outcome::Deleted:
        return texts.ACCOUNT_DELETED();
    case Outcome::WrongPassword:
        return texts.WRONG_CURRENT_PASSWORD();
    case Outcome::WrongFacebookLogin:
        return texts.WRONG_FACEBOOK_ACCOUNT();
    case Outcome::NotLoggedIn:
        return texts.LOG_IN_AGAIN_TO_DELETE();
    case Outcome::AccountGone:
        return texts.ACCOUNT_NO_LONGER_EXISTS();
    case Outcome::Failed:
        break;
    }
    return texts.SERVER_ERROR();
}
