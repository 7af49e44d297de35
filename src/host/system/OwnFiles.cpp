// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/system/OwnFiles.h"

#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace host::system {

namespace {

// Decides whether a file can be taken as the user's own by checking owner and write permissions,
// first of the file, then of its directory. A path that cannot be examined counts as not own.
bool ownAndGuarded(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    const bool owner = info.st_uid == ::geteuid() || info.st_uid == 0;
    return owner && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

// The path is made absolute first, so that a bare file name also has a parent directory to check.
bool isOwnFile(const std::string& file) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(file, error);
    return !error && ownAndGuarded(path.string()) && ownAndGuarded(path.parent_path().string());
}

} // namespace host::system
