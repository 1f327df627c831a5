/*
 * Sends the .eml files of the outbox folder from one background thread and keeps the retry times
 * in memory, so after a restart each file is due at once. run() alternates a round of deliverDue()
 * with a sleep that ends at the next due time, on wake() or on stop(). The mutex guards only the
 * two flags and the published failure count; the retry map belongs to whoever runs deliverDue(),
 * so two rounds must never overlap.
 */
#include "mail/MailDelivery.h"

#include "log/ErrorLog.h"
#include "mail/Outbox.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::minutes kLongestPause{30};

// The value of header `name` ("To", "From") in the message's header block.
std::string headerValue(const std::string& message, const std::string& name)
{
    std::istringstream in(message);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The empty line ends the headers, so a "To:" in the body is never taken for the
        // recipient.
        if (line.empty())
            break;
        if (line.size() > name.size() + 1 && line.compare(0, name.size(), name) == 0 && line[name.size()] == ':')
            return line.substr(line.find_first_not_of(' ', name.size() + 1));
    }
    return {};
}

} // namespace

MailDelivery::MailDelivery(Outbox& outbox, SmtpSender sender, std::chrono::milliseconds firstRetry)
    : m_outbox(outbox)
    , m_sender(std::move(sender))
    , m_firstRetry(firstRetry)
{
}

MailDelivery::~MailDelivery()
{
    stop();
}

void MailDelivery::start()
{
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
}

void MailDelivery::stop()
{
    {
        // Set under the mutex, or the thread could test the flag, miss the change and then sleep
        // through the notification.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void MailDelivery::wake()
{
    {
        const std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_changed.notify_all();
}

void MailDelivery::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        // Cleared before the round, not after it: a wake() that comes while the folder is being
        // read stays set and starts another round at once.
        m_woken = false;
        // Unlocked while mail is sent, so wake() and failing() need not wait for the mail server.
        lock.unlock();
        const Clock::time_point next = deliverDue();
        lock.lock();
        m_changed.wait_until(lock, next, [this] { return m_stopping || m_woken; });
    }
}

MailDelivery::Clock::time_point MailDelivery::deliverDue()
{
    std::vector<fs::path> messages;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_outbox.folder(), ec))
        if (entry.is_regular_file() && entry.path().extension() == ".eml")
            messages.push_back(entry.path());
    // Names begin with a UTC stamp, so this order is oldest first, to the second.
    std::sort(messages.begin(), messages.end());

    // Without a wake() the folder is still read again after this pause.
    Clock::time_point next = Clock::now() + kLongestPause;
    for (const fs::path& path : messages) {
        const std::string name = path.filename().string();
        // A file not seen before gets a new entry with a zero due time, and is tried now.
        Waiting& waiting = m_waiting[name];
        if (Clock::now() < waiting.due) {
            next = std::min(next, waiting.due);
            continue;
        }
        std::string error;
        if (deliver(path.string(), error)) {
            m_waiting.erase(name);
            continue;
        }
        // With a first retry of 60 s the pauses are 60, 120, 240, 480, 960 and then 1800 s, as
        // 1920 is over the cap. Limiting the shift to 20 keeps the factor from overflowing after
        // many failures.
        const auto pause = std::min<std::chrono::milliseconds>(m_firstRetry * (1LL << std::min(waiting.failures, 20)),
                                                               kLongestPause);
        ++waiting.failures;
        waiting.due = Clock::now() + pause;
        next = std::min(next, waiting.due);
        ErrorLog::warning("mail " + name + " not delivered (" + error + "); next try in " +
                          std::to_string(std::chrono::duration_cast<std::chrono::seconds>(pause).count()) +
                          " s");
    }
    // Forget messages that someone else took out of the folder.
    std::erase_if(m_waiting, [&](const auto& item) {
        return std::none_of(messages.begin(), messages.end(),
                            [&](const fs::path& p) { return p.filename() == item.first; });
    });
    // Entries without a failure do not count. The result is copied under the lock because
    // failing() is called from other threads and may not read the map.
    const auto failing = static_cast<std::size_t>(
        std::count_if(m_waiting.begin(), m_waiting.end(), [](const auto& item) { return item.second.failures > 0; }));
    {
        const std::lock_guard lock(m_mutex);
        m_failing = failing;
    }
    return next;
}

std::size_t MailDelivery::failing() const
{
    const std::lock_guard lock(m_mutex);
    return m_failing;
}

bool MailDelivery::deliver(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = "cannot read the file";
        return false;
    }
    const std::string to = headerValue(message, "To");
    if (to.empty()) {
        error = "no recipient";
        return false;
    }
    if (!m_sender.send(headerValue(message, "From"), to, message, error))
        return false;
    // Accepted: the server has it now, and the copy here would only keep a password on disk.
    std::error_code ec;
    fs::remove(path, ec);
    return true;
}
