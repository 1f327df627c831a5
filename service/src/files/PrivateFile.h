#pragma once

#include <string>
#include <sys/types.h>

// Files and folders that hold secrets (mailed passwords, the database, the access log) are made with
// the mode asked for, whatever the process's umask; one that already exists keeps the mode its owner
// gave it.
class PrivateFile {
public:
    // open(2) with O_CREAT added: a descriptor, or -1 with errno set.
    static int open(const std::string& path, int flags, mode_t mode);
    // Makes the folder (and its parents, with the usual mode) when it is missing; false when it cannot.
    static bool makeFolder(const std::string& path, mode_t mode);
};
