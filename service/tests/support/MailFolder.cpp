/*
 * Reads the .eml files of a folder, polls until enough have arrived, and finds the password line
 * in a message.
 */
#include "support/MailFolder.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

std::vector<std::string> MailFolder::messages(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives no entries instead of an exception,
    // so waitFor() can begin before the folder exists.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".eml")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting by path makes the result repeatable.
    std::sort(files.begin(), files.end());
    std::vector<std::string> texts;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        texts.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return texts;
}

std::vector<std::string> MailFolder::waitFor(const std::filesystem::path& folder, std::size_t count,
                                             std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    auto found = messages(folder);
    while (found.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        found = messages(folder);
    }
    return found;
}

std::string MailFolder::passwordIn(const std::string& message)
{
    std::istringstream in(message);
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the "\r" of a CRLF line end, which would become part of the password.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The first match wins: "    abc" gives "abc", while a line of just four spaces is passed
        // over.
        if (line.starts_with("    ") && line.size() > 4)
            return line.substr(4);
    }
    return {};
}
