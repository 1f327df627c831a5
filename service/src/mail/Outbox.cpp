/*
 * Builds a plain-text UTF-8 mail and stores it as one file in the folder. send() writes it under a
 * temporary name, renames it to its .eml name and only then calls m_onQueued, so whoever looks for
 * .eml files finds complete messages.
 */
#include "mail/Outbox.h"

#include "auth/Tokens.h"
#include "encoding/Base64.h"

#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

// Header values must not break the header: no line ends inside them.
std::string headerSafe(const std::string& text)
{
    // "a\nBcc: b" becomes "a Bcc: b" and stays a single header.
    std::string out;
    for (const char c : text)
        out += (c == '\r' || c == '\n') ? ' ' : c;
    return out;
}

} // namespace

std::string Outbox::send(const std::string& from, const std::string& to, const std::string& subject,
                         const std::string& body)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // The result is not checked here: without the folder the write below fails and send() returns
    // "".
    fs::create_directories(m_folder, ec);
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // Has to be UTC, as both formats below spell out "+0000" and "Z" literally.
    gmtime_r(&now, &utc);
    char date[64], stamp[32];
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string id = Tokens::newShortToken();

    std::string message;
    message += "From: " + headerSafe(from) + "\r\n";
    message += "To: " + headerSafe(to) + "\r\n";
    message += "Subject: =?UTF-8?B?" + Base64::encode(subject) + "?=\r\n";
    message += std::string("Date: ") + date + "\r\n";
    message += "Message-ID: <" + id + "@velmora>\r\n";
    message += "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: "
               "8bit\r\n\r\n";
    for (const char c : body) {
        if (c == '\n')
            message += "\r\n";
        else
            message += c;
    }
    message += "\r\n";

    const fs::path final = fs::path(m_folder) / (std::string(stamp) + "-" + id + ".eml");
    // In the same folder, so the rename stays within one file system; MailDelivery skips it for
    // its extension.
    const fs::path temporary = fs::path(m_folder) / ("." + id + ".tmp");
    const std::lock_guard lock(m_mutex);
    {
        std::ofstream out(temporary, std::ios::binary);
        out << message;
        // Flushing brings out write errors, such as a full disk, before the rename publishes the
        // file.
        if (!out.flush())
            return {};
    }
    fs::rename(temporary, final, ec);
    if (ec)
        return {};
    // Runs with m_mutex held, so the callback must not call send().
    if (m_onQueued)
        m_onQueued();
    return final.string();
}
