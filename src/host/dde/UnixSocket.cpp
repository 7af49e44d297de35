// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/dde/UnixSocket.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace host::dde {
namespace {

// Opens and serves local stream sockets so that one server at a time owns a path. A flock() on a
// file beside the socket decides who serves: listenUnixSocket and listenAgain make sure of it
// through takeLock before listenWhileLocked binds the path or removes a leftover socket file.
// Descriptors travel in UniqueFd locals and are moved to the caller once they are good, so an
// early return closes what it opened. Error texts are built from errno, which must still be
// intact, or be set by hand, when setError runs.
void setError(std::string* error, const std::string& what) {
    if (error != nullptr) {
        *error = what + ": " + std::strerror(errno);
    }
}

bool fillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too, so a path as long as the array is already refused: with
    // Linux's 108 bytes, 107 characters is the longest that passes. errno is set for the caller's
    // setError.
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Takes the lock beside a socket: nothing once it is taken, else what the listen ends with.
std::optional<ListenResult> takeLock(const std::string& path, UniqueFd& lock, std::string* error) {
    // O_NOFOLLOW makes the open fail on a symbolic link at that name. O_CLOEXEC matters because a
    // flock() belongs to the open file description: a program started with a copy of it would keep
    // the lock after this server is gone.
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
    if (!fd.valid()) {
        setError(error, path);
        return ListenResult::Failed;
    }
    struct stat info {};
    // The check looks at the opened descriptor rather than the name, so it judges the very file
    // that is locked below. A wrong kind or owner sets no errno, hence the EPERM.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        errno = EPERM;
        setError(error, path + " is not a lock file of this user");
        return ListenResult::Failed;
    }
    ::fchmod(fd.get(), 0600);
    // LOCK_NB returns at once instead of waiting for the holder. EWOULDBLOCK means that another
    // server has the lock, which is an outcome and not an error, so no text is written.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return ListenResult::AlreadyServed;
        }
        setError(error, path);
        return ListenResult::Failed;
    }
    lock = std::move(fd);
    return std::nullopt;
}

// Binds and listens at `path` for a server that holds its lock.
ListenResult listenWhileLocked(const std::string& path, UniqueFd& listener, std::string* error);

} // namespace

std::string lockFilePath(const std::string& socketPath) {
    return socketPath + ".lock";
}

// release() leaves `other` at -1 and reset() closes what this object held before, so each
// descriptor keeps a single owner.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        reset(other.release());
    }
    return *this;
}

int UniqueFd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

// The held descriptor is closed first, so `fd` must not be the one already held.
void UniqueFd::reset(int fd) {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
}

UniqueFd connectUnixSocket(const std::string& path, std::string* error) {
    sockaddr_un address{};
    if (!fillAddress(path, address)) {
        setError(error, path);
        return {};
    }
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.valid()) {
        setError(error, "socket");
        return {};
    }
    // A local connect either completes at once or fails at once (EAGAIN: backlog full).
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        setError(error, path);
        return {};
    }
    return fd;
}

// Compares effective user ids. When the credentials cannot be read, the peer counts as another
// user.
bool peerIsSameUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
        return false;
    }
    return credentials.uid == ::geteuid();
}

ListenResult listenUnixSocket(const std::string& path, UniqueFd& listener, UniqueFd& lock,
                              std::string* error) {
    sockaddr_un address{};
    // Checked before the lock is taken, so that a path too long for a socket leaves no lock file
    // behind.
    if (!fillAddress(path, address)) {
        setError(error, path);
        return ListenResult::Failed;
    }
    // Without the lock two servers starting together could each find the socket stale, and
    // the second would unlink the first one's live socket.
    UniqueFd heldLock;
    if (const auto refused = takeLock(lockFilePath(path), heldLock, error)) {
        return *refused;
    }
    const ListenResult result = listenWhileLocked(path, listener, error);
    // On any other result `heldLock` closes its descriptor at return, which frees the lock for
    // another server.
    if (result == ListenResult::Listening) {
        lock = std::move(heldLock);
    }
    return result;
}

// Device and inode together identify a file. lstat() does not follow a link put at `path`, and a
// missing file gives false.
bool isSameFile(const std::string& path, int fd) {
    struct stat named {};
    struct stat open {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

ListenResult listenAgain(const std::string& path, UniqueFd& listener, UniqueFd& lock,
                         std::string* error) {
    // A lock file that was deleted and created again is another inode, and a flock() on the old
    // one no longer keeps anybody out.
    if (!isSameFile(lockFilePath(path), lock.get())) {
        UniqueFd newLock;
        if (const auto refused = takeLock(lockFilePath(path), newLock, error)) {
            return *refused;
        }
        // This lets go of the old lock. The new one is kept even if listening then fails, so a
        // later call need not take it again.
        lock = std::move(newLock);
    }
    UniqueFd fresh;
    const ListenResult result = listenWhileLocked(path, fresh, error);
    if (result == ListenResult::Listening) {
        listener = std::move(fresh);
    }
    return result;
}

namespace {

ListenResult listenWhileLocked(const std::string& path, UniqueFd& listener, std::string* error) {
    sockaddr_un address{};
    if (!fillAddress(path, address)) {
        setError(error, path);
        return ListenResult::Failed;
    }
    // The first round may find the path in use and clear a leftover socket; the second binds
    // again. If the path is in use even then, the call fails instead of removing a second file.
    for (int attempt = 0; attempt < 2; ++attempt) {
        UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (!fd.valid()) {
            setError(error, "socket");
            return ListenResult::Failed;
        }
        if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            if (::listen(fd.get(), SOMAXCONN) != 0) {
                // The text is made before unlink(), which could change errno. bind() has already
                // created the socket file, so it must go.
                setError(error, "listen");
                ::unlink(path.c_str());
                return ListenResult::Failed;
            }
            // The directory already keeps others out; the socket says so too.
            ::chmod(path.c_str(), 0600);
            listener = std::move(fd);
            return ListenResult::Listening;
        }
        if (errno != EADDRINUSE || attempt > 0) {
            setError(error, path);
            return ListenResult::Failed;
        }
        // A server may answer here although this process holds the lock, for instance when its
        // lock file was removed. The probing connection closes at once.
        if (connectUnixSocket(path).valid()) {
            return ListenResult::AlreadyServed;
        }
        // Only a socket file is ever removed: never a file that someone put there by mistake.
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
            errno = EEXIST;
            setError(error, path);
            return ListenResult::Failed;
        }
        ::unlink(path.c_str());
    }
    return ListenResult::Failed;
}

} // namespace

bool lockIsHeld(const std::string& lockPath) {
    struct stat info {};
    if (::lstat(lockPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF": the file as major:minor:inode.
    char file[64];
    // Major and minor are hexadecimal with at least two digits, the inode decimal: device 8:1 with
    // inode 5678 gives "08:01:5678".
    std::snprintf(file, sizeof file, "%02x:%02x:%lu", major(info.st_dev), minor(info.st_dev),
                  static_cast<unsigned long>(info.st_ino));
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, where;
        // A process that still waits for a lock has "->" in the second field, so its line does not
        // count as a holder.
        if (fields >> number >> kind >> mode >> access >> pid >> where && kind == "FLOCK" &&
            where == file) {
            return true;
        }
    }
    return false;
}

} // namespace host::dde
