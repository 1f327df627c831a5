#pragma once

#include <string>

// The forgotten-password pages: ask for the e-mail, say that a link is on its way, and take a new
// password through the link.
class ResetPasswordPage {
public:
    static std::string askEmail(const std::string& notice = "");
    static std::string linkSent();
    static std::string newPassword(const std::string& token, const std::string& notice = "");
    static std::string changed();
    static std::string invalidLink();
};
