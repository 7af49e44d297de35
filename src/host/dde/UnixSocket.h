// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace host::dde {

// Owns one file descriptor and closes it.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// A non-blocking connection to the socket at `path`; invalid when nobody listens there.
UniqueFd connectUnixSocket(const std::string& path, std::string* error = nullptr);

// True when the process at the other end runs as this user (SO_PEERCRED).
bool peerIsSameUser(int fd);

enum class ListenResult { Listening, AlreadyServed, Failed };

// The lock file beside the socket at `socketPath`: whoever holds its flock() serves.
std::string lockFilePath(const std::string& socketPath);

// Listens at `path` (non-blocking) as the only server of its service. It first takes the
// lock file (mode 0600) and keeps it in `lock`: the caller holds it for as long as it serves
// and removes its socket before letting go. While another server holds it, or a live server
// answers on `path`, nothing is touched and the result is AlreadyServed. A socket file left
// by a dead server is replaced.
ListenResult listenUnixSocket(const std::string& path, UniqueFd& listener, UniqueFd& lock,
                              std::string* error = nullptr);
// Listens at `path` anew for a server whose socket file was removed or replaced meanwhile (a
// cleaner of /tmp), keeping `lock` as listenUnixSocket does. When the lock file went too, the
// lock is taken on the new one first: another server that started meanwhile has it and serves
// (AlreadyServed). A new listener replaces `listener` only when it listens.
ListenResult listenAgain(const std::string& path, UniqueFd& listener, UniqueFd& lock,
                         std::string* error = nullptr);

// True while the file at `path` is the very file that `fd` has open.
bool isSameFile(const std::string& path, int fd);

// True when a process holds the flock() of the lock file at `lockPath`: its server is running.
// Asked of /proc/locks, since taking the lock to see would keep a starting server from it.
bool lockIsHeld(const std::string& lockPath);

} // namespace host::dde
