// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/system/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::system {

// Opens and reads files that must be regular ones, and puts into words what was found instead.
// readRegularFile goes through openRegularFile, which checks the path before opening it and the
// descriptor afterwards; fileKind supplies the words for a refusal. Failures come back as false or
// -1 with the reason in `error`. A descriptor from openRegularFile belongs to the caller, and
// readRegularFile closes its own on success and on a read error.
std::string fileKind(mode_t mode) {
    if (S_ISREG(mode)) {
        return "a regular file";
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    return "a special file";
}

int openRegularFile(const std::string& path, std::string& error) {
    const auto refuse = [&](mode_t mode) {
        error = fileKind(mode) + ", not a regular file";
        return -1;
    };
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (::stat(path.c_str(), &info) != 0) {
        error = std::strerror(errno);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        return refuse(info.st_mode);
    }
    // Opening a FIFO waits for a writer and a device may do anything: O_NONBLOCK makes a file
    // swapped in since the look above open at once, to be refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    // Asks about the open descriptor, not the path, so a later rename cannot change the answer.
    if (::fstat(fd, &info) != 0) {
        // The reason is taken before close, which may set errno itself.
        error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(info.st_mode);
    }
    // O_NONBLOCK was only for the open; the caller gets a descriptor without it, its other status
    // flags kept.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    error.clear();
    return fd;
}

bool readRegularFile(const std::string& path, std::string& content, std::string& error) {
    const int fd = openRegularFile(path, error);
    if (fd < 0) {
        return false;
    }
    // Cleared only once the file is open: a failed open leaves `content` alone, a failed read
    // leaves the part read so far.
    content.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (got == 0) {
            break;
        }
        content.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return true;
}

} // namespace host::system
