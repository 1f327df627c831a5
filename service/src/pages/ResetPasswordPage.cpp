/*
 * Builds the pages of a password reset: ask for the e-mail, confirm, take the new password, report
 * the outcome. The functions keep no state and return finished HTML. Both forms post to
 * /resetPass.php, and their fields tell them apart: email from the first; t, password and
 * password2 from the second.
 */
#include "pages/ResetPasswordPage.h"

#include "pages/Html.h"

namespace {

// Empty text gives no paragraph at all, so the default argument of the callers leaves the page
// without a red line.
std::string notice(const std::string& text)
{
    return text.empty() ? std::string{} : "<p style=\"color:#c33\">" + Html::escape(text) + "</p>";
}

} // namespace

// The required and maxlength attributes act in the browser alone, so the handler of the post has
// to check the address itself.
std::string ResetPasswordPage::askEmail(const std::string& text)
{
    return Html::page(
        "Zapomenuté heslo | Velmora", "",
        "<main><h1>Zapomenuté heslo</h1><p>Zadejte e-mail svého účtu, pošleme vám odkaz pro "
        "nastavení nového hesla.<br><small>Forgotten password: enter your account's e-mail and we "
        "will send you a link.</small></p>" +
            notice(text) +
            "<form method=\"post\" action=\"/resetPass.php\"><input type=\"email\" name=\"email\" "
            "required maxlength=\"254\" placeholder=\"jan.novak@example.cz\">"
            "<button type=\"submit\">Poslat odkaz</button></form></main>");
}

// The text promises one hour, so it has to change together with the lifetime of the link.
std::string ResetPasswordPage::linkSent()
{
    // The same answer for every address, so the page does not tell which accounts exist.
    return Html::page(
        "Zapomenuté heslo | Velmora", "",
        "<main><h1>Zkontrolujte e-mail</h1><p>Pokud adresa patří k účtu, poslali jsme na ni odkaz "
        "platný jednu hodinu.<br><small>If the address belongs to an account, a link valid for one "
        "hour is on its way.</small></p></main>");
}

// The token travels in the hidden field t, so the post brings it back without a session; it is
// escaped as it sits in an attribute. Nothing on the page compares the two passwords, so that
// check, like the lengths of 6 to 50, is up to the handler. To show the form again with a message,
// pass the same token.
std::string ResetPasswordPage::newPassword(const std::string& token, const std::string& text)
{
    return Html::page(
        "Nové heslo | Velmora", "",
        "<main><h1>Nové heslo</h1>" + notice(text) +
            "<form method=\"post\" action=\"/resetPass.php\"><input type=\"hidden\" name=\"t\" "
            "value=\"" +
            Html::escape(token) +
            "\"><input type=\"password\" name=\"password\" required minlength=\"6\" "
            "maxlength=\"50\" placeholder=\"Nové heslo / new password\"><input type=\"password\" "
            "name=\"password2\" required minlength=\"6\" maxlength=\"50\" placeholder=\"Znovu / "
            "again\"><button type=\"submit\">Uložit heslo</button></form></main>");
}

std::string ResetPasswordPage::changed()
{
    return Html::page("Nové heslo | Velmora", "",
                      "<main><h1>Heslo změněno</h1><p>Nyní se můžete v aplikaci přihlásit novým heslem.<br>"
                      "<small>Your password is changed; log in with it in the app.</small></p></main>");
}

// Used and expired links share this page, and its link leads back to the start.
std::string ResetPasswordPage::invalidLink()
{
    return Html::page(
        "Nové heslo | Velmora", "",
        "<main><h1>Odkaz neplatí</h1><p>Odkaz už byl použit nebo vypršel. <a href=\"/resetPass.php\">"
        "Požádejte o nový.</a><br><small>This link is used or expired.</small></p></main>");
}
