#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// A SQLite file of the test's own in the temporary folder, removed with its write-ahead log and shared
// memory when the test is done. Declare it before the connections to it, so that they close first.
class ScratchSqliteFile {
public:
    explicit ScratchSqliteFile(const std::string& stem)
        : m_path(std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(::getpid()) + ".sqlite"))
    {
    }
    ~ScratchSqliteFile()
    {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(m_path.string() + suffix, ec);
    }
    ScratchSqliteFile(const ScratchSqliteFile&) = delete;
    ScratchSqliteFile& operator=(const ScratchSqliteFile&) = delete;

    std::string string() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};
