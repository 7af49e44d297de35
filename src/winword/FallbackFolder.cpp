// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/FallbackFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace winword {

// Makes the parent folders with the usual permissions and the last one with 0700, then judges what
// is really on disk before accepting it. The first step that fails puts its reason in error and
// returns false.
bool prepareFallbackFolder(const std::string& folder, std::string* error) {
    std::error_code failure;
    const std::string parent = std::filesystem::path(folder).parent_path().string();
    std::filesystem::create_directories(parent, failure);
    if (failure) {
        *error = "cannot make " + parent + ": " + failure.message();
        return false;
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = "cannot make " + folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // lstat does not follow a symbolic link, so a link to a folder fails the S_ISDIR test.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid()) {
        *error = folder + " is not a folder of this user's own";
        return false;
    }
    // A folder at 0755 gives 055 here and is tightened; one at 0700 gives 0 and is left.
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        *error = "cannot make " + folder + " private: " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace winword
