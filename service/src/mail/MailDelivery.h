#pragma once

#include "mail/SmtpSender.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class Outbox;

// Carries the outbox to a mail server: each message stays in the outbox folder until the server has
// accepted it, so a server that is down or refuses loses nothing. A failed message waits before its
// next try, twice as long after each failure (from `firstRetry` up to half an hour). Every mail that
// reaches the outbox goes this way, whoever wrote it.
class MailDelivery {
public:
    MailDelivery(Outbox& outbox, SmtpSender sender, std::chrono::milliseconds firstRetry);
    ~MailDelivery();

    void start();
    void stop();
    // Something new is in the outbox.
    void wake();
    // What /ready reports: how many messages wait after a failed try (0: the server takes them).
    std::size_t failing() const;
    // One round, on the caller's thread: tries every message that is due; the time the next waiting one
    // is due. The delivery thread runs this in a loop.
    std::chrono::steady_clock::time_point deliverDue();

private:
    using Clock = std::chrono::steady_clock;
    struct Waiting {
        int failures = 0;
        Clock::time_point due;
    };

    void run();
    bool deliver(const std::string& path, std::string& error);

    Outbox& m_outbox;
    SmtpSender m_sender;
    std::chrono::milliseconds m_firstRetry;
    std::map<std::string, Waiting> m_waiting; // by file name; only the delivering thread touches it
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_failing = 0;
    bool m_stopping = false;
    bool m_woken = false;
    std::thread m_thread;
};
