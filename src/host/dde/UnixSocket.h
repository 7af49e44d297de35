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

// Listens at `path` (non-blocking). A socket file left by a dead server is replaced; one that
// a live server answers on is left alone and reported as AlreadyServed.
ListenResult listenUnixSocket(const std::string& path, UniqueFd& listener,
                              std::string* error = nullptr);

} // namespace host::dde
