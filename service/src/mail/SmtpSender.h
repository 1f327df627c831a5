#pragma once

#include <chrono>
#include <string>

// Hands one message to a mail server over SMTP (libcurl). smtps:// speaks TLS from the start; smtp://
// requires STARTTLS, except towards a loopback server (a local relay or a test sink).
class SmtpSender {
public:
    struct Account {
        std::string url; // smtp://host:port or smtps://host:port
        std::string user;
        std::string password;
    };

    explicit SmtpSender(Account account, std::chrono::seconds timeout = std::chrono::seconds(60));

    // True once the server accepted the message for `to`; otherwise `error` says why.
    bool send(const std::string& from, const std::string& to, const std::string& message,
              std::string& error) const;

    // "Name <user@host>" → "user@host".
    static std::string addressOf(const std::string& mailbox);

private:
    Account m_account;
    std::chrono::seconds m_timeout;
};
