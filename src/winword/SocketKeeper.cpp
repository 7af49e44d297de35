// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/SocketKeeper.h"

#include "host/dde/RuntimeDirectory.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace winword {

// Knows its socket file by the device and inode noted after listening, as a file at the same path
// may be another server's. check() compares them and listens anew on a mismatch, and the
// destructor compares them again before removing the file. Once Lost, it stays so.
SocketKeeper::SocketKeeper(std::string path, host::dde::UniqueFd lock)
    : path_(std::move(path)), lock_(std::move(lock)) {
    remember();
}

// The lock member is let go after this body, so the file is removed while the lock is still held.
SocketKeeper::~SocketKeeper() {
    struct stat info {};
    if (!lost_ && ::lstat(path_.c_str(), &info) == 0 && info.st_ino == inode_ &&
        info.st_dev == device_) {
        ::unlink(path_.c_str());
    }
}

void SocketKeeper::remember() {
    struct stat info {};
    if (::lstat(path_.c_str(), &info) == 0) {
        device_ = info.st_dev;
        inode_ = info.st_ino;
    }
}

SocketKeeper::Check SocketKeeper::check(host::dde::UniqueFd& listener, std::string& problem) {
    if (lost_) {
        return Check::Lost;
    }
    struct stat info {};
    if (::lstat(path_.c_str(), &info) == 0 && info.st_ino == inode_ && info.st_dev == device_) {
        return Check::InPlace;
    }
    // The socket folder may have gone with it: it is made again as a server makes it.
    const std::string service = std::filesystem::path(path_).filename().string();
    if (!host::dde::socketPath(service, host::dde::CreateMode::CreateIfMissing, &problem)) {
        return Check::NotYet;
    }
    switch (host::dde::listenAgain(path_, listener, lock_, &problem)) {
    case host::dde::ListenResult::Listening:
        // The new file has its own inode; with the old one kept, the next check would take it for
        // a stranger's.
        remember();
        return Check::Renewed;
    case host::dde::ListenResult::AlreadyServed:
        lost_ = true;
        return Check::Lost;
    case host::dde::ListenResult::Failed:
        break;
    }
    return Check::NotYet;
}

} // namespace winword
