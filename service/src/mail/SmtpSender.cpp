/*
 * Sends one message through a libcurl handle that lives for a single call, so calls share only the
 * account and the timeout. send() derives the envelope addresses with addressOf(), sets up the
 * transfer and blocks in curl_easy_perform() while readMessage() supplies the bytes. Failures come
 * back as text in `error`.
 */
#include "mail/SmtpSender.h"

#include <cstring>
#include <curl/curl.h>
#include <memory>

namespace {

struct Upload {
    // Only a reference: the message has to outlive the transfer, which holds because send() blocks
    // until it ends.
    const std::string& data;
    std::size_t offset = 0;
};

std::size_t readMessage(char* buffer, std::size_t size, std::size_t count, void* source)
{
    auto* upload = static_cast<Upload*>(source);
    // With a 1000-byte buffer and a 1500-byte message, successive calls copy 1000, 500 and 0
    // bytes; libcurl takes 0 as the end of the data.
    const std::size_t n = std::min(size * count, upload->data.size() - upload->offset);
    std::memcpy(buffer, upload->data.data() + upload->offset, n);
    upload->offset += n;
    return n;
}

bool towardsLoopback(const std::string& url)
{
    const std::size_t start = url.find("://");
    const std::string host = start == std::string::npos ? url : url.substr(start + 3);
    return host.starts_with("127.") || host.starts_with("localhost") || host.starts_with("[::1]");
}

} // namespace

SmtpSender::SmtpSender(Account account, std::chrono::seconds timeout)
    : m_account(std::move(account))
    , m_timeout(timeout)
{
}

std::string SmtpSender::addressOf(const std::string& mailbox)
{
    const std::size_t open = mailbox.rfind('<');
    const std::size_t close = mailbox.rfind('>');
    if (open != std::string::npos && close != std::string::npos && close > open)
        return mailbox.substr(open + 1, close - open - 1);
    const std::size_t first = mailbox.find_first_not_of(' ');
    const std::size_t last = mailbox.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : mailbox.substr(first, last - first + 1);
}

bool SmtpSender::send(const std::string& from, const std::string& to, const std::string& message,
                      std::string& error) const
{
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        error = "libcurl could not start";
        return false;
    }
    const std::string sender = "<" + addressOf(from) + ">";
    const std::string recipient = "<" + addressOf(to) + ">";
    // libcurl keeps a pointer to this list, not a copy, so it must live until the transfer is
    // over.
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(
        curl_slist_append(nullptr, recipient.c_str()), curl_slist_free_all);
    Upload upload{message};
    char errorText[CURL_ERROR_SIZE] = "";
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, m_account.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_USE_SSL, towardsLoopback(m_account.url) ? CURLUSESSL_TRY : CURLUSESSL_ALL);
    // Without a user no login is set up, as for a relay that asks for none.
    if (!m_account.user.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, m_account.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, m_account.password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, sender.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 10L);
    // Limits the whole transfer, including the connection phase, which has its own limit of 10
    // seconds.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(m_timeout.count()));
    // Keeps libcurl from using signals for its timeouts, which does not suit a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK)
        return true;
    // The buffer starts empty; if libcurl left no details there, the general text for the code is
    // used.
    error = *errorText ? errorText : curl_easy_strerror(rc);
    return false;
}
