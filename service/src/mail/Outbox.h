#pragma once

#include "mail/OutboxMail.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

// Outgoing mail as .eml files in a folder, one per message, for a mail relay or a person to pick up.
class Outbox {
public:
    explicit Outbox(std::string folder)
        : m_folder(std::move(folder))
    {
    }

    // Writes the message atomically; the file's path, or "" when it could not be written (nothing of
    // it is left then).
    std::string send(const std::string& from, const std::string& to, const std::string& subject,
                     const std::string& body);
    // Writes the message whole, readable by this user alone, but leaves it out of the outbox until it is
    // posted; nothing when it could not be written (a full disk: nothing of it is left).
    std::optional<OutboxMail> write(const std::string& from, const std::string& to,
                                    const std::string& subject, const std::string& body);
    const std::string& folder() const { return m_folder; }
    // Removes the temporary files of messages whose writing ended with the process (a crash, a kill)
    // at least `age` ago, so that none is still being written; how many.
    std::size_t removeLeftovers(std::chrono::seconds age);
    // The mails in the outbox now and how long the oldest has waited, for the metrics.
    struct Held {
        std::size_t mails = 0;
        std::chrono::seconds oldestAge{0};
    };
    Held held() const;
    // Called after each message written (by the mail delivery, when there is one).
    void setOnQueued(std::function<void()> onQueued) { m_onQueued = std::move(onQueued); }
    // A posted message is in the outbox.
    void queued()
    {
        if (m_onQueued)
            m_onQueued();
    }

private:
    std::string m_folder;
    std::function<void()> m_onQueued;
};
