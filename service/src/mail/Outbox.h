#pragma once

#include <functional>
#include <mutex>
#include <string>

// Outgoing mail as .eml files in a folder, one per message, for a mail relay or a person to pick up.
class Outbox {
public:
    explicit Outbox(std::string folder)
        : m_folder(std::move(folder))
    {
    }

    // Writes the message atomically; the file's path, or "" when it could not be written.
    std::string send(const std::string& from, const std::string& to, const std::string& subject,
                     const std::string& body);
    const std::string& folder() const { return m_folder; }
    // Called after each message written (by the mail delivery, when there is one).
    void setOnQueued(std::function<void()> onQueued) { m_onQueued = std::move(onQueued); }

private:
    std::string m_folder;
    std::mutex m_mutex;
    std::function<void()> m_onQueued;
};
