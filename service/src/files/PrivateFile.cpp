/*
 * Creates files and folders with exactly the requested mode, whatever the umask; what already
 * exists is accepted with the mode it has.
 */
#include "files/PrivateFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

int PrivateFile::open(const std::string& path, int flags, mode_t mode)
{
    const int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
        // The umask only takes bits away; this also gives back those it took from `mode`.
        if (::fchmod(fd, mode) != 0) {
            // close and unlink may overwrite errno, which tells the caller why fchmod failed.
            const int error = errno;
            ::close(fd);
            ::unlink(path.c_str());
            errno = error;
            return -1;
        }
        return fd;
    }
    // A caller that passed O_EXCL itself wants an existing file to be a failure.
    if (errno != EEXIST || (flags & O_EXCL))
        return -1;
    return ::open(path.c_str(), flags | O_CLOEXEC);
}

bool PrivateFile::makeFolder(const std::string& path, mode_t mode)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path folder(path);
    if (!folder.has_filename()) // written with a trailing slash
        folder = folder.parent_path();
    if (fs::is_directory(folder, ec))
        return true;
    // Missing parents get the default mode; only the last folder gets `mode`.
    const fs::path parent = folder.parent_path();
    if (!parent.empty())
        fs::create_directories(parent, ec);
    // EEXIST here can mean that another process made the folder since the check above, which
    // counts as success.
    if (::mkdir(folder.c_str(), mode) != 0)
        return errno == EEXIST && fs::is_directory(folder, ec);
    return ::chmod(folder.c_str(), mode) == 0;
}
