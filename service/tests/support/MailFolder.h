#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// Reading the mails that the service left in a folder (its outbox, or a test SMTP server's).
class MailFolder {
public:
    static std::vector<std::string> messages(const std::filesystem::path& folder);
    // Waits up to `patience` for `count` messages; what is there then.
    static std::vector<std::string> waitFor(const std::filesystem::path& folder, std::size_t count,
                                            std::chrono::milliseconds patience = std::chrono::seconds(20));
    // The password a registration mail carries: its indented line.
    static std::string passwordIn(const std::string& message);
};
