/*
 * Composes a mail and puts it in the folder in two steps, so that a reader of .eml files never
 * meets a half-written one. write() fills a hidden .tmp file and returns an OutboxMail holding
 * both paths; send() posts that at once, while other callers can post later. held() counts the
 * .eml files, and removeLeftovers() clears old .tmp files.
 */
#include "mail/Outbox.h"

#include "auth/Tokens.h"
#include "encoding/Base64.h"
#include "files/PrivateFile.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

// Header values must not break the header: no line ends inside them.
std::string headerSafe(const std::string& text)
{
    std::string out;
    // A space takes the place of each line end, so "a\r\nBcc: b" stays one header value.
    for (const char c : text)
        out += (c == '\r' || c == '\n') ? ' ' : c;
    return out;
}

// The whole text into a new file only this user reads, on the disk before it counts as written.
bool writeWhole(const std::string& path, const std::string& text)
{
    const int fd = PrivateFile::open(path, O_WRONLY | O_EXCL, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
    // One write may take only part of the text, so the loop goes on from `done`; an interrupted
    // call is tried again.
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0)
            done += std::size_t(n);
        else if (n < 0 && errno != EINTR)
            ok = false;
    }
    ok = ok && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is closed after a failure too, and its own error
    // still counts.
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(path.c_str());
    return ok;
}

} // namespace

std::string Outbox::send(const std::string& from, const std::string& to, const std::string& subject,
                         const std::string& body)
{
    auto mail = write(from, to, subject, body);
    return mail ? mail->post() : std::string();
}

std::optional<OutboxMail> Outbox::write(const std::string& from, const std::string& to,
                                        const std::string& subject, const std::string& body)
{
    namespace fs = std::filesystem;
    // New owners' passwords stand in these files.
    if (!PrivateFile::makeFolder(m_folder, 0700))
        return std::nullopt;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char date[64], stamp[32];
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    // Fixed width with the largest unit first, so sorting by name sorts by time, which the
    // delivery relies on: 20240131T235959Z comes before 20240201T000000Z.
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string id = Tokens::newShortToken();

    std::string message;
    message += "From: " + headerSafe(from) + "\r\n";
    message += "To: " + headerSafe(to) + "\r\n";
    // Base64 carries any UTF-8 and hides line ends, so the subject needs no headerSafe().
    message += "Subject: =?UTF-8?B?" + Base64::encode(subject) + "?=\r\n";
    message += std::string("Date: ") + date + "\r\n";
    message += "Message-ID: <" + id + "@velmora>\r\n";
    message += "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: "
               "8bit\r\n\r\n";
    // Mail lines end in CR LF; `body` is to use a bare \n.
    for (const char c : body) {
        if (c == '\n')
            message += "\r\n";
        else
            message += c;
    }
    message += "\r\n";

    const fs::path final = fs::path(m_folder) / (std::string(stamp) + "-" + id + ".eml");
    // The same folder means the same file system, where a rename to the final name is a single
    // step. The leading dot and .tmp are what removeLeftovers() looks for.
    const fs::path temporary = fs::path(m_folder) / ("." + id + ".tmp");
    if (!writeWhole(temporary.string(), message))
        return std::nullopt;
    return OutboxMail(*this, temporary.string(), final.string());
}

std::size_t Outbox::removeLeftovers(std::chrono::seconds age)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::size_t removed = 0;
    const auto before = fs::file_time_type::clock::now() - age;
    for (const auto& entry : fs::directory_iterator(m_folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with('.') || !name.ends_with(".tmp"))
            continue;
        std::error_code old;
        // A failed time query returns the earliest possible time, which would pass as old, so
        // `old` is tested before anything is removed.
        if (entry.last_write_time(old) < before && !old && fs::remove(entry.path(), old))
            ++removed;
    }
    return removed;
}

Outbox::Held Outbox::held() const
{
    namespace fs = std::filesystem;
    Held held;
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_folder, ec)) {
        std::error_code gone; // sent and removed meanwhile
        if (entry.path().extension() != ".eml" || !entry.is_regular_file(gone))
            continue;
        const auto written = entry.last_write_time(gone);
        // A file that vanished after the listing is left out of both the count and the age.
        if (gone)
            continue;
        ++held.mails;
        // Starting from zero, a file dated in the future cannot make the age negative.
        held.oldestAge =
            std::max(held.oldestAge, std::chrono::duration_cast<std::chrono::seconds>(now - written));
    }
    return held;
}
