#include "api/RegistrationApi.h"

#include "api/PasswordWork.h"
#include "auth/LoginLimiter.h"
#include "auth/Md5.h"
#include "auth/PasswordHasher.h"
#include "auth/Tokens.h"
#include "config/Settings.h"
#include "http/ParamReader.h"
#include "log/ErrorLog.h"
#include "mail/EmailAddress.h"
#include "mail/MailText.h"
#include "mail/Outbox.h"
#include "store/Store.h"

#include <algorithm>

namespace {

constexpr std::size_t kMailNameCharacters = 60;

Reply answer(const std::string& code)
{
    return Reply::form({{"registration_response", code}});
}

std::string passwordMail(const User& user, const std::string& password)
{
    // The name stays within its greeting line, whatever was typed.
    const std::string typed = MailText::line(user.jmeno, kMailNameCharacters);
    const std::string name = typed.empty() ? std::string() : " " + typed;
    const std::string indented = "\n\n    " + password + "\n\n";
    return "Dobrý den" + name +
           ",\n\nváš účet Velmora je připraven. Přihlaste se v aplikaci svým e-mailem a tímto heslem:" +
           indented + "Heslo si po přihlášení můžete změnit v menu aplikace (Změnit heslo).\n\nHello" + name +
           ",\n\nyour Velmora account is ready. Log in in the app with your e-mail and this password:" +
           indented + "You can change it in the app's menu after logging in.\n\nTým Velmora\n";
}

} // namespace

void RegistrationApi::install(Router& router)
{
    router.exact("/mobileRegister.php", [this](Request& r) { return registerUser(r); });
}

Reply RegistrationApi::registerUser(const Request& request)
{
    ParamReader p(request.query);
    const std::string ico = p.text("ico", 32);
    User user;
    user.jmeno = p.text("name", 200);
    user.prijmeni = p.text("surname", 200);
    user.email = p.text("email", 254);
    user.ico = ico;
    if (!p.ok())
        return answer("error##" + p.error());
    if (!EmailAddress::plausible(user.email))
        return answer(INVALID_EMAIL);

    // Every attempt counts, so nobody floods mailboxes or probes for accounts through us.
    // They count on their own, never as failed logins of the address.
    const std::string key = "register:" + user.email;
    const std::string address = "register:" + request.peer;
    LoginLimiter& limiter = m_context.limiter;
    if (!limiter.allowed(key, address))
        return answer("too_many_attempts");
    limiter.failed(key, address);

    Store& store = m_context.store;
    if (store.userByEmail(user.email))
        return answer(USER_EXISTS);
    // A company number names a company only when one has it; another user serving it is what the app
    // reports. A company is never handed to whoever types its public number: the number stays with the
    // account for the operator to confirm.
    const std::vector<std::int64_t> owners = store.ownersByIco(ico);
    const bool servedByOther = std::any_of(owners.begin(), owners.end(), [](auto id) { return id != 0; });

    const std::string password = Tokens::newPassword();
    if (password.empty())
        return Reply::error(503, "try again");
    return PasswordWork::then(
        m_context.hashing, [password] { return PasswordHasher::hash(Md5::hex(password)); },
        [this, user, password, servedByOther](const std::string& hash) {
            return createAndMail(user, password, hash, servedByOther);
        });
}

// Back on the request's thread once the password is hashed.
Reply RegistrationApi::createAndMail(User user, const std::string& password, const std::string& hash,
                                     bool servedByOther)
{
    user.passwordHash = hash;
    if (user.passwordHash.empty())
        return Reply::error(503, "try again");
    // The mail is written first and posted once the account is stored: a full disk leaves neither an
    // account nobody can log in to nor a password for no account.
    const Settings& settings = m_context.settings;
    auto mail = m_context.outbox.write(settings.mailFrom, user.email, "Velmora: vaše heslo / your password",
                                       passwordMail(user, password));
    if (!mail)
        return answer("mail_not_sent");
    Store& store = m_context.store;
    const auto id = store.createUser(user);
    if (!id) {
        // Lost a race with the same address, or the store failed.
        return store.userByEmail(user.email) ? answer(USER_EXISTS) : Reply::error(503, "try again");
    }
    if (mail->post().empty()) {
        // Without the mail the account could never be used; the address stays free for another try.
        if (store.removeUser(*id) != StoreResult::Ok)
            ErrorLog::write("registration: user " + std::to_string(*id) +
                            " has no mail and could not be removed");
        return answer("mail_not_sent");
    }
    return answer(servedByOther ? NOT_ASSIGNED : ASSIGNED);
}
